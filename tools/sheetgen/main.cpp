// Writes the template file: tv_sheetgen <sheet table> <box section> <defcd.ini>.

#include "label_sheets.h"

#include <QFile>
#include <cstdio>

namespace {
// The argv path is taken in the local 8-bit encoding. The function returns false only when the
// file cannot be opened.
bool Read(const char* path, QByteArray& data)
{
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    data = f.readAll();
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tv_sheetgen <sheet table> <box section> <defcd.ini>\n");
        return 2;
    }
    QByteArray table, box;
    if (!Read(argv[1], table) || !Read(argv[2], box)) {
        std::fprintf(stderr, "cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    QString error;
    const std::vector<TLabelSheet> sheets = ReadLabelSheets(table, error);
    // An empty result covers both a bad line, where error is set, and a table with no sheet lines,
    // where error stays empty and "no sheets" is printed.
    if (sheets.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error.isEmpty() ? QStringLiteral("no sheets") : error));
        return 1;
    }
    const QByteArray data = BuildTemplateFile(sheets, box);
    QFile out(QString::fromLocal8Bit(argv[3]));
    // A short write counts as failure, so a partial file still gives exit code 1.
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
