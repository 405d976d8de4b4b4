/*
 * Serves as the base of all skinners: it attaches either by replacing a control's WindowProc
 * method (InitControl) or by subclassing a window procedure (InitHwnd). Every message then goes
 * through SkinWndProc, BeforeProc, the control's old procedure and AfterProc, where subclasses
 * react and request painting. Painting runs PaintWindow, then PaintNow, then the subclass's
 * DrawControl, into a given painter, into the widget during a paint event, or by scheduling an
 * update. Mouse flags, saved colour and parent-background state are kept here and given back by
 * Restore and the destructor. Free helpers draw skin elements, copy images and measure text ink.
 */
#include "skin/controls/skin_control.h"

#include "classlib/graphics/canvas.h"
#include "classlib/graphics/types.h"
#include "platform/window_info.h"
#include "skin/controls/skin_props.h"
#include "skin/form/skin_form.h"
#include "skin/form/skin_messages.h"
#include "skin/form/skin_primitives.h"
#include "skin/skin_data.h"

#include <QEvent>
#include <algorithm>

namespace {
// A single process-wide flag, seeded once from the platform version, changed by SetSkinUnicodeMode
// and read by ReadWindowText.
bool& UnicodeMode()
{
    static bool on = VersionIsNT(GetVersion());
    return on;
}

// Sets a flag for the length of a scope, giving back the value it had.
class TFlagScope {
public:
    // Not copyable, so exactly one destructor restores the flag.
    TFlagScope(bool& flag, bool value) : FFlag(flag), FSaved(flag) { FFlag = value; }
    ~TFlagScope() { FFlag = FSaved; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& FFlag;
    bool FSaved;
};
} // namespace

bool SkinUnicodeMode() { return UnicodeMode(); }
void SetSkinUnicodeMode(bool on) { UnicodeMode() = on; }

TSkinControl::TSkinControl(TComponent* owner) : TComponent(owner) {}

TSkinControl::~TSkinControl()
{
    // A control that frees us while it goes has no procedure left to give
    // back; one that lives on (skinning switched off) gets its own again.
    if (FSavedWindowMethod) {
        // The old procedure goes back only while that window still exists.
        if (FControl && Owner() == FControl)
            FControl->WindowProc = FSavedWindowMethod;
        FSavedWindowMethod = nullptr;
    }
    if (FProcInstance) {
        if (FHwnd)
            SetWindowLong(FHwnd.data(), GWL_WNDPROC, FOldProc);
        FProcInstance = nullptr;
        FOldProc = nullptr;
    }
    // Leaves the form so it no longer holds this skinner, for instance as its hot control.
    if (FSkinForm)
        FSkinForm->RemoveControl(this);
}

// Every call repaints, even when the bit was already in that state. Clearing msPressed from
// msHover|msPressed leaves msHover.
void TSkinControl::SetMouseFlag(uint8_t flag, bool on)
{
    FMouseState = on ? static_cast<uint8_t>(FMouseState | flag) : static_cast<uint8_t>(FMouseState & ~flag);
    // The form ends the hover of the control that last had it when the
    // window goes inactive (the mouse may leave without a notice then).
    if (on && (flag & msHover) && FSkinForm)
        FSkinForm->SetHotControl(this);
    Repaint();
}

void TSkinControl::JoinForm(TWinSkinForm* form)
{
    FSkinForm = form;
    if (form)
        form->AddControl(this);
}

// Attaches only once. An owner that is not a control leaves this detached, and only windowed
// controls supply a handle. The saved WindowProc is both what the destructor gives back and what
// CallOldProc forwards to.
void TSkinControl::InitControl(TWinSkinForm* form, TSkinData* skinData, TCanvas* canvas, bool setColor)
{
    if (FAttached)
        return;
    FSkinData = skinData;
    FWorkCanvas = canvas;
    FSetColor = setColor;
    FControl = dynamic_cast<TControl*>(Owner());
    if (!FControl)
        return;
    if (auto* wc = dynamic_cast<TWinControl*>(FControl)) {
        FHwnd = wc->Handle();
        FUnicode = IsWindowUnicode(FHwnd);
    }
    FSavedWindowMethod = FControl->WindowProc;
    FControl->WindowProc = [this](TMessage& m) { SkinWndProc(m); };
    JoinForm(form);
    // Parent background is switched off before the colour is read. FCustomFlag records that it had
    // been on.
    if (setColor) {
        SwitchParentBackgroundOff();
        FSavedColor = FControl->Color();
        FControl->SetColor(FaceColour());
        if (FParentBackgroundWasOn)
            FCustomFlag = 1;
    }
    FControl->Invalidate();
    FAttached = true;
    FLifeState = lsAttached;
}

// A null window is ignored. The caption is cached, the procedure replaced, and the whole window
// invalidated so the skin appears.
void TSkinControl::InitHwnd(HWND window, TSkinData* skinData, TCanvas* canvas, TWinSkinForm* form)
{
    if (FAttached || !window)
        return;
    FHwnd = window;
    FSkinData = skinData;
    FWorkCanvas = canvas;
    FWindowEnabled = 1;
    FCustomFlag = 0;
    JoinForm(form);
    FUnicode = IsWindowUnicode(window);
    FCaption = ReadWindowText();
    FProcInstance = [this](TMessage& m) { SkinWndProc(m); };
    FOldProc = SetWindowLong(window, GWL_WNDPROC, FProcInstance);
    InvalidateRect(window, nullptr, true);
    FAttached = true;
    FLifeState = lsAttached;
}

// Undoes only the colour change. Handing back the procedure is left to the destructor.
void TSkinControl::Restore()
{
    if (!FSetColor || !FControl)
        return;
    SwitchParentBackgroundOn();
    FControl->SetColor(FSavedColor);
}

void TSkinControl::ApplyColor()
{
    if (FSetColor && FControl)
        FControl->SetColor(FaceColour());
    Repaint();
}

// WM_SKINENABLE is answered here and never reaches the control. While skinning is off, every
// message passes straight through.
void TSkinControl::SkinWndProc(TMessage& m)
{
    if (m.Msg == WM_SKINENABLE) {
        FSkinningOn = m.WParam > 0;
        // Off too: the control's own look must replace the skin's at once.
        Repaint();
        return;
    }
    if (!FSkinningOn) {
        CallOldProc(m);
        return;
    }
    const bool paintEvent = m.Msg == WM_PAINT && m.Event && m.Event->type() == QEvent::Paint;
    // Kept true for messages nested inside a paint event and reset afterwards. PaintNow opens a
    // painter on the widget only while it is set.
    TFlagScope scope(FPaintEvent, paintEvent || FPaintEvent);
    if (BeforeProc(m)) {
        CallOldProc(m);
        AfterProc(m);
    }
}

// Returning false skips both the old procedure and AfterProc. On WM_NCDESTROY the old procedure
// runs first, then the destroying state tells Restore overrides to leave the windows alone.
// WM_SKINQUERY is answered without the control seeing it.
bool TSkinControl::BeforeProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_NCDESTROY:
        CallOldProc(m);
        FSkinningOn = false;
        FLifeState = lsDestroying;
        Restore();
        return false;
    case WM_SKINQUERY:
        m.Result = 1;
        return false;
    default:
        return true;
    }
}

void TSkinControl::AfterProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_PAINT:
        PaintWindow(reinterpret_cast<QPainter*>(m.WParam));
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case CM_ENABLEDCHANGED:
        Repaint();
        break;
    case WM_SKINENABLE:
        FSkinningOn = m.WParam > 0;
        break;
    default:
        break;
    }
}

// Gives up without drawing when the window rectangle cannot be read.
void TSkinControl::PaintWindow(QPainter* dc)
{
    if (!FHwnd)
        return;
    TRect wr;
    if (!GetWindowRect(FHwnd, wr))
        return;
    FWindowRect = wr;
    PaintNow(dc);
}

void TSkinControl::PaintNow(QPainter* dc)
{
    if (!FHwnd)
        return;
    // Widget-local coordinates, so r.Left and r.Top are always 0.
    const TRect r(0, 0, FHwnd->width(), FHwnd->height());
    if (dc) {
        DrawControl(*dc, r);
        return;
    }
    if (FPaintEvent) {
        QPainter p(FHwnd.data());
        DrawControl(p, r);
        return;
    }
    // Outside a paint our windows cannot be drawn on: ask for one.
    FHwnd->update();
}

void TSkinControl::DrawControl(QPainter&, const TRect&) {}

// A control without a window is invalidated through the control. A windowed one is invalidated and
// updated at once.
void TSkinControl::Repaint()
{
    if (FGraphicControl) {
        FGraphicControl->Invalidate();
        return;
    }
    if (!FHwnd)
        return;
    InvalidateRect(FHwnd, nullptr, true);
    UpdateWindow(FHwnd);
}

void TSkinControl::CallOldProc(TMessage& m)
{
    if (FSavedWindowMethod) {
        // Held by value: the call may free this skinner.
        TWndMethod method = FSavedWindowMethod;
        method(m);
        return;
    }
    // With neither procedure set, the message goes nowhere.
    if (FOldProc) {
        TWndProc old = FOldProc;
        CallWindowProc(old, m);
    }
}

void TSkinControl::SendMouseLeave()
{
    if (FHwnd)
        SendMessage(FHwnd, CM_MOUSELEAVE, 0, 0);
}

QString TSkinControl::ReadWindowText() const
{
    if (!FHwnd)
        return {};
    if (SkinUnicodeMode()) {
        // The returned text is capped at the length the window reports, plus one.
        const int n = GetWindowTextLength(FHwnd) + 1;
        return GetWindowText(FHwnd).left(n);
    }
    QString buffer;
    // Sends a 1000-character buffer size, and the result is capped at 999 characters.
    SendMessage(FHwnd, WM_GETTEXT, 1000, LParamOf(&buffer));
    return buffer.left(999);
}

// Without a window every style reads as 0, so no disabled or other bit is set.
intptr_t TSkinControl::WindowLong(int index) const { return FHwnd ? GetWindowLong(FHwnd.data(), index) : 0; }

TColor TSkinControl::FaceColour() const { return FSkinData ? FSkinData->Colours.ButtonFace : clBtnFace; }

void TSkinControl::FillColor(QPainter& dc, const TRect& r, TColor color) const
{
    if (r.IsEmpty())
        return;
    dc.fillRect(r.ToQRect(), ToQColor(color));
}

void TSkinControl::FillFace(QPainter& dc, const TRect& r) const { FillColor(dc, r, FaceColour()); }

// Reads the parent's Color through its property by name, falling back to the face colour.
TColor TSkinControl::ParentColor() const
{
    TControl* c = FControl ? FControl : FGraphicControl;
    if (c && c->Parent() && HasProperty(c->Parent(), QStringLiteral("Color")))
        return static_cast<TColor>(GetOrdProp(c->Parent(), QStringLiteral("Color")));
    return FaceColour();
}

void TSkinControl::FillParentColor(QPainter& dc, const TRect& r) const { FillColor(dc, r, ParentColor()); }

void TSkinControl::DrawFocusAroundText(QPainter& dc, const TFont& font, unsigned flags, const TRect& bounds,
                                       const TRect* clip) const
{
    TCanvas canvas;
    canvas.BindPainter(&dc);
    canvas.SetFont(&font);
    TRect box = bounds;
    // Measured left to right: the reading-order flag is removed for the calculation.
    canvas.DrawText(FCaption, box, (flags | DT_CALCRECT | DT_NOCLIP) & ~DT_RTLREADING);
    const int w = box.Width(), h = box.Height();
    // Centred text also sits one pixel higher. Bounds (0,0,100,20) and a 40x14 text give
    // (30,2,70,16), then (28,1,72,17) after padding with no overhang.
    if (flags & DT_CENTER) {
        box.Left = bounds.Left + (bounds.Width() - w) / 2;
        box.Top = bounds.Top + (bounds.Height() - h) / 2 - 1;
        box.Right = box.Left + w;
        box.Bottom = box.Top + h;
    } else if (flags & DT_RIGHT) {
        box.Left += bounds.Width() - w;
        box.Right += bounds.Width() - w;
    }
    const TInkOverhang ink = InkBeyondLines(font, FCaption);
    // Padding is 2 pixels on each side horizontally, and 1 pixel plus the glyphs' ink overhang
    // vertically, before the box is clamped to the clip or the bounds.
    box = TRect(box.Left - 2, box.Top - 1 - ink.Above, box.Right + 2, box.Bottom + 1 + ink.Below);
    const TRect& limit = clip ? *clip : bounds;
    box = TRect(std::max(box.Left, limit.Left), std::max(box.Top, limit.Top), std::min(box.Right, limit.Right),
                std::min(box.Bottom, limit.Bottom));
    canvas.DrawFocusRect(box);
    canvas.Unbind();
}

void TSkinControl::ForwardMouseDown(const TMessage& m) const
{
    if (!FControl)
        return;
    int x = LoWordSigned(m.LParam), y = HiWordSigned(m.LParam);
    // LParam holds signed 16-bit coordinates, so for controls this large the cursor position is
    // read again and converted instead.
    if (FControl->Width() >= 32769 || FControl->Height() >= 32769) {
        const TPoint p = FControl->ScreenToClient(GetCursorPos());
        x = p.X;
        y = p.Y;
    }
    FControl->MouseDown(mbLeft, ShiftStateFromKeys(m.WParam), x, y);
}

bool TSkinControl::TakesParentImage() const
{
    const TControl* c = FControl ? FControl : FGraphicControl;
    const bool tagged = c && c->Tag() == kSkinParentImageTag;
    // Either the control's Tag carries the marker value or the skin's transparent option is on.
    return tagged || (FSkinData && FSkinData->Options().Contains(xoTransparent));
}

void TSkinControl::PaintParentImage(QPainter& dc, const TRect& r) const
{
    // The clip is saved and restored, so the parent's painting cannot spill outside r or leak its
    // clip.
    if (FHwnd && !FGraphicControl) {
        dc.save();
        dc.setClipRect(r.ToQRect(), Qt::IntersectClip);
        PaintParentBackground(FHwnd, dc);
        dc.restore();
        return;
    }
    // A control without a window has no place of its own in its parent's
    // painting: the parent's colour stands for its image.
    FillParentColor(dc, r);
}

unsigned TSkinControl::RtlFlag() const
{
    const TControl* c = FControl ? FControl : FGraphicControl;
    return c && c->BiDiMode() == bdRightToLeft ? DT_RTLREADING : 0u;
}

void TSkinControl::SwitchParentBackgroundOff()
{
    // Both switches share this guard, so On restores only what Off turned off, and only when it
    // was on (compared case-insensitively with "true").
    if (!FControl || (FSkinData && FSkinData->Options().Contains(xoParentBackGround)) ||
        !HasProperty(FControl, QStringLiteral("ParentBackground")))
        return;
    FParentBackgroundWasOn = GetPropValue(FControl, QStringLiteral("ParentBackground")).toLower() == QLatin1String("true");
    if (FParentBackgroundWasOn)
        SetPropValue(FControl, QStringLiteral("ParentBackground"), QStringLiteral("False"));
}

void TSkinControl::SwitchParentBackgroundOn()
{
    if (!FControl || (FSkinData && FSkinData->Options().Contains(xoParentBackGround)) ||
        !HasProperty(FControl, QStringLiteral("ParentBackground")))
        return;
    if (FParentBackgroundWasOn)
        SetPropValue(FControl, QStringLiteral("ParentBackground"), QStringLiteral("True"));
}

// ---------------------------------------------------------------- helpers

bool HasSkinImage(const TDataSkinObject* element) { return element && !element->Image.isNull(); }

void DrawSkinPart(QPainter& dc, const TRect& r, const TDataSkinObject* element, int frame)
{
    // An empty rectangle is still drawn. Only an inverted one or a missing image is skipped.
    if (!HasSkinImage(element) || r.Right < r.Left || r.Bottom < r.Top)
        return;
    const TSkinMargins margins{element->LeftWidth, element->TopHeight, element->RightWidth, element->BottomHeight};
    NineGridDraw(dc, r, element->Image, false, element->Tile != 0, element->Trans == 1, std::max(1, element->Frame),
                 frame, margins);
}

// Source composition copies the pixels and their alpha exactly, with no blending against the new
// image's contents. A null source yields a null target.
void CopyBitmap(const QImage& source, QImage& target)
{
    target = QImage(source.size(), source.format());
    if (source.isNull())
        return;
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, source);
}

bool IsFloatingWindow(HWND window)
{
    if (!window)
        return false;
    const auto style = static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE));
    // Popup style, or a top-level window with no parent.
    return (style & WS_POPUP) != 0 || (window->isWindow() && !GetParent(window));
}

// Carriage returns are removed. Only the first line is measured for ink above and the last for ink
// below. With ascent 12 and a first-line top of -13, Above = 13+1-12 = 2. With descent 3 and a
// last-line bottom of 4, Below = 4+2-3 = 3.
TInkOverhang InkBeyondLines(const TFont& font, const QString& text)
{
    TInkOverhang out;
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    if (plain.isEmpty())
        return out;
    const QFontMetrics fm(font.ToQFont());
    const QRect first = fm.boundingRect(plain.section(QLatin1Char('\n'), 0, 0));
    const QRect last = fm.boundingRect(plain.section(QLatin1Char('\n'), -1, -1));
    // One pixel more each way for the smoothing around the glyphs' edges.
    out.Above = std::max(0, -first.top() + 1 - fm.ascent());
    out.Below = std::max(0, last.bottom() + 2 - fm.descent());
    return out;
}

// Right-to-left reading is applied through the painter's layout direction instead of the flag, and
// the direction is restored afterwards. Returns the text height from DrawText.
int SkinText(QPainter& dc, const TFont& font, const QString& text, TRect& r, unsigned flags)
{
    TCanvas canvas;
    canvas.BindPainter(&dc);
    canvas.SetFont(&font);
    const Qt::LayoutDirection saved = dc.layoutDirection();
    if (flags & DT_RTLREADING)
        dc.setLayoutDirection(Qt::RightToLeft);
    const int h = canvas.DrawText(text, r, flags & ~DT_RTLREADING);
    dc.setLayoutDirection(saved);
    canvas.Unbind();
    return h;
}
