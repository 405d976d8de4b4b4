// Project files: New, Open, Save, Save As, the change of template, and how
// the records read from a project or style file become the design's objects.

#include "designer/main/frm_main.h"

#include "classlib/forms/application.h"
#include "classlib/forms/message_box.h"
#include "classlib/pictures/bitmap.h"
#include "classlib/pictures/picture.h"
#include "classlib/streaming/component_stream.h"
#include "classlib/sysutils.h"
#include "designer/forms/frm_new.h"
#include "designer/objects/circ_text_image.h"
#include "designer/objects/object_stream_classes.h"
#include "designer/objects/param_string.h"
#include "designer/objects/text_image.h"

#include <QBuffer>
#include <QHash>
#include <cmath>

namespace {
bool IsClass(const TComponent* c, const char* name) { return c && c->ClassName() == QLatin1String(name); }

// How a record becomes an object: its saved class reads only what an object
// of its kind keeps from the record, and checks and drops the rest, which
// stays as a new object has it. The three texts also read what sizes them as
// they load: AutoSize (only another writer leaves it on in a text's record),
// the size limits, and a label's alignment, prefix and wrapping; AdoptRecord
// gives those back the values of a new object.
const TStreamRegistry& ObjectRecordRegistry()
{
    static const TStreamRegistry* registry = [] {
        RegisterObjectStreamClasses();
        const QStringList head{"Tag", "Left", "Top", "Width", "Height", "Visible"};
        // A picture with a keyword is skipped, so its keyword is read.
        const QStringList picture = head + QStringList{"Hint", "HelpKeyword", "AutoSize", "Picture"};
        // No kind keeps DragCursor: a style's mark does not come back from a
        // project. A text leaves its hint behind: one saved while open in the
        // editor comes back closed.
        const std::pair<const char*, QStringList> kinds[] = {
            {"TLabel", head + QStringList{"Caption", "Font", "AutoSize", "Constraints", "Alignment", "ShowAccelChar",
                                          "WordWrap"}},
            {"TImage", picture + QStringList{"Stretch", "Transparent"}},
            {"TShape", head + QStringList{"Hint", "Shape", "Brush", "Pen"}},
            {"TFImage", picture + QStringList{"HelpContext", "MFFont", "Aliasing", "Filling", "Constraints"}},
            {"TCFImage", picture + QStringList{"Stretch", "Transparent", "MFFont", "Constraints"}},
            {"TCheckBox", {"Caption", "Top", "Checked"}},
        };
        auto* r = new TStreamRegistry;
        for (const auto& [name, kept] : kinds)
            if (const TStreamClass* c = TStreamRegistry::Default().Find(QString::fromLatin1(name)))
                r->Register(c->Keeping(kept));
        return r;
    }();
    return *registry;
}

// A length of a template in millimetres, or the conversion error.
double TemplateLength(const QString& text)
{
    double mm = 0;
    if (!TemplateLengthOf(text, mm))
        throw EConvertError(QString::fromUtf8("Rozměr „%1“ není délka šablony v milimetrech.").arg(text));
    return mm;
}

// The template chosen in the chooser, converted before anything is changed so
// that a bad number in the template file leaves the design as it was.
struct TChosenTemplate {
    bool Box = false, Sirka = false;
    double Okraj = 0, Stred = 0, Left = 0, Top = 0, Left2 = 0, Top2 = 0, Width2 = 0, Height2 = 0;
    int Typ = 0;
    QString Name;
};

TChosenTemplate ReadChosenTemplate(const TFrmNew& w)
{
    auto num = [](TEdit* e) { return TemplateLength(e->Caption()); };
    TChosenTemplate t;
    t.Box = w.IsBoxTemplate();
    t.Sirka = w.Sirka->Checked();
    t.Okraj = num(w.PRS);
    t.Stred = num(w.PRV);
    t.Left = num(w.PRL);
    t.Top = num(w.PRT);
    t.Left2 = num(w.PRL2);
    t.Top2 = num(w.PRT2);
    t.Width2 = num(w.PRS2);
    t.Height2 = num(w.PRV2);
    t.Typ = StrToInt(w.TYP->Caption());
    t.Name = w.NazevSablony->Caption();
    return t;
}

// The surface and the template parameters of a chosen template.
void ApplyTemplate(TFrmMain& m, const TChosenTemplate& t)
{
    if (t.Box)
        m.SetupBoxSurface(t.Sirka, t.Left, t.Top, t.Okraj, t.Stred, t.Left2, t.Top2, t.Width2, t.Height2);
    else
        m.SetupCDSurface(t.Okraj, t.Stred);
    m.DeleteTemplateParams();
    m.CreateTemplateParams(t.Box, t.Sirka, t.Okraj, t.Stred, t.Left, t.Top, t.Left2, t.Top2, t.Width2, t.Height2, t.Typ,
                           t.Name);
}

void SetGuideColours(TFrmMain& m)
{
    m.C1Min->SetColor(TColor(255));
    m.C2Min->SetColor(TColor(255));
    m.C1Max->SetColor(TColor(16711680));
    m.C2Max->SetColor(TColor(16711680));
}
} // namespace

// ---------------------------------------------------------------- saving

void TFrmMain::btnSaveClick(TComponent*)
{
    if (DocumentFileName == sUntitled) {
        mnuSaveAsClick(this);
        return;
    }
    Modified = false;
    try {
        UlozSoubor(DocumentFileName);
    } catch (...) {
        Modified = true; // a failed save leaves the design unsaved
        throw;
    }
    SetDocumentFileName(DocumentFileName);
}

void TFrmMain::mnuSaveAsClick(TComponent*)
{
    if (!SaveDialog->Execute())
        return;
    UlozSoubor(SaveDialog->FileName);
    SetDocumentFileName(SaveDialog->FileName);
    Modified = false;
}

void TFrmMain::UlozSoubor(const QString& fileName)
{
    // Written beside the old file and renamed over it: a failed save keeps the
    // old file, and a read-only one is not replaced.
    SaveFileSafely(fileName, [this](QIODevice& file) {
        for (int i = 0; i < ComponentCount(); ++i) {
            TComponent* c = Components(i);
            const int tag = c->Tag();
            if (tag == 1 || tag == 2 || tag == 3 || tag == 5)
                WriteComponentRecord(file, c);
        }
    });
}

// ---------------------------------------------------------------- reading

bool TFrmMain::ReadRecordFile(const QString& fileName, TRecordList& records, QString& refusal)
{
    refusal = WholeFileRefusal(fileName, MaxProjectFileBytes);
    if (!refusal.isEmpty())
        return false;
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(fileName, MaxProjectFileBytes);
    } catch (const EFileError& e) {
        // Missing, a folder, not readable: the file is not damaged, and the user is told what it is.
        refusal = e.Message();
        return false;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TRecordReadResult read = ReadComponentRecords(buffer, ObjectRecordRegistry());
    records = std::move(read.Components);
    return !read.Failed;
}

bool TFrmMain::CheckProjectRecords(const TRecordList& records, double& outer, double& hole, double box[8])
{
    // The template parameters as GetTemplateParam will read them once made:
    // the later of two with one name counts, names in any letter case.
    QHash<QString, QString> params;
    bool isBox = false;
    try {
        for (const auto& c : records) {
            if (auto* cb = dynamic_cast<const TCheckBox*>(c.get()); cb && IsClass(cb, "TCheckBox")) {
                params.insert(cb->Name().toLower(), cb->Caption());
                if (cb->Name().compare(QLatin1String("isKrab"), Qt::CaseInsensitive) == 0)
                    isBox = cb->Checked();
                // The disc sizes are taken by the exact names only.
                if (cb->Name() == QLatin1String("Okraj"))
                    outer = TemplateLength(cb->Caption());
                else if (cb->Name() == QLatin1String("Stred"))
                    hole = TemplateLength(cb->Caption());
            } else if (IsClass(c.get(), "TCFImage")) {
                // A circle that cannot be read from its parameter string.
                const QString keyword = static_cast<const TControl*>(c.get())->HelpKeyword();
                for (int field = 0; field < 4; ++field)
                    GetParamField(keyword, field);
            }
        }
        // What building the design reads from its template is checked here:
        // once the old design is cleared nothing may fail. A disc's surface
        // needs only its two diameters; its place on the sheet is checked by
        // printing, which can name it, so a damaged place loses no objects.
        const char* keys[8] = {"left", "top", "okraj", "stred", "left2", "top2", "width2", "height2"};
        for (int i = 0; i < 8; ++i)
            if (isBox || i == 2 || i == 3)
                box[i] = TemplateLength(params.value(QString::fromLatin1(keys[i]), QStringLiteral("0")));
        StrToInt(params.value(QStringLiteral("typ"), QStringLiteral("0")));
    } catch (const Exception&) {
        return false;
    }
    return true;
}

bool TFrmMain::AdoptRecord(std::unique_ptr<TComponent> record, bool style)
{
    auto* c = dynamic_cast<TControl*>(record.get());
    if (!c)
        return true;
    const QString cls = c->ClassName();
    if (cls == QLatin1String("TImage") && c->Tag() == 3) {
        if (!style)
            IMGBck->Picture()->Assign(static_cast<TImage*>(c)->Picture());
        return true;
    }
    if (cls == QLatin1String("TCheckBox")) {
        if (style)
            return true;
        InsertComponent(record.release());
        c->SetVisible(false);
        c->SetTag(5);
        c->SetParent(ObjectParent);
        return true;
    }
    if (cls == QLatin1String("TImage") && !c->HelpKeyword().isEmpty())
        return true;
    try {
        // Named with the others once all are read; a name from the file
        // could be one of the window's own controls.
        c->SetName(QString());
        InsertComponent(record.release());
        // An object is an object: another role code (only a foreign or damaged
        // file has one) would leave a control that is neither listed nor
        // saved nor ever freed.
        c->SetTag(c->Tag() == 2 ? 2 : 1);
        // What sized it as it loaded is a new object's again.
        const TSizeConstraints none;
        if (auto* label = dynamic_cast<TLabel*>(c)) {
            label->SetAutoSize(false);
            label->SetAlignment(taLeftJustify);
            label->SetShowAccelChar(true);
            label->SetWordWrap(false);
            label->SetTransparent(true);
            label->SetParentFont(false);
        } else if (auto* text = dynamic_cast<TFImage*>(c)) {
            text->SetAutoSize(false);
            text->SetTransparent(true);
            text->SetStretch(true);
            // Its stored picture is taken as it is, not drawn again.
            if (dynamic_cast<TBitmap*>(text->Picture()->Graphic()))
                text->Canvas()->SetFont(text->MFFont());
        }
        c->Constraints()->Assign(&none);
        c->SetParent(ObjectParent);
        if (auto* circle = dynamic_cast<TCFImage*>(c)) {
            SetCircTextHandlers(circle);
            // Drawn again from its text and circle; a picture of another kind
            // than a bitmap (which the program never stores here) gives way
            // to a new bitmap.
            if (!dynamic_cast<TBitmap*>(circle->Picture()->Graphic()))
                circle->Picture()->SetGraphic(nullptr);
            circle->Canvas()->SetFont(circle->MFFont());
            RedrawCircularText(circle);
        } else {
            SetObjectHandlers(c);
        }
        if (style)
            c->SetDragCursor(crHandPoint);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void TFrmMain::OtevriSoubor(const QString& fileName)
{
    AskSaveChanges();
    // The file is read and checked whole before anything of the design
    // changes: a file that cannot be opened or read leaves the design, its
    // template, its name and its modified flag exactly as they were.
    TRecordList records;
    double outer = 118.0, hole = 44.0;
    double box[8] = {};
    QString refusal;
    const bool complete =
        ReadRecordFile(fileName, records, refusal) && CheckProjectRecords(records, outer, hole, box);
    if (!complete) {
        Application->MessageBox(refusal.isEmpty() ? sNelzePrecistObjekt : refusal, QStringLiteral("Chyba"), MB_OK);
        return;
    }
    Modified = false;
    try {
        BuildFromRecords(records, outer, hole, box);
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        // The checks above leave nothing that should fail here; should it all
        // the same, what was made is neither the old document nor the file, and
        // a later Save must not write it over either of them.
        Application->MessageBox(sNelzePrecistObjekt, QStringLiteral("Chyba"), MB_OK);
        RenumberObjects();
        RebuildLayerList();
        HideSelectionFrame();
        SelectedObject = SizeLabel;
        BuildPropertyLinks();
        SetDocumentFileName(sUntitled);
        return;
    }
    SetDocumentFileName(fileName);
    StatusBar->SetPanelText(1, GetTemplateParam(QStringLiteral("sNazevSablony")));
}

void TFrmMain::BuildFromRecords(TRecordList& records, double outer, double hole, const double box[8])
{
    DeleteTemplateParams();
    DeleteObjects(true);
    for (auto& c : records)
        if (!AdoptRecord(std::move(c), false))
            throw EReadError(sNelzePrecistObjekt);
    const bool isBox = GetTemplateFlag(QStringLiteral("isKrab"));
    if (isBox)
        SetupBoxSurface(GetTemplateFlag(QStringLiteral("Sirka")), box[0], box[1], box[2], box[3], box[4], box[5],
                        box[6], box[7]);
    else
        SetupCDSurface(outer, hole);
    C1Min->SetVisible(isBox);
    C2Min->SetVisible(isBox);
    RenumberObjects();
    RebuildLayerList();
    FillStyleList();
    HideSelectionFrame();
    SelectedObject = SizeLabel;
    BuildPropertyLinks();
}

void TFrmMain::btnOpenClick(TComponent*)
{
    if (OpenDialog->Execute())
        OtevriSoubor(OpenDialog->FileName);
    IMGBck->Invalidate();
    VK1->Invalidate();
}

// ---------------------------------------------------------------- templates

void TFrmMain::mnNewClick(TComponent*)
{
    SetGuideColours(*this);
    AskSaveChanges();
    Modified = false;
    if (FrmNew) {
        FrmNew->ShowModal();
        if (FrmNew->IsConfirmed()) {
            const TChosenTemplate t = ReadChosenTemplate(*FrmNew);
            SetDocumentFileName(sUntitled);
            ScrollBox->SetHorzPosition(0);
            ScrollBox->SetVertPosition(0);
            DeleteObjects(true);
            ApplyTemplate(*this, t);
            FillBackgroundList();
            FillStyleList();
            const bool box = GetTemplateFlag(QStringLiteral("isKrab"));
            C1Min->SetVisible(box);
            C2Min->SetVisible(box);
            StatusBar->SetPanelText(1, GetTemplateParam(QStringLiteral("sNazevSablony")));
        }
    }
    BuildPropertyLinks();
}

void TFrmMain::sbr3Click(TComponent*)
{
    SetGuideColours(*this);
    if (!FrmNew)
        return;
    FrmNew->ShowModal();
    if (!FrmNew->IsConfirmed())
        return;
    const TChosenTemplate t = ReadChosenTemplate(*FrmNew);
    SetModified();
    ApplyTemplate(*this, t);
    FillStyleList();
    const bool box = GetTemplateFlag(QStringLiteral("isKrab"));
    C1Min->SetVisible(box);
    C2Min->SetVisible(box);
    StatusBar->SetPanelText(1, GetTemplateParam(QStringLiteral("sNazevSablony")));
}
