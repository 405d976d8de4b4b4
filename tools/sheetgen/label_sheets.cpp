#include "label_sheets.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
// Millimetres as the template file writes them: "," as the decimal separator,
// no trailing zeros ("117", "21,8").
QString Mm(double v) { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

bool ReadMm(const QString& text, double& mm)
{
    bool ok = false;
    mm = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(mm) && mm >= 0;
}
} // namespace

std::vector<TLabelSheet> ReadLabelSheets(const QByteArray& table, QString& error)
{
    std::vector<TLabelSheet> sheets;
    bool heading = true;
    int lineNo = 0;
    for (const QString& line : QString::fromUtf8(table).split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString trimmed = line.trimmed();
        // Blank lines and '#' lines may also come before the heading; the first other line is
        // taken as the heading and skipped unread.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (heading) {
            heading = false;
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        TLabelSheet s;
        // A line needs exactly five tab-separated fields; a sixth field, even an empty one from a
        // trailing tab, rejects the line.
        bool ok = f.size() == 5 && ReadMm(f[2], s.Outer) && ReadMm(f[3], s.Hole);
        if (ok) {
            s.Maker = f[0].trimmed();
            s.Product = f[1].trimmed();
            const QStringList pairs = f[4].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            for (const QString& pair : pairs) {
                const QStringList lt = pair.split(QLatin1Char(';'));
                double left = 0, top = 0;
                // Once one pair fails, ok stays false for the rest of the line: '10;5 x;3' leaves
                // ok false and the line is reported.
                ok = ok && lt.size() == 2 && ReadMm(lt[0], left) && ReadMm(lt[1], top);
                s.Labels.emplace_back(left, top);
            }
            ok = ok && !s.Maker.isEmpty() && !s.Product.isEmpty() && !s.Labels.empty();
        }
        if (!ok) {
            error = QStringLiteral("line %1 is no label sheet: %2").arg(lineNo).arg(line);
            // One bad line discards every sheet read so far.
            return {};
        }
        sheets.push_back(s);
    }
    // stable_sort keeps table order for sheets whose maker and product compare equal, ignoring
    // case.
    std::stable_sort(sheets.begin(), sheets.end(), [](const TLabelSheet& a, const TLabelSheet& b) {
        if (const int c = a.Maker.compare(b.Maker, Qt::CaseInsensitive); c != 0)
            return c < 0;
        return a.Product.compare(b.Product, Qt::CaseInsensitive) < 0;
    });
    return sheets;
}

QString DiscTemplateName(const TLabelSheet& s, int position)
{
    // Diameters are rounded to whole millimetres: an Outer of 117.5 gives 118, since lround rounds
    // halves away from zero.
    return QStringLiteral("%1 %2 %3/%4 mm – pozice %5")
        .arg(s.Maker, s.Product)
        .arg(std::lround(s.Outer))
        .arg(std::lround(s.Hole))
        .arg(position);
}

QByteArray BuildTemplateFile(const std::vector<TLabelSheet>& sheets, const QByteArray& boxSection)
{
    QStringList lines;
    int n = 0;
    for (const TLabelSheet& s : sheets)
        for (size_t i = 0; i < s.Labels.size(); ++i) {
            // n counts labels across all sheets, so numbering runs on from one sheet to the next:
            // sheets with 2 and 3 labels give 1 to 5.
            const QString num = QString::number(++n);
            // Keys in the order the editor shows the fields.
            lines << QStringLiteral("Combo") + num + QLatin1Char('=') + DiscTemplateName(s, int(i) + 1)
                  << QStringLiteral("PRT") + num + QLatin1Char('=') + Mm(s.Labels[i].y())
                  << QStringLiteral("PRL") + num + QLatin1Char('=') + Mm(s.Labels[i].x())
                  << QStringLiteral("PRS") + num + QLatin1Char('=') + Mm(s.Outer)
                  << QStringLiteral("PRV") + num + QLatin1Char('=') + Mm(s.Hole);
        }
    // ComboSize is known only after the loop, so it is prepended; the section header is prepended
    // last so that it ends up first.
    lines.prepend(QStringLiteral("ComboSize=%1").arg(n));
    lines.prepend(QStringLiteral("[CD]"));
    // A blank line separates the section from the box section, which is appended as raw bytes.
    return (lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n")).toUtf8() + boxSection;
}
