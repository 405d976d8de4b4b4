/*
 * Builds the disc template editor on TTemplateEditor: section "CD", "21" as the count when none is
 * stored, and four length fields for the disc's place and diameters, tied to the sheet and to each
 * other. The shared editor does all loading, checking and writing.
 */
#include "designer/forms/frm_edit_sablona.h"

#include "designer/forms/frm_new.h"

TFrmEditSablona* FrmEditSablona = nullptr;

TFrmEditSablona::TFrmEditSablona(TComponent* owner) : TTemplateEditor(owner, QStringLiteral("CD"), QStringLiteral("21"))
{
    SetName(QStringLiteral("FrmEditSablona"));
    SetClientSize(377, 217);
    CreateNameField();
    // Each row is a label, the field and an "mm" label; the field's title is the label text less
    // its last character, so "Zhora:" gives "Zhora".
    auto row = [&](const char* label, const char* edit, const char* key, const QString& text, bool size, int top) {
        AddLabel(label, text, this, 16, top + 4);
        TEdit* e = AddField(edit, QString::fromLatin1(key), text.chopped(1), size, this, 112, top);
        AddLabel((QByteArray(label) + "mm").constData(), QStringLiteral("mm"), this, 188, top + 4);
        return e;
    };
    PRT = row("lbPRT", "PRT", "PRT", QStringLiteral("Zhora:"), false, 48);
    PRL = row("lbPRL", "PRL", "PRL", QStringLiteral("Zleva:"), false, 76);
    PRS = row("lbPRS", "PRS", "PRS", QStringLiteral("Velký průměr:"), true, 104);
    PRV = row("lbPRV", "PRV", "PRV", QStringLiteral("Průměr středu:"), true, 132);
    // The disc's bounding square lies on the sheet; its hole inside the disc.
    AddSpan(PRT, PRS, SheetHeightMm);
    AddSpan(PRL, PRS, SheetWidthMm);
    SetHole(PRV, PRS);
    CreateButtons(180);
    if (!FrmEditSablona)
        FrmEditSablona = this;
}

TFrmEditSablona::~TFrmEditSablona()
{
    if (FrmEditSablona == this)
        FrmEditSablona = nullptr;
}

// TemplateNumber tells the disc list from the box list by this pointer.
TListBox* TFrmEditSablona::ChooserList() const { return FrmNew ? FrmNew->ListBox1 : nullptr; }
