// bench-layer: tv_designer
// Designs of n shapes, headless: opening the project file, saving it,
// printing it to a PDF file at 300 dpi, exporting it as a bitmap and "Nový"
// (which deletes every object), through the commands. Each size runs in its
// own process, so the peak memory reported is that size's own; the size of
// the project file is given beside it.
//   bench_document_scale [runs] [sizes...]   default: 3 runs of 10 1000 5000 20000 40000 100000
// Prints the medians per size and the 40,000 / 10,000 ratios.
#include "classlib/forms/application.h"
#include "classlib/forms/dialogs.h"
#include "classlib/forms/message_box.h"
#include "classlib/printers.h"
#include "designer/forms/frm_export.h"
#include "designer/forms/frm_new.h"
#include "designer/forms/frm_progress.h"
#include "designer/main/frm_main.h"
#include "median.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {
const char* const kColumns[] = {"open", "save", "print", "export", "new"};
constexpr int kColumnCount = 5;

// n shapes of the three kinds scattered over the disc, made as the shape tool makes them.
void BuildShapes(TFrmMain* m, int n)
{
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(range));
    };
    const int w = m->PNLCD->Width(), h = m->PNLCD->Height();
    const TShapeType kinds[] = {stRectangle, stRoundRect, stEllipse};
    for (int i = 0; i < n; ++i) {
        auto* s = new TShape(m);
        s->SetTag(1);
        s->SetParent(m->ObjectParent);
        s->SetShape(kinds[i % 3]);
        s->SetBounds(next(w - 40), next(h - 40), 8 + next(32), 8 + next(32));
        s->SetHint(m->sObdelnik);
        s->Pen()->SetColor(TColor(next(0xFFFFFF)));
        s->Brush()->SetColor(TColor(next(0xFFFFFF)));
        m->SetObjectHandlers(s);
    }
    m->RenumberObjects();
    m->RebuildLayerList();
}

// One size in this process: the medians in milliseconds and the peak memory.
int RunOne(int runs, int n)
{
    QTemporaryDir config, data, dir;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8()); // no template file of the user's wins over ours
    {
        QFile templates(dir.path() + QStringLiteral("/defcd.ini"));
        if (!templates.open(QIODevice::WriteOnly))
            return 1;
        templates.write("[CD]\r\nComboSize=1\r\nCombo1=Disk\r\nPRT1=20\r\nPRL1=45\r\nPRS1=117\r\nPRV1=41\r\n");
    }
    TApplication::InitializeExisting();
    // The data folders are not beside the benchmark: their messages are answered.
    SetMessageBoxHook([](const QString&, const QString&, unsigned) { return IDOK; });
    std::vector<double> ms[kColumnCount];
    double fileMb = 0;
    {
        TFrmMain main(nullptr);
        TFrmProgress progress(nullptr);
        TFrmExport options(nullptr);
        TFrmNew chooser(nullptr);
        main.DoCreate();
        main.SetStartFile(QStringLiteral("-"));
        main.Show();
        main.AppDir = dir.path();
        const QString project = dir.path() + QStringLiteral("/design.tvk");
        const QString pdf = dir.path() + QStringLiteral("/design.pdf");
        const QString bmp = dir.path() + QStringLiteral("/design.bmp");
        BuildShapes(&main, n);
        main.UlozSoubor(project);
        fileMb = static_cast<double>(QFileInfo(project).size()) / 1e6;
        SetPrinter(std::make_unique<TPrinter>());
        bool printing = false;
        TCommonDialog::ExecuteHook = [&](TCommonDialog* d) {
            if (!printing) {
                static_cast<TSaveDialog*>(d)->FileName = bmp;
                return true;
            }
            QPrinter* printer = Printer()->Device()->QtPrinter();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            printer->setResolution(300);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageMargins(QMarginsF(5, 7, 5, 5), QPageLayout::Millimeter);
            static_cast<TPrintDialog*>(d)->Copies = 1;
            return true;
        };
        auto timed = [](std::vector<double>& into, auto&& work) {
            QElapsedTimer t;
            t.start();
            work();
            into.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        };
        auto newDesign = [&] {
            // The chooser takes the one disc template as soon as it shows.
            QTimer::singleShot(0, [&chooser] {
                chooser.ListBox1->SetItemIndex(0);
                chooser.ListBox1Click(chooser.ListBox1);
                chooser.btnOKClick(chooser.btnOK);
            });
            main.mnNewClick(nullptr);
        };
        newDesign();
        for (int i = 0; i < runs; ++i) {
            timed(ms[0], [&] { main.OtevriSoubor(project); });
            if (main.ObjectCount() != n) {
                std::fprintf(stderr, "opened %d objects of %d\n", main.ObjectCount(), n);
                return 1;
            }
            timed(ms[1], [&] { main.UlozSoubor(project); });
            printing = true;
            timed(ms[2], [&] { main.btnPrintClick(nullptr); });
            printing = false;
            // The options window is closed as soon as it shows.
            QTimer::singleShot(0, [&options] { options.Close(); });
            timed(ms[3], [&] { main.Export1Click(nullptr); });
            timed(ms[4], newDesign);
            if (main.ObjectCount() != 0) {
                std::fprintf(stderr, "%d objects left after New\n", main.ObjectCount());
                return 1;
            }
        }
        TCommonDialog::ExecuteHook = nullptr;
        SetPrinter(nullptr);
        if (runs > 0 && (QFileInfo(pdf).size() == 0 || QFileInfo(bmp).size() == 0)) {
            std::fprintf(stderr, "nothing was printed or exported\n");
            return 1;
        }
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("%d", n);
    for (const auto& column : ms)
        std::printf(" %.1f", Median(column));
    std::printf(" %.1f %.2f\n", static_cast<double>(use.ru_maxrss) / 1024.0, fileMb);
    TApplication::Finalize();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == "--one") {
        QApplication app(argc, argv);
        return RunOne(std::stoi(argv[2]), std::stoi(argv[3]));
    }
    const int runs = std::max(1, argc > 1 ? std::stoi(argv[1]) : 3);
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::stoi(argv[i]));
    if (sizes.empty())
        sizes = {10, 1000, 5000, 20000, 40000, 100000};

    std::printf("%8s", "objects");
    for (const char* c : kColumns)
        std::printf(" %9s", c);
    std::printf(" %9s %9s   (ms, medians of %d runs; MB)\n", "peak", "file", runs);
    std::map<int, std::vector<double>> rows;
    for (int n : sizes) {
        const std::string command = "'" + QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString() +
                                    "' --one " + std::to_string(runs) + " " + std::to_string(n);
        FILE* child = popen(command.c_str(), "r");
        std::vector<double> row;
        int count = 0;
        double v = 0;
        if (child && std::fscanf(child, "%d", &count) == 1)
            while (std::fscanf(child, "%lf", &v) == 1)
                row.push_back(v);
        if (!child || pclose(child) != 0 || count != n || row.size() != kColumnCount + 2) {
            std::fprintf(stderr, "the run of %d objects failed\n", n);
            return 1;
        }
        std::printf("%8d", n);
        for (double x : row)
            std::printf(" %9.2f", x);
        std::printf("\n");
        std::fflush(stdout);
        rows[n] = row;
    }
    if (rows.count(10000) && rows.count(40000)) {
        std::printf("40000 / 10000:");
        for (int c = 0; c < kColumnCount; ++c)
            std::printf(" %s %.1fx", kColumns[c], rows[40000][c] / rows[10000][c]);
        std::printf("\n");
    }
    return 0;
}
