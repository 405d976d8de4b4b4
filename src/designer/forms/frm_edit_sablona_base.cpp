/*
 * Runs one template editor window over a section of the template file. Showing it loads the
 * chooser's selected template into the fields, "Přidat" clears them for a new number past the
 * section's count, "Ok" checks every field and writes the keys (each key name plus the template
 * number), and "Smazat" lowers the count. Subclasses add fields, spans and a hole in their
 * constructors, between CreateNameField and CreateButtons, and supply the chooser list and any
 * extra keys. Every write ends by redrawing the chooser and closing the window.
 */
#include "designer/forms/frm_edit_sablona_base.h"

#include "classlib/forms/message_box.h"
#include "classlib/inifiles.h"
#include "classlib/sysutils.h"
#include "designer/forms/frm_new.h"

#include <QHash>

namespace {
// Keys of the section: the template count, and each template's name as "Combo" plus its number,
// e.g. "Combo3".
const QString kCountKey = QStringLiteral("ComboSize");
const QString kNameKey = QStringLiteral("Combo");
} // namespace

TTemplateEditor::TTemplateEditor(TComponent* owner, const QString& section, const QString& defaultCount)
    : TForm(owner), FSection(section), FDefaultCount(defaultCount)
{
    SetCaption(QStringLiteral("Editace šablony"));
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu);
    SetPosition(poScreenCenter);
    // Loading runs on each showing, so the window reflects the chooser's selection every time it
    // opens.
    OnShow = [this](TComponent* s) { FormShow(s); };
}

TLabel* TTemplateEditor::AddLabel(const char* name, const QString& text, TWinControl* parent, int left, int top)
{
    TLabel* lbl = Placed(new TLabel(this), name, parent, left, top, 40, 13);
    lbl->SetCaption(text);
    return lbl;
}

TEdit* TTemplateEditor::AddField(const char* name, const QString& key, const QString& title, bool size,
                                 TWinControl* parent, int left, int top)
{
    TEdit* e = Placed(new TEdit(this), name, parent, left, top, 70, 21);
    // Fields are kept in creation order, which is the order they are loaded, checked and written,
    // so the first bad field is the one reported.
    FFields.push_back({e, key, title, size});
    return e;
}

void TTemplateEditor::CreateNameField()
{
    lbNazev = AddLabel("lbNazev", QStringLiteral("Název:"), this, 16, 16);
    Nazev = Placed(new TEdit(this), "Nazev", this, 112, 12, 249, 21);
}

void TTemplateEditor::CreateButtons(int buttonsTop)
{
    auto button = [&](const char* name, const QString& text, int left) {
        TButton* b = Placed(new TButton(this), name, this, left, buttonsTop, 75, 25);
        b->SetCaption(text);
        return b;
    };
    btnPridat = button("btnPridat", QStringLiteral("Přidat"), 16);
    btnSmazat = button("btnSmazat", QStringLiteral("Smazat"), 97);
    BtnOk = button("BtnOk", QStringLiteral("Ok"), 206);
    BtnOk->SetDefault(true);
    BtnStorno = button("BtnStorno", QStringLiteral("Storno"), 286);
    BtnStorno->SetCancel(true);
    btnPridat->OnClick = [this](TComponent* s) { btnPridatClick(s); };
    btnSmazat->OnClick = [this](TComponent* s) { btnSmazatClick(s); };
    BtnOk->OnClick = [this](TComponent* s) { BtnOkClick(s); };
    BtnStorno->OnClick = [this](TComponent* s) { BtnStornoClick(s); };
}

int TTemplateEditor::TemplateNumber() const
{
    const TListBox* list = ChooserList();
    // With no chooser there is no selection, and template 0 is used.
    if (!list || !FrmNew)
        return 0;
    // The first argument tells the chooser which of its two lists the index belongs to.
    return FrmNew->TemplateNumberAt(list == FrmNew->ListBox2, list->ItemIndex());
}

int TTemplateEditor::ReadCount() const
{
    // A count that is no integer ends the command with the conversion error.
    return StrToInt(TIniFile(TemplateFileName()).ReadString(FSection, kCountKey, FDefaultCount));
}

void TTemplateEditor::FormShow(TComponent*)
{
    const int n = TemplateNumber();
    const int count = ReadCount();
    // Only the template whose number equals the count can be deleted, since deleting just lowers
    // the count; e.g. with count 21 the button shows for template 21 only.
    btnSmazat->SetVisible(count == n);
    btnSmazat->SetEnabled(true);
    btnPridat->SetEnabled(true);
    FAddMode = false;

    const TIniFile ini(TemplateFileName());
    const QString num = QString::number(n);
    // A missing name shows as "No" and a missing length as "0"; key names get the number appended,
    // so "PRT" for template 4 reads "PRT4".
    Nazev->SetText(ini.ReadString(FSection, kNameKey + num, QStringLiteral("No")));
    for (const TField& f : FFields)
        f.Edit->SetText(ini.ReadString(FSection, f.Key + num, QStringLiteral("0")));
    LoadExtras(ini, num);
}

void TTemplateEditor::btnPridatClick(TComponent*)
{
    // Read first: a count that is no integer leaves the editor as it was.
    const int count = ReadCount();
    FAddMode = true;
    btnSmazat->SetEnabled(false);
    btnPridat->SetEnabled(false);
    // The new template takes the number after the last, e.g. count 12 gives 13; the count itself
    // is written only on Ok.
    FNewNumber = count + 1;
    Nazev->SetText(QString());
    for (const TField& f : FFields)
        f.Edit->SetText(QString());
    ResetExtrasForAdd();
}

void TTemplateEditor::AddSpan(TEdit* position, TEdit* extent, double sheet) { FSpans.push_back({position, extent, sheet}); }

void TTemplateEditor::SetHole(TEdit* hole, TEdit* outer)
{
    FHole = hole;
    FOuter = outer;
}

QString TTemplateEditor::TitleOf(const TEdit* edit) const
{
    for (const TField& f : FFields)
        if (f.Edit == edit)
            return f.Title;
    return QString();
}

bool TTemplateEditor::Refuse(TEdit* edit, const QString& message)
{
    ShowMessageBox(nullptr, message, Caption(), MB_OK | MB_ICONWARNING);
    if (edit->CanFocus())
        edit->SetFocus();
    return false;
}

bool TTemplateEditor::CheckFields()
{
    // Each field's millimetres by its edit, filled in this first pass so the later passes can pair
    // positions with sizes.
    QHash<const TEdit*, double> value;
    for (const TField& f : FFields) {
        double mm = 0;
        const QString text = f.Edit->Text();
        if (text.trimmed().isEmpty())
            return Refuse(f.Edit, QStringLiteral("Pole „%1“ je prázdné. Zapište do něj délku v milimetrech: číslo "
                                                 "s desetinnou čárkou, nejvýše 1000.")
                                      .arg(f.Title));
        // TemplateLengthOf decides which text is a length; the messages describe it as a
        // decimal-comma number of at most 1000.
        if (!TemplateLengthOf(text, mm))
            return Refuse(f.Edit, QStringLiteral("Pole „%1“ musí obsahovat délku v milimetrech: číslo s desetinnou "
                                                 "čárkou, nejvýše 1000. „%2“ jím není.")
                                      .arg(f.Title, text));
        // Smaller is no label to design: the surface would show nothing.
        if (f.Size && mm < SmallestTemplateSize)
            return Refuse(f.Edit, QStringLiteral("Pole „%1“ je rozměr: musí být nejméně %2.")
                                      .arg(f.Title, SmallestTemplateSizeText()));
        value.insert(f.Edit, mm);
    }
    // Where the label would leave the sheet the print would lose it: each size
    // first by itself, then each position with its size.
    for (const TField& f : FFields) {
        // A size can sit in several spans; the smallest sheet length among them bounds it, and -1
        // means the field is no span's extent and has no bound here.
        double most = -1;
        for (const TSpan& s : FSpans)
            if (s.Extent == f.Edit && (most < 0 || s.Sheet < most))
                most = s.Sheet;
        if (most >= 0 && value[f.Edit] > most)
            return Refuse(f.Edit, QStringLiteral("Pole „%1“ musí být od %2 do %3 mm: větší etiketa se na arch %4 "
                                                 "nevejde.")
                                      .arg(f.Title, FloatToStr(SmallestTemplateSize), FloatToStr(most), SheetText()));
    }
    constexpr double kRounding = 1e-9; // sums of decimal millimetres are not exact
    for (const TSpan& s : FSpans) {
        const double position = value[s.Position], extent = value[s.Extent];
        // E.g. on a sheet of 210 mm a size of 120 allows positions from 0 to 90; 90 passes and
        // 90,5 is refused with the range "0 do 90".
        if (position < 0 || position + extent > s.Sheet + kRounding)
            return Refuse(s.Position, QStringLiteral("Pole „%1“ musí být od 0 do %2 mm: s rozměrem „%3“ %4 mm by "
                                                     "jinak etiketa přesáhla arch %5.")
                                          .arg(TitleOf(s.Position), FloatToStr(s.Sheet - extent), TitleOf(s.Extent),
                                               FloatToStr(extent), SheetText()));
    }
    // A hole as large as the disc leaves nothing to print on.
    if (FHole && value[FHole] >= value[FOuter])
        return Refuse(FHole, QStringLiteral("Pole „%1“ musí být od %2 mm a menší než „%3“ %4 mm: jinak by z etikety "
                                            "zbyl jen otvor.")
                                 .arg(TitleOf(FHole), FloatToStr(SmallestTemplateSize), TitleOf(FOuter),
                                      FloatToStr(value[FOuter])));
    return true;
}

void TTemplateEditor::BtnOkClick(TComponent*)
{
    // A template the chooser could not use is not written.
    if (!CheckFields())
        return;
    // In add mode the number chosen by "Přidat", otherwise the chooser's current selection.
    const int number = FAddMode ? FNewNumber : TemplateNumber();
    const QString num = QString::number(number);
    TIniFile ini(TemplateFileForWriting());
    // Values go in as typed: the chooser and its callers convert them.
    if (FAddMode && CountBeforeName())
        ini.WriteString(FSection, kCountKey, num);
    ini.WriteString(FSection, kNameKey + num, Nazev->Text());
    // Either way the count changes only for an add, to the new number; editing an existing
    // template leaves it.
    if (FAddMode && !CountBeforeName())
        ini.WriteString(FSection, kCountKey, num);
    for (const TField& f : FFields)
        ini.WriteString(FSection, f.Key + num, f.Edit->Text());
    WriteExtras(ini, num);
    FAddMode = false;
    AfterWrite();
}

void TTemplateEditor::btnSmazatClick(TComponent*)
{
    if (ShowMessageBox(nullptr, QStringLiteral("Opravdu smazat tuto šablonu ?"), QStringLiteral("Dotaz"),
                       MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Read after the question; a count that is no integer throws here, before anything is written.
    const int count = ReadCount();
    // Only the count shrinks: the template's keys stay beyond it.
    TIniFile(TemplateFileForWriting()).WriteString(FSection, kCountKey, QString::number(count - 1));
    Nazev->SetText(QString());
    for (const TField& f : FFields)
        f.Edit->SetText(QString());
    AfterWrite();
}

void TTemplateEditor::BtnStornoClick(TComponent*)
{
    // A started add is dropped: the next showing starts in edit mode.
    Close();
}

void TTemplateEditor::AfterWrite()
{
    // The chooser is redrawn from the file before the window closes, so it lists the written or
    // shortened section.
    if (FrmNew)
        FrmNew->FormShow(nullptr);
    Close();
}
