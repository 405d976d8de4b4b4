#pragma once
// One event filter of a kind for the whole application, made on first need
// and owned by the application, so it lives exactly as long as the events it
// watches.

#include <QCoreApplication>
#include <QPointer>

template <class TFilter>
void InstallApplicationFilter(QPointer<TFilter>& filter)
{
    if (filter || !qApp)
        return;
    filter = new TFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}
