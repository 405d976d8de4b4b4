/*
 * Gives every control its bounds with size constraints, its parent link, its inherited font, color
 * and hint, its stacking among siblings and its message path, along with the cursor and
 * shift-state conversions. Most setters store a field, call a virtual hook (BoundsChanged,
 * VisibleChanged, ColorChanged, TextChanged) and then tell the parent, which invalidates the area
 * or realigns. Messages enter through Perform into the replaceable WindowProc. WndProc turns mouse
 * messages into MouseDown, MouseMove, MouseUp, Click and the context popup, and DefaultHandler
 * ends TControl::WndProc. The parent paints a graphic control by calling PaintTo, which sends
 * WM_PAINT carrying the painter through that same procedure.
 */
#include "classlib/controls/control.h"

#include "classlib/controls/drag.h"
#include "classlib/forms/application.h"
#include "classlib/forms/form.h"
#include "classlib/forms/menus.h"
#include "classlib/sysutils.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

// Several library cursors share one Qt shape (crHourGlass and crSQLWait both give WaitCursor), and
// crDefault, crArrow and any unknown value fall to the default arrow.
Qt::CursorShape CursorToQt(TCursor cursor)
{
    switch (cursor) {
    case crNone:
        return Qt::BlankCursor;
    case crCross:
        return Qt::CrossCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeNESW:
        return Qt::SizeBDiagCursor;
    case crSizeNS:
        return Qt::SizeVerCursor;
    case crSizeNWSE:
        return Qt::SizeFDiagCursor;
    case crSizeWE:
        return Qt::SizeHorCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
        return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
        return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
        return Qt::ForbiddenCursor;
    case crHSplit:
        return Qt::SplitHCursor;
    case crVSplit:
        return Qt::SplitVCursor;
    case crAppStart:
        return Qt::BusyCursor;
    case crHelp:
        return Qt::WhatsThisCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}

namespace {
struct CursorName {
    int Value;
    const char* Name;
};
// The table serves both name lookups, so a cursor missing here has no identifier in either
// direction.
const CursorName kCursorNames[] = {
    {crDefault, "crDefault"}, {crNone, "crNone"}, {crArrow, "crArrow"}, {crCross, "crCross"},
    {crIBeam, "crIBeam"}, {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"}, {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"}, {crUpArrow, "crUpArrow"}, {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"}, {crHSplit, "crHSplit"}, {crVSplit, "crVSplit"}, {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"}, {crNo, "crNo"}, {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
};
} // namespace

// Linear search by value; when nothing matches it returns false and leaves ident as it was.
bool CursorToIdent(int cursor, QString& ident)
{
    for (const auto& c : kCursorNames)
        if (c.Value == cursor) {
            ident = QString::fromLatin1(c.Name);
            return true;
        }
    return false;
}

// The match ignores case, so "CRHANDPOINT" gives crHandPoint; when nothing matches, cursor is left
// untouched.
bool IdentToCursor(const QString& ident, int& cursor)
{
    for (const auto& c : kCursorNames)
        if (ident.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0) {
            cursor = c.Value;
            return true;
        }
    return false;
}

// The mouse-key flags in wParam carry no Alt bit, so Alt is read from the keyboard state at the
// moment of the call rather than the moment of the message.
TShiftState ShiftStateFromKeys(WPARAM keys)
{
    TShiftState s = 0;
    if (keys & MK_SHIFT)
        s |= ssShift;
    if (keys & MK_CONTROL)
        s |= ssCtrl;
    if (keys & MK_LBUTTON)
        s |= ssLeft;
    if (keys & MK_RBUTTON)
        s |= ssRight;
    if (keys & MK_MBUTTON)
        s |= ssMiddle;
    if (QApplication::keyboardModifiers() & Qt::AltModifier)
        s |= ssAlt;
    return s;
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

// Only another TSizeConstraints is copied field by field; any other source goes to the base
// Assign, which reports the mismatch.
void TSizeConstraints::Assign(const TPersistent* source)
{
    const auto* c = dynamic_cast<const TSizeConstraints*>(source);
    if (!c) {
        TPersistent::Assign(source);
        return;
    }
    MaxHeight = c->MaxHeight;
    MaxWidth = c->MaxWidth;
    MinHeight = c->MinHeight;
    MinWidth = c->MinWidth;
}

// ---------------------------------------------------------------- TControl

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    // The default procedure is the virtual WndProc, so a subclass override is reached even though
    // WindowProc holds a lambda.
    WindowProc = [this](TMessage& m) { WndProc(m); };
    // A font change made from outside drops the inherited font. FUpdatingFont is set while the
    // parent's font is copied in, so inheriting it keeps FParentFont set.
    FFont.OnChange = [this](TGraphicsObject*) {
        if (!FUpdatingFont)
            FParentFont = false;
        FontChanged();
    };
}

// Drag state, the application's references and the parent's child list are cleared while the
// object is still whole, so none of them keeps a pointer to a dead control.
TControl::~TControl()
{
    Destroying();
    TDragManager::Forget(this);
    TApplication::ControlDestroyed(this);
    if (FParent)
        FParent->RemoveControl(this);
    FParent = nullptr;
}

// A limit of zero or less means no limit. With MinWidth 50 and MaxWidth 0, a width of 30 becomes
// 50 and a width of 900 stays 900.
void TControl::ApplyConstraints(int& width, int& height) const
{
    if (FConstraints.MinWidth > 0 && width < FConstraints.MinWidth)
        width = FConstraints.MinWidth;
    if (FConstraints.MaxWidth > 0 && width > FConstraints.MaxWidth)
        width = FConstraints.MaxWidth;
    if (FConstraints.MinHeight > 0 && height < FConstraints.MinHeight)
        height = FConstraints.MinHeight;
    if (FConstraints.MaxHeight > 0 && height > FConstraints.MaxHeight)
        height = FConstraints.MaxHeight;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    ApplyConstraints(width, height);
    // Cleared before the early return: whole bounds replace a pending size even when they equal
    // the current fields.
    FBoundsUnsettled = false;
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    const bool resized = width != FWidth || height != FHeight;
    // Taken before the fields change and without settling, so the old painted area and the new one
    // are both invalidated.
    const TRect old = ShownBoundsRect();
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (IsGraphic() && FParent && FVisible && FParent->HandleAllocated()) {
        FParent->InvalidateArea(old.ToQRect());
        FParent->InvalidateArea(ShownBoundsRect().ToQRect());
    }
    BoundsChanged();
    if (FParent)
        FParent->ControlBoundsChanged(this);
    // Resize fires only on a size change; a pure move fires only BoundsChanged and the parent
    // notice.
    if (resized)
        Resize();
    if (FAlign != alNone)
        RequestAlign();
}

// Adds up Left/Top up the parent chain until a windowed control with a window answers in screen
// coordinates. For example, a parent origin of (100,200) and a control at (10,5) give (110,205).
TPoint TControl::ClientOrigin() const
{
    // A window asks the window system: its frame, caption and menu bar count.
    if (auto* wc = dynamic_cast<const TWinControl*>(this); wc && wc->HandleAllocated())
        return TPoint::From(const_cast<TWinControl*>(wc)->ClientWidget()->mapToGlobal(QPoint(0, 0)));
    // With no parent and no window, only the control's own position is returned.
    if (!FParent)
        return TPoint(Left(), Top());
    const TPoint p = FParent->ClientOrigin();
    return TPoint(p.X + Left(), p.Y + Top());
}

TPoint TControl::ClientToScreen(TPoint p) const
{
    const TPoint o = ClientOrigin();
    return TPoint(p.X + o.X, p.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint p) const
{
    const TPoint o = ClientOrigin();
    return TPoint(p.X - o.X, p.Y - o.Y);
}

// The old parent drops the control before the new one takes it, so it is never listed by two
// parents at once.
void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    if (parent == this)
        throw EInvalidOperation(QStringLiteral("Ovládací prvek nemůže ležet sám v sobě"));
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
    // A control that still inherits picks up the new parent's font and color at once.
    if (parent) {
        if (FParentFont)
            ParentFontChanged();
        if (FParentColor)
            ParentColorChanged();
    }
}

void TControl::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    FVisible = v;
    VisibleChanged();
    if (FParent)
        FParent->ControlBoundsChanged(this);
    if (FAlign != alNone)
        RequestAlign();
}

// BoundsRect settles a pending size; ShownBoundsRect does not, and it is what was on screen.
void TControl::VisibleChanged()
{
    // Hidden, it leaves the place it was painted at; shown, it needs its size.
    if (FParent && FParent->HandleAllocated())
        FParent->InvalidateArea((FVisible ? BoundsRect() : ShownBoundsRect()).ToQRect());
}

// Recursion ends at the topmost control: only a windowed one with a window can be showing, through
// its widget's window visibility.
bool TControl::Showing() const
{
    if (!FVisible)
        return false;
    if (FParent)
        return FParent->Showing();
    auto* self = dynamic_cast<const TWinControl*>(this);
    if (self && self->HandleAllocated()) {
        auto* w = const_cast<TWinControl*>(self)->Handle();
        return w->window()->isVisible();
    }
    return false;
}

void TControl::SetEnabled(bool v)
{
    if (v == FEnabled)
        return;
    FEnabled = v;
    EnabledChanged();
    Invalidate();
}

void TControl::SetAlign(TAlign a)
{
    if (a == FAlign)
        return;
    FAlign = a;
    RequestAlign();
}

void TControl::RequestAlign()
{
    if (FParent)
        FParent->Realign();
}

void TControl::SetCaption(const QString& text)
{
    if (text == FText)
        return;
    FText = text;
    TextChanged();
    Invalidate();
}

void TControl::SetParentFont(bool v)
{
    if (v == FParentFont)
        return;
    FParentFont = v;
    if (v)
        ParentFontChanged();
}

void TControl::ParentFontChanged()
{
    if (!FParentFont || !FParent)
        return;
    FUpdatingFont = true;
    FFont.Assign(FParent->Font());
    FUpdatingFont = false;
}

void TControl::FontChanged() { Invalidate(); }

void TControl::SetColor(TColor c)
{
    if (c == FColor)
        return;
    FColor = c;
    // An explicit color ends inheritance; a later parent color change no longer reaches this
    // control.
    FParentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool v)
{
    if (v == FParentColor)
        return;
    FParentColor = v;
    if (v)
        ParentColorChanged();
}

void TControl::ParentColorChanged()
{
    if (!FParentColor || !FParent)
        return;
    FColor = FParent->Color();
    ColorChanged();
    // Ends with the flag set whatever ColorChanged did, so the control keeps following its parent.
    FParentColor = true;
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetHint(const QString& hint) { FHint = hint; }

void TControl::SetShowHint(bool v)
{
    // Setting ShowHint directly stops the control following its parent's setting.
    FShowHint = v;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool v)
{
    FParentShowHint = v;
}

// Inheritance climbs the parents; a root that still inherits shows hints.
bool TControl::EffectiveShowHint() const
{
    if (FParentShowHint && FParent)
        return FParent->EffectiveShowHint();
    if (FParentShowHint && !FParent)
        return true;
    return FShowHint;
}

void TControl::SetCursor(TCursor c) { FCursor = c; }

// FPopupMenu is a TComponentRef, so a menu freed elsewhere reads as null here and in
// DoContextPopup.
void TControl::SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }

// Starts with the control itself, so a form returns itself.
TCustomForm* TControl::ParentForm() const
{
    const TControl* c = this;
    while (c) {
        if (auto* f = dynamic_cast<const TCustomForm*>(c))
            return const_cast<TCustomForm*>(f);
        c = c->FParent;
    }
    return nullptr;
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    // Found from the top, where what is raised mostly lies already.
    auto& list = FParent->FControls;
    // Rotating over reverse iterators moves the control to the end of the list, the top. For
    // example, raising B in [A,B,C,D] gives [A,C,D,B].
    auto it = std::find(list.rbegin(), list.rend(), this);
    if (it != list.rend())
        std::rotate(list.rbegin(), it, it + 1);
    Invalidate();
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    // The control goes to the front, the bottom of the stack. Sending C back in [A,B,C,D] gives
    // [C,A,B,D].
    if (it != list.end())
        std::rotate(list.begin(), it, it + 1);
    Invalidate();
}

void TControl::Invalidate()
{
    // Settling a size invalidates what it changes; until then the place it
    // was painted at is what needs painting again.
    if (FParent && FParent->HandleAllocated() && FVisible)
        FParent->InvalidateArea(ShownBoundsRect().ToQRect());
}

void TControl::Repaint()
{
    // Unlike Invalidate, this settles the bounds and repaints the settled rectangle at once.
    if (FParent && FParent->HandleAllocated() && FVisible)
        FParent->RepaintArea(BoundsRect().ToQRect());
}

void TControl::Update()
{
    if (FParent)
        FParent->Update();
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

// Goes through WindowProc, so a replaced procedure sees messages sent from code as well as those
// from the window.
LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    TMessage m;
    m.Msg = msg;
    m.WParam = wParam;
    m.LParam = lParam;
    if (WindowProc)
        WindowProc(m);
    return m.Result;
}

// Calls WndProc directly, bypassing any replacement put in WindowProc.
void TControl::Dispatch(TMessage& message) { WndProc(message); }

void TControl::DefaultHandler(TMessage& message) { Q_UNUSED(message); }

// A graphic control holds capture only as its parent's FCaptureControl; a windowed one holds it
// when Qt's mouse grabber is its window.
bool TControl::MouseCapture() const
{
    if (IsGraphic())
        return FParent && FParent->FCaptureControl == this;
    auto* w = const_cast<TControl*>(this);
    auto* wc = static_cast<TWinControl*>(w);
    return wc->HandleAllocated() && QWidget::mouseGrabber() == wc->Handle();
}

void TControl::SetMouseCapture(bool capture)
{
    if (IsGraphic()) {
        // Releasing clears the parent's capture only if this control holds it; another control's
        // capture is left alone.
        if (FParent)
            FParent->SetCaptureControl(capture ? this : (FParent->FCaptureControl == this ? nullptr : FParent->FCaptureControl));
        return;
    }
    // Windowed controls keep Qt's implicit grab while a button is down.
}

void TControl::BeginDrag(bool immediate) { TDragManager::Begin(this, immediate); }
bool TControl::Dragging() const { return TDragManager::Source() == this; }
void TControl::EndDrag(bool drop) { TDragManager::End(drop); }

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled)
{
    if (OnContextPopup)
        OnContextPopup(this, mousePos, handled);
    if (handled)
        return;
    // A position of (-1,-1) opens the menu at the control's client origin instead of at the mouse
    // point.
    if (FPopupMenu && FPopupMenu->AutoPopup()) {
        handled = true;
        FPopupMenu->SetPopupComponent(this);
        const TPoint p = (mousePos.X == -1 && mousePos.Y == -1) ? ClientToScreen(TPoint(0, 0)) : ClientToScreen(mousePos);
        FPopupMenu->Popup(p.X, p.Y);
    }
}

void TControl::HandleMouseMessage(TMessage& m)
{
    // Coordinates are read signed, because a captured mouse can be released left of or above the
    // control.
    const int x = LoWordSigned(m.LParam), y = HiWordSigned(m.LParam);
    const TShiftState shift = ShiftStateFromKeys(m.WParam);
    switch (m.Msg) {
    case WM_MOUSEMOVE:
        TApplication::NoteMouseControl(this);
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const bool dbl = m.Msg == WM_LBUTTONDBLCLK;
        if (FCaptureMouse)
            SetMouseCapture(true);
        // The press arms a click only when FClickEvents is set; the matching release reads the
        // flag and clears it.
        FMouseInside = FClickEvents;
        // On a double click DblClick runs before MouseDown, which gets ssDouble; an automatic drag
        // starts only on a single press.
        if (dbl)
            DblClick();
        MouseDown(mbLeft, shift | (dbl ? unsigned(ssDouble) : 0u), x, y);
        if (FDragMode == dmAutomatic && FDragKind == dkDrag && !dbl)
            TDragManager::Begin(this, false, ClientToScreen(TPoint(x, y)));
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        if (FCaptureMouse)
            SetMouseCapture(true);
        MouseDown(mbRight, shift | (m.Msg == WM_RBUTTONDBLCLK ? unsigned(ssDouble) : 0u), x, y);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        if (FCaptureMouse)
            SetMouseCapture(true);
        MouseDown(mbMiddle, shift | (m.Msg == WM_MBUTTONDBLCLK ? unsigned(ssDouble) : 0u), x, y);
        break;
    case WM_LBUTTONUP: {
        if (FCaptureMouse)
            SetMouseCapture(false);
        const bool clicked = FMouseInside;
        FMouseInside = false;
        // The release that dropped a drag of this control is no click of its own.
        if (TDragManager::TakeEndingRelease(this))
            break;
        // A release outside the client area gives no click: with ClientWidth 80, x == 80 gives
        // only MouseUp.
        if (clicked && x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight()) {
            // A command that fails still lets the button go: a tool button
            // would stay drawn pressed until its next click.
            try {
                Click();
            } catch (...) {
                MouseUp(mbLeft, shift, x, y);
                throw;
            }
        }
        MouseUp(mbLeft, shift, x, y);
        break;
    }
    case WM_RBUTTONUP: {
        if (FCaptureMouse)
            SetMouseCapture(false);
        // MouseUp comes before the context popup, so the handler sees the release before any menu
        // opens.
        MouseUp(mbRight, shift, x, y);
        bool handled = false;
        DoContextPopup(TPoint(x, y), handled);
        break;
    }
    case WM_MBUTTONUP:
        if (FCaptureMouse)
            SetMouseCapture(false);
        MouseUp(mbMiddle, shift, x, y);
        break;
    default:
        break;
    }
}

void TControl::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case CM_MOUSEENTER:
        TApplication::NoteMouseControl(this);
        if (OnMouseEnter)
            OnMouseEnter(this);
        break;
    case CM_MOUSELEAVE:
        if (OnMouseLeave)
            OnMouseLeave(this);
        break;
    default:
        // A disabled control still gets enter and leave but no button or move messages.
        if (IsMouseMessage(m.Msg) && FEnabled)
            HandleMouseMessage(m);
        break;
    }
    // Reached for every message on this path, handled or not.
    DefaultHandler(m);
}

// ---------------------------------------------------------------- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::WndProc(TMessage& m)
{
    // A painter in wParam, set to the control's origin by its parent.
    if (m.Msg == WM_PAINT && m.WParam && !m.Event) {
        Paint();
        return;
    }
    TControl::WndProc(m);
}

void TGraphicControl::PaintTo(QPainter& painter)
{
    // Settled first so the translation and clip use the final size.
    SettleBounds();
    painter.save();
    painter.translate(FLeft, FTop);
    // Intersected with the clip the parent already set, so the control cannot paint outside its
    // own bounds nor outside the parent's area.
    painter.setClipRect(QRect(0, 0, FWidth, FHeight), Qt::IntersectClip);
    FCanvas.BindPainter(&painter);
    FCanvas.SetFont(&FFont);
    try {
        // Through the control's procedure, so a subclasser paints it in its
        // place among its siblings.
        Perform(WM_PAINT, WParamOf(&painter));
    } catch (...) {
        // On a throw the canvas is unbound and the painter restored before rethrowing, so no
        // canvas keeps the parent's painter and the parent's painter state is not left shifted.
        FCanvas.Unbind();
        painter.restore();
        throw;
    }
    FCanvas.Unbind();
    painter.restore();
}
