#include "platform/pointer_position.h"

#include "platform/application_filter.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
class TPointerTracker : public QObject {
public:
    QPoint Pos;
    bool Over = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Moves come only while the pointer is over a window of ours or
            // one of them holds it.
            Pos = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            Over = true;
            break;
        case QEvent::Enter:
            Pos = static_cast<QEnterEvent*>(e)->globalPosition().toPoint();
            Over = true;
            break;
        case QEvent::Leave:
            // Leaving a child for its neighbour does not leave the window.
            if (o->isWindowType() || (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()))
                Over = false;
            break;
        default:
            break;
        }
        return false;
    }
};

QPointer<TPointerTracker> gTracker;
} // namespace

void InstallPointerTracking() { InstallApplicationFilter(gTracker); }

bool LastPointerPos(TPoint& p)
{
    if (!gTracker)
        return false;
    p = TPoint::From(gTracker->Pos);
    return gTracker->Over;
}
