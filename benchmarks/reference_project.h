#pragma once
// The reference design of the printing test saved as a project file, for the
// benchmarks that start the whole program on a real design.
#include "../tests/e2e/reference_design.h"

#include "classlib/forms/message_box.h"

#include <QString>

inline void WriteReferenceProject(const QString& file)
{
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    {
        TFrmMain main(nullptr);
        main.DoCreate();
        main.SetStartFile(QStringLiteral("-"));
        main.Show();
        BuildReferenceDesign(&main);
        main.UlozSoubor(file);
        main.Hide();
    }
    SetMessageBoxHook(nullptr);
}
