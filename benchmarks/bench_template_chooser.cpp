// bench-layer: tv_designer
// Opening the template chooser as New does, headless: the window reads the
// template file, fills both lists, shows the first template and paints, then
// closes. Runs on the shipped template file and on one that fills both lists
// to the most they show, or on the files named after the run count. Prints
// each file's median.
#include "classlib/forms/application.h"
#include "classlib/forms/message_box.h"
#include "designer/forms/frm_new.h"
#include "designer/main/frm_main.h"
#include "median.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
// Both lists as long as they may be, and as many templates again beyond.
QByteArray FullFile()
{
    QByteArray text = "[CD]\nComboSize=2000\n";
    for (int n = 1; n <= 2000; ++n)
        text += QStringLiteral("Combo%1=Disk %1 117/41 mm – pozice 1\nPRT%1=21,8\nPRL%1=46\nPRS%1=117\nPRV%1=41\n")
                    .arg(n)
                    .toUtf8();
    text += "[KRAB]\nComboSize=1000\n";
    for (int n = 1; n <= 1000; ++n)
        text += QStringLiteral("Combo%1=Obal %1\nPRT%1=29,5\nPRL%1=45\nPRS%1=119,5\nPRV%1=119,5\n").arg(n).toUtf8();
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config, userData, work;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // No edited copy of the user's stands in for the file measured.
    qputenv("XDG_DATA_HOME", userData.path().toUtf8());
    QApplication app(argc, argv);
    TApplication::InitializeExisting();
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    // A file beyond the lists is told once; the box is answered.
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });

    QList<QPair<QString, QByteArray>> files;
    for (int i = 2; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        files << qMakePair(f.fileName(), f.readAll());
    }
    if (files.isEmpty()) {
        QFile shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/defcd.ini"));
        if (shipped.open(QIODevice::ReadOnly))
            files << qMakePair(QStringLiteral("shipped defcd.ini"), shipped.readAll());
        files << qMakePair(QStringLiteral("2000 disc and 1000 box templates"), FullFile());
    }

    TFrmMain main(nullptr);
    TFrmNew chooser(nullptr);
    main.AppDir = work.path();
    for (const auto& [name, data] : files) {
        QFile out(work.path() + QStringLiteral("/defcd.ini"));
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            return 1;
        out.close();
        int lines = 0;
        const double ms = MedianMs(runs, [&] {
            QTimer::singleShot(0, [&] {
                chooser.Window()->repaint();
                chooser.Close();
            });
            chooser.ShowModal();
            lines = chooser.ListBox1->Items()->Count() + chooser.ListBox2->Items()->Count();
        });
        std::printf("median opening of the chooser on %s (%d lines): %.2f ms (%d runs)\n", qPrintable(name), lines, ms,
                    runs);
    }
    TApplication::Finalize();
    return 0;
}
