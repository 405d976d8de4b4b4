#pragma once
// The disc label sheets that users buy, as their makers measure them, and the
// template file "defcd.ini" that lists each label of each sheet as a disc
// template named by maker and code, so a user finds the code on the package.

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <vector>

struct TLabelSheet {
    QString Maker, Product;
    double Outer = 0, Hole = 0; // diameters, mm
    // The top-left corner (left, top) of each label's square on the sheet, mm.
    std::vector<QPointF> Labels;
};

// The sheets of a tab-separated table: maker, product, outer and hole
// diameter, then the labels as "left;top" pairs separated by spaces. Lines
// starting with "#" and the heading line are skipped. Sorted by maker, then
// product. A line that does not read fills error and gives no sheets.
std::vector<TLabelSheet> ReadLabelSheets(const QByteArray& table, QString& error);

// "Avery L6043 117/41 mm – pozice 1": diameters in whole millimetres.
QString DiscTemplateName(const TLabelSheet& sheet, int position);

// The template file: section "CD" with one template per label of every sheet,
// then the box section as given (its text kept byte for byte).
QByteArray BuildTemplateFile(const std::vector<TLabelSheet>& sheets, const QByteArray& boxSection);
