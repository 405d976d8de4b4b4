/*
 * Builds the about box in code: a stretched background picture under a raised frame, an emblem,
 * the program name drawn twice to give it a shadow, a read-only right-justified text block, and a
 * flat close button inside its own bevel. The two pictures are loaded on show rather than in the
 * constructor, and each one only while its image is still empty. The global pointer holds the
 * first window built, and only that window's destructor clears it.
 */
#include "designer/forms/frm_o_programu.h"

#include "classlib/pictures/picture.h"
#include "designer/forms/window_art.h"

TFrmOProgramu* FrmOProgramu = nullptr;

TFrmOProgramu::TFrmOProgramu(TComponent* owner) : TForm(owner)
{
    SetName(QStringLiteral("FrmOProgramu"));
    SetCaption(QStringLiteral("O programu"));
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientSize(456, 242);

    // Places the control on this window under the given name and bounds, and returns the same
    // typed pointer so the caller can go on setting it up.
    auto place = [this](auto* c, const char* name, int l, int t, int w, int h) {
        return Placed(c, name, this, l, t, w, h);
    };
    // As one change of the control's font, not four.
    auto arialBold = [](TControl* c, int height, TColor colour) {
        // Copying the current font first keeps every property not set below as it was.
        TFont f;
        f.Assign(c->Font());
        f.SetName(QStringLiteral("Arial"));
        f.SetHeight(height);
        // The style becomes bold alone, because the set replaces the style rather than adding a
        // bit to it.
        f.SetStyle(FontStyleBit(fsBold));
        f.SetColor(colour);
        c->Font()->Assign(&f);
    };

    // The image and the bevel both fill the client area, so the frame is drawn round the whole
    // picture.
    Image1 = place(new TImage(this), "Image1", 0, 0, 456, 242);
    Image1->SetAlign(alClient);
    Image1->SetStretch(true); // the pictures are decoded when the window is first shown
    Bevel1 = place(new TBevel(this), "Bevel1", 0, 0, 456, 242);
    Bevel1->SetAlign(alClient);
    Bevel1->SetShape(bsFrame);
    Bevel1->SetStyle(bsRaised);

    Image2 = place(new TImage(this), "Image2", 24, 14, 130, 130);
    Image2->SetTransparent(true);

    // The white name lies one pixel up and left of its black copy, which
    // shows as a shadow below and to the right.
    const QString name = QStringLiteral("Tessavik 1.0");
    // By the Windows convention for negative font heights, -21 means a character height of 21
    // pixels.
    lblNazevProg = place(new TLabel(this), "lblNazevProg", 176, 24, 150, 24);
    arialBold(lblNazevProg, -21, clBlack);
    lblNazevProg->SetTransparent(true);
    lblNazevProg->SetCaption(name);
    lblNazevProg2 = place(new TLabel(this), "lblNazevProg2", 175, 23, 150, 24);
    arialBold(lblNazevProg2, -21, clWhite);
    lblNazevProg2->SetTransparent(true);
    lblNazevProg2->SetCaption(name);

    TransMemo1 = place(new TTransMemo(this), "TransMemo1", 166, 56, 265, 142);
    arialBold(TransMemo1, -11, clWhite);
    TransMemo1->SetBorderStyle(bsNoneBorder);
    TransMemo1->SetReadOnly(true);
    TransMemo1->SetWordWrap(true);
    TransMemo1->SetAlignText(taRightJustify);
    TransMemo1->SetTransparent(true);
    TransMemo1->SetTabStop(false);
    TransMemo1->SetCursor(crArrow);
    // Lines are separated by CR LF, and each empty line leaves a blank line between two blocks.
    TransMemo1->SetCaption(QStringLiteral("Návrh a tisk etiket na CD a DVD\r\n"
                                          "a jejich obaly.\r\n"
                                          "\r\n"
                                          "Autor: tým Tessavik\r\n"
                                          "E-mail: info@tessavik.example\r\n"
                                          "Web: https://tessavik.example\r\n"
                                          "\r\n"
                                          "Program je šířen zdarma."));

    Bevel2 = place(new TBevel(this), "Bevel2", 358, 198, 85, 30);
    Bevel2->SetStyle(bsRaised);
    // The button sits 2 pixels inside its bevel on every side: 358+2=360 across, 198+2=200 down,
    // 85-4=81 wide and 30-4=26 high.
    btnClose = place(new TSpeedButton(this), "btnClose", 360, 200, 81, 26);
    btnClose->SetFlat(true);
    arialBold(btnClose, -13, clWhite);
    btnClose->SetCaption(QStringLiteral("Zavřít"));
    btnClose->OnClick = [this](TComponent* s) { btnCloseClick(s); };
    // "Zavřít" is a speed button, which cannot be the cancel button: Escape
    // reaches it through the window's shortcuts.
    OnShortCut = [this](int key, TShiftState shift, bool& handled) {
        // Only a bare Escape closes the window; with any modifier held, the key stays unhandled
        // and goes on to the window's other handling.
        if (key == VK_ESCAPE && shift == 0) {
            btnCloseClick(btnClose);
            handled = true;
        }
    };
    OnShow = [this](TComponent* s) { FormShow(s); };
    // Only the first about box built becomes the global one; a later instance leaves the pointer
    // on the first.
    if (!FrmOProgramu)
        FrmOProgramu = this;
}

void TFrmOProgramu::FormShow(TComponent*)
{
    // Few runs open the about box: its pictures wait for it.
    if (!Image1->Picture()->Graphic())
        LoadWindowArt(Image1->Picture(), QStringLiteral("about_background.jpg"));
    // Each picture is checked on its own, so one that is still empty is tried again on a later
    // show.
    if (!Image2->Picture()->Graphic())
        LoadWindowArt(Image2->Picture(), QStringLiteral("emblem.bmp"));
}

TFrmOProgramu::~TFrmOProgramu()
{
    // The global is cleared only when it points at this window, so destroying a second instance
    // leaves the first one reachable.
    if (FrmOProgramu == this)
        FrmOProgramu = nullptr;
}

void TFrmOProgramu::btnCloseClick(TComponent*) { Close(); }
