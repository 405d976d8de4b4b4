/*
 * Shows a borderless start window shaped as a ring, offering New, Open and Exit; a white frame
 * appears round a choice while the pointer is over it, and a picture links to the maker's web
 * page. On show, the window loads its artwork once and cuts its region down to the ring between
 * two hidden shapes. StartWindowOpen is set on show, and each choice clears it before closing the
 * window. The close query can therefore tell a choice from a close by the keyboard or the system,
 * and only in the second case does it close the main window. New and Open hand over to the main
 * window and give the user one more try; a second miss closes the main window.
 */
#include "designer/forms/frm_start.h"

#include "classlib/forms/application.h"
#include "classlib/forms/message_box.h"
#include "classlib/pictures/picture.h"
#include "designer/forms/frm_new.h"
#include "designer/forms/window_art.h"
#include "designer/main/frm_main.h"
#include "platform/messages.h"
#include "platform/shell.h"

TFrmStart* FrmStart = nullptr;
// The skin chooser's link label opens this same address.
const QString MakerWebAddress = QStringLiteral("https://tessavik.example/");

TFrmStart::TFrmStart(TComponent* owner) : TForm(owner)
{
    SetName(QStringLiteral("FrmStart"));
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientSize(400, 400);
    SetColor(RGB(40, 62, 102));

    auto named = [this](auto* c, const char* name, int l, int t, int w, int h) {
        return Placed(c, name, this, l, t, w, h);
    };
    Image1 = named(new TImage(this), "Image1", 0, 0, 400, 400);
    Image1->SetAlign(alClient); // its artwork is decoded when the window is first shown
    // MaxShp and stred are never shown: their bounds only define the outer circle (28 to 372) and
    // the hole (179 to 222 across, 179 to 221 down) of the region built in FormShow.
    MaxShp = named(new TShape(this), "MaxShp", 28, 28, 344, 344);
    MaxShp->SetShape(stCircle);
    MaxShp->SetVisible(false);
    stred = named(new TShape(this), "stred", 179, 179, 43, 42);
    stred->SetShape(stEllipse);
    stred->SetVisible(false);
    // Each frame starts hidden and is shown only while the pointer is over its label.
    auto choiceFrame = [&](const char* name, int l, int t, int w, int h) {
        TShape* s = named(new TShape(this), name, l, t, w, h);
        s->Pen()->SetColor(clWhite);
        s->Brush()->SetStyle(bsClear);
        s->SetVisible(false);
        return s;
    };
    shpNew = choiceFrame("shpNew", 64, 208, 73, 41);
    shpOpen = choiceFrame("shpOpen", 260, 208, 79, 41);
    shpKonec = choiceFrame("shpKonec", 161, 270, 79, 41);
    auto choice = [&](const char* name, const char* text, int l, int t, int w, int h) {
        TLabel* lbl = named(new TLabel(this), name, l, t, w, h);
        // With AutoSize off, the label keeps its given width, so the centred text stays centred
        // within its frame.
        lbl->SetAutoSize(false);
        lbl->SetCaption(QString::fromUtf8(text));
        lbl->Font()->SetName(QStringLiteral("Arial"));
        lbl->Font()->SetHeight(-21);
        lbl->Font()->SetStyle(FontStyleBit(fsBold));
        lbl->Font()->SetColor(clWhite);
        lbl->SetAlignment(taCenter);
        lbl->SetTransparent(true);
        lbl->SetCursor(crHandPoint);
        return lbl;
    };
    lblNew = choice("lblNew", "Nový", 64, 216, 73, 24);
    lblOpen = choice("lblOpen", "Otevřít", 260, 216, 79, 24);
    lblExit = choice("lblExit", "Konec", 160, 279, 81, 24);
    lblNew->OnMouseMove = [this](TComponent* s, TShiftState sh, int x, int y) { lblNewMouseMove(s, sh, x, y); };
    lblNew->OnMouseLeave = [this](TComponent* s) { lblNewMouseLeave(s); };
    lblOpen->OnMouseMove = [this](TComponent* s, TShiftState sh, int x, int y) { lblOpenMouseMove(s, sh, x, y); };
    lblOpen->OnMouseLeave = [this](TComponent* s) { lblOpenMouseLeave(s); };
    lblExit->OnMouseMove = [this](TComponent* s, TShiftState sh, int x, int y) { lblExitMouseMove(s, sh, x, y); };
    lblExit->OnMouseLeave = [this](TComponent* s) { lblExitMouseLeave(s); };
    lblNew->OnClick = [this](TComponent* s) { lblNewClick(s); };
    lblOpen->OnClick = [this](TComponent* s) { lblOpenClick(s); };
    lblExit->OnClick = [this](TComponent* s) { lblExitClick(s); };
    Image2 = named(new TImage(this), "Image2", 150, 323, 94, 28);
    Image2->SetCursor(crHandPoint);
    Image2->OnClick = [this](TComponent* s) { Image2Click(s); };
    lblVer = named(new TLabel(this), "lblVer", 320, 160, 40, 16);
    lblVer->Font()->SetName(QStringLiteral("Arial"));
    lblVer->Font()->SetHeight(-13);
    lblVer->Font()->SetStyle(FontStyleBit(fsBold));
    lblVer->Font()->SetColor(clWhite);
    lblVer->SetTransparent(true);

    OnShow = [this](TComponent* s) { FormShow(s); };
    OnCloseQuery = [this](TComponent* s, bool& canClose) { FormCloseQuery(s, canClose); };
    // A window without a frame gets no Alt+F4 from the window manager: it
    // closes itself, and its close query ends the program.
    OnShortCut = [this](int key, TShiftState shift, bool& handled) {
        // Shift must equal Alt alone, so Alt+Shift+F4 is not caught here.
        if (key == VK_F4 && shift == TShiftState(ssAlt)) {
            handled = true;
            // StartWindowOpen stays set here, so the close query treats this as a close that was
            // not chosen and closes the main window too.
            Close();
        }
    };
    if (!FrmStart)
        FrmStart = this;
}

TFrmStart::~TFrmStart()
{
    if (FrmStart == this)
        FrmStart = nullptr;
}

void TFrmStart::FormShow(TComponent*)
{
    // Most starts open a file and never show this window: its artwork waits.
    if (!Image1->Picture()->Graphic())
        LoadWindowArt(Image1->Picture(), QStringLiteral("start.jpg"));
    // Only the ring between the outer circle and the hole is part of the window.
    TRegion outer = CreateEllipticRgn(MaxShp->Left(), MaxShp->Top(), MaxShp->Left() + MaxShp->Width(), MaxShp->Top() + MaxShp->Height());
    TRegion hole = CreateEllipticRgn(stred->Left(), stred->Top(), stred->Left() + stred->Width(), stred->Top() + stred->Height());
    // The hole lies wholly inside the outer circle, so their XOR is the outer circle minus the
    // hole; the result is written into the hole's region.
    CombineRgn(hole, outer, hole, RGN_XOR);
    SetWindowRgn(hole);
    // The flag is set last, marking that no choice has been made since the window was shown.
    StartWindowOpen = true;
}

void TFrmStart::FormCloseQuery(TComponent*, bool& canClose)
{
    // Closing is always allowed; the query only decides whether the main window closes as well.
    canClose = true;
    // Closed by the keyboard or the system rather than by a choice: the program ends.
    if (StartWindowOpen) {
        // The flag is cleared before the main window is closed, so from here the main window is
        // asked to close at most once.
        StartWindowOpen = false;
        if (FrmMain)
            FrmMain->Close();
    }
}

void TFrmStart::btnCloseClick(TComponent*)
{
    // The flag is cleared before Close, so the close query leaves the main window alone; this
    // handler closes the main window itself just below.
    StartWindowOpen = false;
    Close();
    if (FrmMain)
        FrmMain->Close();
}

void TFrmStart::btnNewClick(TComponent*)
{
    StartWindowOpen = false;
    Hide();
    Close();
    if (!FrmMain)
        return;
    // FrmNew is read afresh after each attempt rather than captured, because its value at the time
    // of the check is what counts.
    auto confirmed = [] { return FrmNew && FrmNew->IsConfirmed(); };
    // Trace: a first try that is not confirmed shows the warning and opens the chooser again; if
    // that second try is also not confirmed, the main window closes.
    FrmMain->mnNewClick(nullptr);
    if (confirmed())
        return;
    Application->MessageBox(QString::fromUtf8("Nebyla zvolena šablona ! Pro pokračování zvolte šablonu."),
                            QStringLiteral("Pozor"), MB_OK);
    FrmMain->mnNewClick(nullptr);
    if (!confirmed())
        FrmMain->Close();
}

void TFrmStart::btnOpenClick(TComponent*)
{
    StartWindowOpen = false;
    Hide();
    Close();
    if (!FrmMain)
        return;
    // Whether a file was chosen, not whether it could be read, decides.
    FrmMain->btnOpenClick(nullptr);
    if (!FrmMain->OpenDialog->FileName.isEmpty())
        return;
    Application->MessageBox(QString::fromUtf8("Nebyl zvolen žádný soubor ! Pro pokračování zvolte soubor."),
                            QStringLiteral("Pozor"), MB_OK);
    // This is the second and last try: if it leaves the file name empty too, the main window is
    // closed.
    FrmMain->btnOpenClick(nullptr);
    if (FrmMain->OpenDialog->FileName.isEmpty())
        FrmMain->Close();
}

// Each label forwards its sender unchanged to the matching choice, so a label click follows the
// same path as that choice.
void TFrmStart::lblNewClick(TComponent* sender) { btnNewClick(sender); }

void TFrmStart::lblOpenClick(TComponent* sender) { btnOpenClick(sender); }

void TFrmStart::lblExitClick(TComponent* sender) { btnCloseClick(sender); }

// The frame is shown again on every move over the label; showing a frame that is already visible
// changes nothing.
void TFrmStart::lblNewMouseMove(TComponent*, TShiftState, int, int) { shpNew->SetVisible(true); }
void TFrmStart::lblNewMouseLeave(TComponent*) { shpNew->SetVisible(false); }
void TFrmStart::lblOpenMouseMove(TComponent*, TShiftState, int, int) { shpOpen->SetVisible(true); }
void TFrmStart::lblOpenMouseLeave(TComponent*) { shpOpen->SetVisible(false); }
void TFrmStart::lblExitMouseMove(TComponent*, TShiftState, int, int) { shpKonec->SetVisible(true); }
void TFrmStart::lblExitMouseLeave(TComponent*) { shpKonec->SetVisible(false); }

void TFrmStart::Image2Click(TComponent*) { ShellOpen(MakerWebAddress); }
