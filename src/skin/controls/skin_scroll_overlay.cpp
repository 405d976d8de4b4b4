/*
 * Skinned scroll bars are shown as an overlay widget laid over each real bar. AttachHwnd parents
 * the TWScrollbar beside the target window, or inside it under a splitter, and puts event filters
 * on the target, the real bar and any bar container. ReadBar reads the real bar through
 * GetScrollBarInfo; Place sizes and stacks the overlay from that, and PaintBar draws the skin
 * through DrawSkinScrollbar into an off-screen buffer. Presses go to the real bar: window bars get
 * a non-client button-down at the same screen point, and scroll-bar controls get forwarded Qt
 * mouse events. ControlThumb works out the thumb of scroll-bar controls, whose geometry
 * GetScrollBarInfo does not give in thumb form here.
 */
#include "classlib/controls/control.h"
#include "platform/non_client.h"
#include "platform/scroll_info.h"
#include "platform/system_metrics.h"
#include "platform/window_info.h"
#include "skin/controls/skin_props.h"
#include "skin/controls/skin_scroll.h"
#include "skin/form/skin_primitives.h"
#include "skin/skin_data.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// Cells of the "Scrollbar" strip.
constexpr int kScrollCells = 23;
// Each arrow cell is its normal face; arrowCell adds 1 for pressed and 3 for hot. Each grip cell
// is normal, with +1 pressed and +2 hot.
enum : int { cellLeft = 1, cellRight = 5, cellUp = 9, cellDown = 13, cellGripHorz = 17, cellGripVert = 20 };

// Rounds a*b/c through double, so the product cannot overflow int: MulDiv(168, 9, 100) is 15.12,
// which gives 15. A zero divisor gives -1 rather than a division fault.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}
} // namespace

// Bar and Container are the widgets being filtered, and Connections are the repaint signals that
// Detach undoes. Buffer is reused between paints. Placing blocks a nested Place, and PlaceQueued
// keeps at most one deferred Place pending.
struct TWScrollbar::TImpl {
    QPointer<QScrollBar> Bar;
    QPointer<QWidget> Container;
    QList<QMetaObject::Connection> Connections;
    QImage Buffer;
    QPoint Cursor; // the cursor as last seen during a press (screen)
    bool Placing = false;
    bool PlaceQueued = false;
};

// The buffer covers the whole widget, so Qt need not clear the background. Mouse tracking makes
// hover moves arrive without a press. The arrow size starts at the system metric until ReadBar
// sees the real bar's button size. The overlay stays hidden until Place finds a visible bar.
TWScrollbar::TWScrollbar() : FImpl(std::make_unique<TImpl>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    FArrowSize = GetSystemMetrics(SM_CXHSCROLL);
    hide();
}

TWScrollbar::~TWScrollbar()
{
    Detach();
}

// Runs from the destructor too: once filters and connections are gone, the target and bar no
// longer call into an overlay that is going away.
void TWScrollbar::Detach()
{
    for (const auto& c : FImpl->Connections)
        QObject::disconnect(c);
    FImpl->Connections.clear();
    if (FImpl->Bar)
        FImpl->Bar->removeEventFilter(this);
    if (FImpl->Container)
        FImpl->Container->removeEventFilter(this);
    if (FTarget)
        FTarget->removeEventFilter(this);
    FImpl->Bar = nullptr;
    FImpl->Container = nullptr;
    FTarget = nullptr;
    FOwner = nullptr;
}

void TWScrollbar::AttachControl(TSkinControl* owner, TControl* control, int kind)
{
    FTargetControl = control;
    auto* wc = dynamic_cast<TWinControl*>(control);
    // A scroll box's window is the content of its scroll area: the bars are the area's.
    AttachHwnd(owner, wc ? ScrollingWindow(wc->Handle()) : nullptr, kind);
}

// Even with a null window the kind and direction are set, but nothing is watched and the overlay
// stays hidden. The order matters: parent and filters come first, so Place can map coordinates
// through parentWidget.
void TWScrollbar::AttachHwnd(TSkinControl* owner, HWND window, int kind)
{
    FOwner = owner;
    FTarget = window;
    FKind = kind;
    if (kind == kControl) {
        // A control tells its kind; a bare bar its orientation.
        if (FTargetControl && HasProperty(FTargetControl, QStringLiteral("Kind")))
            FDirection = GetPropValue(FTargetControl, QStringLiteral("Kind")).toLower() == QLatin1String("sbhorizontal")
                             ? kHorizontal
                             : kVertical;
        else
            FDirection = (static_cast<uint32_t>(GetWindowLong(window, GWL_STYLE)) & SBS_VERT) ? kVertical : kHorizontal;
    } else {
        FDirection = kind;
    }
    if (!window)
        return;
    QPalette pal = palette();
    // The window colour is the owner's parent colour, or button face when there is no owner.
    pal.setColor(QPalette::Window, ToQColor(owner ? owner->ParentColor() : clBtnFace));
    setPalette(pal);
    // Beside the window, over its bar; a splitter would take a new child for
    // a pane of its own, so there the overlay goes inside the window instead.
    QWidget* host = window->parentWidget();
    if (!host || qobject_cast<QSplitter*>(host))
        host = window;
    setParent(host);
    window->installEventFilter(this);
    if (QScrollBar* bar = RealBar()) {
        FImpl->Bar = bar;
        bar->installEventFilter(this);
        // A scroll area's bar sits in a container of its own.
        if (QWidget* c = bar->parentWidget(); c && c != window && kind != kControl) {
            FImpl->Container = c;
            c->installEventFilter(this);
        }
        // Value, range and drag changes of the real bar repaint the overlay, so the thumb keeps up
        // without a move of the window.
        auto repaint = [this] { update(); };
        FImpl->Connections << connect(bar, &QAbstractSlider::valueChanged, this, repaint)
                           << connect(bar, &QAbstractSlider::rangeChanged, this, repaint)
                           << connect(bar, &QAbstractSlider::sliderMoved, this, repaint);
    }
    Place();
}

QScrollBar* TWScrollbar::RealBar() const
{
    if (!FTarget)
        return nullptr;
    return ScrollBarOf(FTarget, FKind == kHorizontal ? SB_HORZ : FKind == kVertical ? SB_VERT : SB_CTL);
}

// Returns false, with both flags false, when there is no target or the platform gives no bar
// information. Every call refreshes FArrowSize, FThumbStart, FThumbEnd and FLength, so HitTest and
// painting use what this call last read.
bool TWScrollbar::ReadBar(TRect& screen, bool& visible, bool& enabled)
{
    visible = false;
    enabled = false;
    if (!FTarget)
        return false;
    SCROLLBARINFO info;
    const int id = FKind == kHorizontal ? OBJID_HSCROLL : FKind == kVertical ? OBJID_VSCROLL : OBJID_CLIENT;
    if (!GetScrollBarInfo(FTarget, id, info))
        return false;
    screen = info.rcScrollBar;
    visible = !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    enabled = !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    const int length = FDirection == kHorizontal ? screen.Width() : screen.Height();
    // The real bar's arrows stand for the system metric: the overlay's parts
    // then lie exactly over the real ones.
    if (info.dxyLineButton > 0)
        FArrowSize = info.dxyLineButton;
    // Class-library controls that publish Max give Min, Max, PageSize and Position. Otherwise the
    // platform's SB_CTL information is used. With neither, every value stays 0.
    if (FKind == kControl) {
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        int min = 0, max = 0, page = 0, pos = 0;
        bool classLibrary = false;
        if (FTargetControl && HasProperty(FTargetControl, QStringLiteral("Max"))) {
            classLibrary = true;
            min = static_cast<int>(GetOrdProp(FTargetControl, QStringLiteral("Min")));
            max = static_cast<int>(GetOrdProp(FTargetControl, QStringLiteral("Max")));
            page = std::max(0, static_cast<int>(GetOrdProp(FTargetControl, QStringLiteral("PageSize"))));
            pos = static_cast<int>(GetOrdProp(FTargetControl, QStringLiteral("Position")));
        } else if (GetScrollInfo(FTarget, SB_CTL, si)) {
            min = si.nMin;
            max = si.nMax;
            page = static_cast<int>(si.nPage);
            pos = si.nPos;
        }
        ControlThumb(length, FArrowSize, min, max, page, pos, classLibrary, FThumbStart, FThumbEnd);
    } else {
        // Window bars get the thumb straight from the platform, already in bar coordinates.
        FThumbStart = info.xyThumbTop;
        FThumbEnd = info.xyThumbBottom;
    }
    FLength = length;
    return true;
}

// Placing blocks a Place started from the event filter while this one moves, restacks and shows
// the overlay. When the bar cannot be read or the overlay has no parent, the overlay is left as it
// was.
void TWScrollbar::Place()
{
    if (FImpl->Placing || !FTarget)
        return;
    FImpl->Placing = true;
    TRect screen;
    bool visible = false, enabled = false;
    const bool read = ReadBar(screen, visible, enabled);
    QWidget* parent = parentWidget();
    if (read && parent) {
        const bool targetVisible = (static_cast<uint32_t>(GetWindowLong(FTarget, GWL_STYLE)) & WS_VISIBLE) != 0;
        const TDataSkinObject* strip = FOwner && FOwner->SkinData() ? FOwner->SkinData()->Scrollbar.get() : nullptr;
        // Without the skin's bar the real one stays in sight.
        if (!targetVisible || !visible || !HasSkinImage(strip)) {
            HideBar();
        } else {
            // One screen point is kept three ways: FBarRect in target client coordinates, FBarPos
            // on screen, and the geometry in the parent's coordinates.
            const QPoint inTarget = FTarget->mapFromGlobal(QPoint(screen.Left, screen.Top));
            FBarRect = TRect(inTarget.x(), inTarget.y(), inTarget.x() + screen.Width(), inTarget.y() + screen.Height());
            FBarPos = QPoint(screen.Left, screen.Top);
            const QPoint at = parent->mapFromGlobal(QPoint(screen.Left, screen.Top));
            StackAboveTarget();
            setGeometry(at.x(), at.y(), screen.Width(), screen.Height());
            FShown = true;
            show();
            update();
        }
    }
    FImpl->Placing = false;
}

// Sibling order is stacking order, with later children on top. The overlay must sit just above the
// target and under any other sibling. With children [target, label, this], it stacks under label,
// giving [target, this, label]. When the target is not a child of the overlay's parent, nothing
// changes.
void TWScrollbar::StackAboveTarget()
{
    QWidget* parent = parentWidget();
    if (parent == FTarget.data()) {
        // Inside the window: above the scroll area's bar containers.
        raise();
        return;
    }
    if (!parent || FTarget->parentWidget() != parent)
        return;
    const QObjectList& kids = parent->children();
    const qsizetype t = kids.indexOf(FTarget.data());
    const qsizetype me = kids.indexOf(this);
    if (t < 0)
        return;
    // Directly above the target: only overlays of ours may lie between.
    bool fine = me > t;
    for (qsizetype i = t + 1; fine && i < me; ++i)
        if (kids.at(i)->isWidgetType() && !dynamic_cast<TWScrollbar*>(kids.at(i)))
            fine = false;
    if (fine)
        return;
    for (qsizetype i = t + 1; i < kids.size(); ++i) {
        QObject* k = kids.at(i);
        if (k != this && k->isWidgetType() && !dynamic_cast<TWScrollbar*>(k)) {
            stackUnder(static_cast<QWidget*>(k));
            return;
        }
    }
    raise();
}

// A zero timer runs Place again after the current events, such as a scroll area's layout pass.
// Further requests before it fires fold into it.
void TWScrollbar::QueuePlace()
{
    if (FImpl->PlaceQueued)
        return;
    FImpl->PlaceQueued = true;
    QTimer::singleShot(0, this, [this] {
        FImpl->PlaceQueued = false;
        Place();
    });
}

void TWScrollbar::HideBar()
{
    hide();
    FShown = false;
}

// Uses the thumb from the last ReadBar. With length 200, arrows 16 and thumb 50..80: 10 is the
// first arrow, 30 is page before, 60 is the thumb, 100 is page after and 190 is the second arrow.
int TWScrollbar::HitTest(QPoint p) const
{
    const int v = FDirection == kHorizontal ? p.x() : p.y();
    if (v < FArrowSize)
        return hpFirstArrow;
    if (v < FThumbStart)
        return hpPageBefore;
    if (v < FThumbEnd)
        return hpThumb;
    if (v < FLength - FArrowSize)
        return hpPageAfter;
    return hpSecondArrow;
}

void TWScrollbar::SetHotPart(int part)
{
    if (FHotPart == part)
        return;
    FHotPart = part;
    update();
}

// Reads the bar again so the thumb drawn is current, and draws nothing while the real bar is
// invisible.
void TWScrollbar::PaintBar(QPainter& painter)
{
    const TSkinData* skin = FOwner ? FOwner->SkinData() : nullptr;
    if (!skin || !HasSkinImage(skin->Scrollbar.get()))
        return;
    TRect screen;
    bool visible = false, enabled = false;
    if (!ReadBar(screen, visible, enabled) || !visible)
        return;
    int start = FThumbStart, end = FThumbEnd;
    // A control gets the forwarded drag and reports its own position, so only window bars move the
    // thumb here. With the press thumb at 50, the cursor 30 lower, length 200, arrows 16 and thumb
    // 30 long, the limit is max(16, 154), and the thumb is drawn at 80..110.
    if (FPressed && FHotPart == hpThumb && FKind != kControl) {
        // The thumb follows the cursor while it is dragged.
        const QPoint moved = FImpl->Cursor - FPressCursor;
        const int len = end - start;
        const int hi = std::max(FArrowSize, FLength - FArrowSize - len);
        start = std::clamp(FPressThumbStart + (FDirection == kHorizontal ? moved.x() : moved.y()), FArrowSize, hi);
        end = start + len;
    }
    const QSize size = this->size();
    // The buffer is reallocated only when the size changes. The button-face fill shows through the
    // transparent parts of the skin.
    if (FImpl->Buffer.size() != size)
        FImpl->Buffer = QImage(size, QImage::Format_RGB32);
    FImpl->Buffer.fill(ToQColor(skin->Colours.ButtonFace));
    {
        QPainter buffer(&FImpl->Buffer);
        DrawSkinScrollbar(buffer, skin, size, FDirection, FArrowSize, start, end, enabled, FHotPart, FPressed);
    }
    painter.drawImage(0, 0, FImpl->Buffer);
}

void TWScrollbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintBar(p);
}

void TWScrollbar::mouseMoveEvent(QMouseEvent* event)
{
    // During a press only the pressed part stays hot, and a control gets every move so it can drag
    // its own thumb.
    if (FKind == kControl && FPressed && FImpl->Bar) {
        ForwardMouse(event, QEvent::MouseMove);
        return;
    }
    if (!FPressed)
        SetHotPart(HitTest(event->position().toPoint()));
}

void TWScrollbar::leaveEvent(QEvent*)
{
    if (!FPressed)
        SetHotPart(hpNone);
}

// A double click is taken as one more press, so fast clicks on an arrow each scroll.
void TWScrollbar::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TWScrollbar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !FTarget)
        return;
    TRect screen;
    bool visible = false, enabled = false;
    // Refreshes the thumb and the bar's screen position before the hit test and the drag start are
    // taken.
    ReadBar(screen, visible, enabled);
    const QPoint local = event->position().toPoint();
    FPressCursor = event->globalPosition().toPoint();
    FImpl->Cursor = FPressCursor;
    FPressThumbStart = FThumbStart;
    FHotPart = HitTest(local);
    FPressed = true;
    update();
    if (FKind == kControl) {
        ForwardMouse(event, QEvent::MouseButtonPress);
        return;
    }
    // The bar's place on the screen at this press, as the system takes it.
    FBarPos = QPoint(screen.Left, screen.Top);
    const QPoint at = FBarPos + local;
    // The system reads a non-client point in screen coordinates, so the local point is offset by
    // the bar's screen position.
    SendMessage(FTarget, WM_NCLBUTTONDOWN, FKind == kVertical ? HTVSCROLL : HTHSCROLL, MakeLParam(at.x(), at.y()));
    // The real bar holds the mouse now and tells us of its release.
}

void TWScrollbar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !FTarget)
        return;
    if (FKind == kControl) {
        ForwardMouse(event, QEvent::MouseButtonRelease);
        EndPress();
        return;
    }
    // The point is taken before EndPress. The button-up is posted to the queue rather than sent.
    const QPoint at = FBarPos + event->position().toPoint();
    EndPress();
    PostMessage(FTarget, WM_NCLBUTTONUP, FKind == kVertical ? HTVSCROLL : HTHSCROLL, MakeLParam(at.x(), at.y()));
}

// FPressed makes a second call harmless; the overlay's own release and the filter's deferred
// release can both reach here. The hot part is worked out from the last cursor, and it is hpNone
// outside the overlay.
void TWScrollbar::EndPress()
{
    if (!FPressed)
        return;
    FPressed = false;
    const QPoint p = mapFromGlobal(FImpl->Cursor);
    FHotPart = rect().contains(p) ? HitTest(p) : hpNone;
    update();
}

// Rebuilds the event in the bar's coordinates, with the same button, buttons and modifiers. It
// also records the cursor, so EndPress works out the hot part from where the release happened.
void TWScrollbar::ForwardMouse(QMouseEvent* event, QEvent::Type type)
{
    QScrollBar* bar = FImpl->Bar;
    if (!bar)
        return;
    const QPoint global = event->globalPosition().toPoint();
    FImpl->Cursor = global;
    QMouseEvent forwarded(type, QPointF(bar->mapFromGlobal(global)), QPointF(global), event->button(),
                          event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(bar, &forwarded);
    update();
}

void TWScrollbar::wheelEvent(QWheelEvent* event)
{
    // The wheel over the overlay scrolls as over the bar beneath.
    QScrollBar* bar = FImpl->Bar;
    if (!bar)
        return;
    const QPoint global = event->globalPosition().toPoint();
    QWheelEvent forwarded(QPointF(bar->mapFromGlobal(global)), QPointF(global), event->pixelDelta(),
                          event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                          event->inverted());
    QCoreApplication::sendEvent(bar, &forwarded);
}

// Never consumes an event; returning false lets the target and bar handle everything as before.
// Events of the overlay itself are ignored, so its own moves do not place it again.
bool TWScrollbar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        // A scroll area lays out and re-raises its bar containers: follow them.
        if (watched != this) {
            Place();
            QueuePlace();
        }
        break;
    case QEvent::EnabledChange:
        update();
        break;
    case QEvent::MouseMove:
        // While a window bar is held, the real bar gets the moves; the cursor kept here drives the
        // drawn thumb.
        if (watched == FImpl->Bar.data() && FPressed) {
            FImpl->Cursor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            update();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == FImpl->Bar.data() && FPressed && FKind != kControl) {
            FImpl->Cursor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            // After the bar's own handling of the release.
            QTimer::singleShot(0, this, [this] { EndPress(); });
        }
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- drawing

void DrawSkinScrollbar(QPainter& painter, const TSkinData* skin, const QSize& size, int direction, int arrowSize,
                       int thumbStart, int thumbEnd, bool enabled, int hotPart, bool pressed)
{
    const TDataSkinObject* strip = skin ? skin->Scrollbar.get() : nullptr;
    if (!HasSkinImage(strip))
        return;
    const bool vertical = direction == TWScrollbar::kVertical;
    const int w = size.width(), h = size.height();
    const int length = vertical ? h : w;
    // When two arrows do not fit, each takes half the length: length 20 with arrowSize 16 gives
    // arrows of 10.
    const int arrow = 2 * arrowSize > length ? length / 2 : arrowSize;
    // Track between the arrows.
    const TDataSkinObject* track = vertical ? skin->VertScroll.get() : skin->HorzScroll.get();
    const TRect trackRect = vertical ? TRect(0, arrow, w, length - arrow) : TRect(arrow, 0, length - arrow, h);
    // The track uses frame 1 when enabled and frame 3 when disabled.
    DrawSkinPart(painter, trackRect, track, enabled ? 1 : 3);
    // Arrows.
    auto arrowCell = [&](int base, int part) {
        if (hotPart != part)
            return base;
        return base + (pressed ? 1 : 3);
    };
    const TRect first = vertical ? TRect(0, 0, w, arrow) : TRect(0, 0, arrow, h);
    const TRect second = vertical ? TRect(0, length - arrow, w, length) : TRect(length - arrow, 0, length, h);
    DrawFrameStretched(painter, first, strip->Image, true, kScrollCells,
                       arrowCell(vertical ? cellUp : cellLeft, TWScrollbar::hpFirstArrow));
    DrawFrameStretched(painter, second, strip->Image, true, kScrollCells,
                       arrowCell(vertical ? cellDown : cellRight, TWScrollbar::hpSecondArrow));
    if (!enabled)
        return;
    // Thumb and its grip.
    if (thumbStart < 0 || thumbEnd > length || thumbEnd <= thumbStart)
        return;
    // The thumb uses frame 1 normally, 3 when hot and 2 when pressed. The grip uses the same order
    // as offsets 0, +2 and +1.
    const bool onThumb = hotPart == TWScrollbar::hpThumb;
    const TDataSkinObject* thumb = vertical ? skin->VertScrollThumb.get() : skin->HorzScrollThumb.get();
    const TRect thumbRect = vertical ? TRect(0, thumbStart, w, thumbEnd) : TRect(thumbStart, 0, thumbEnd, h);
    DrawSkinPart(painter, thumbRect, thumb, onThumb ? (pressed ? 2 : 3) : 1);
    const int grip = (vertical ? cellGripVert : cellGripHorz) + (onThumb ? (pressed ? 1 : 2) : 0);
    // The grip is drawn only on a thumb longer than a grip cell minus 2: a 16-pixel cell needs a
    // thumb of at least 15.
    const int cellLength = vertical ? strip->Image.height() : strip->Image.width() / kScrollCells;
    if (cellLength < thumbEnd - thumbStart + 2)
        DrawFrameCentered(painter, thumbRect, strip->Image, true, kScrollCells, grip);
}

// Example with classLibrary true, length 200, arrows 16, range 0..100, page 10 and pos 50: the
// length is MulDiv(168, 9, 100) = 15, and the start is MulDiv(168, 50, 100) + 16 = 100, so the
// thumb is 100..115.
void ControlThumb(int length, int arrowSize, int min, int max, int page, int pos, bool classLibrary, int& thumbStart,
                  int& thumbEnd)
{
    const int a = arrowSize;
    int range = max - min;
    // A platform bar with an empty range gets a huge range, so its thumb stays near the first
    // arrow rather than filling the track.
    if (!classLibrary && range == 0)
        range = 9999999;
    if (range <= 0) {
        // Nothing to scroll: the thumb fills the track.
        thumbStart = a;
        thumbEnd = std::max(a, length - a);
        return;
    }
    int len = 0;
    int start = a;
    if (page > 0) {
        len = MulDiv(length - 2 * a, page - 1, range);
        // Platform thumbs are kept at least 8 pixels long. The position then spreads over the
        // track less those 8 pixels.
        if (!classLibrary && len < 8) {
            len = 8;
            if (pos != min)
                start = MulDiv(length - 2 * a - 8, pos - min, range) + a;
        } else if (pos != min) {
            start = MulDiv(length - 2 * a, pos - min, range) + a;
        }
    } else {
        // Without a page the thumb is one arrow long. The position spreads over the length less
        // three arrows: two for the buttons and one for the thumb.
        len = a;
        if (pos != min)
            start = MulDiv(length - 3 * a, pos - min, range) + a;
    }
    thumbStart = start;
    thumbEnd = start + len;
}
