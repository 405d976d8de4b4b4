/*
 * Implements windowed controls on Qt widgets. TWinControl creates its widget lazily in Handle. It
 * tags the widget with a "tvControl" property that FindControl reads back, and routes native
 * messages through a TWindowBridge into WindowProc. It holds its child controls in FControls in
 * z-order, bottom first. Windowed children get widgets under ClientWidget, while graphic children
 * are painted by the parent in PaintControls and get mouse messages forwarded by WndProc. With
 * double buffering, FKept holds the last painted picture plus a damage region, and only damaged
 * parts are repainted. Realign places aligned children, and TControlWidget is the plain widget
 * that passes paint and tooltip events in.
 */
#include "classlib/controls/control.h"

#include "classlib/forms/application.h"
#include "classlib/forms/form.h"
#include "classlib/sysutils.h"
#include "platform/window_info.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <unordered_set>

// ---------------------------------------------------------------- TControlWidget

TControlWidget::TControlWidget(TWinControl* control, QWidget* parent) : QWidget(parent), FControl(control)
{
    // Mouse events stop at this widget instead of reaching parent widgets. Tracking delivers moves
    // without a button, which hover tracking in WndProc needs.
    setAttribute(Qt::WA_NoMousePropagation);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFocusPolicy(Qt::ClickFocus);
}

void TControlWidget::paintEvent(QPaintEvent* e)
{
    // A widget whose control is gone paints nothing.
    if (!FControl)
        return;
    QPainter p(this);
    // Clipping to the event region lets PaintArea see it, so PaintControls skips graphic children
    // outside it.
    p.setClipRegion(e->region());
    FControl->PaintWidget(p, this);
}

// Accepting keeps Qt from passing the mouse event to the parent widget.
void TControlWidget::mousePressEvent(QMouseEvent* e) { e->accept(); }
void TControlWidget::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TControlWidget::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }
void TControlWidget::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

bool TControlWidget::event(QEvent* e)
{
    // What the window paints may look different now: the kept picture is painted anew.
    if (FControl && FControl->FKept) {
        // These changes can alter anything drawn, so the whole kept picture is marked damaged. An
        // invalidated-window event adds only its own region.
        switch (e->type()) {
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
            FControl->InvalidatePicture();
            break;
        default:
            if (e->type() == TWindowInvalidatedEvent::EventType())
                FControl->FKept->Damage += static_cast<TWindowInvalidatedEvent*>(e)->Region;
            break;
        }
    }
    if (e->type() == QEvent::ToolTip && FControl) {
        auto* he = static_cast<QHelpEvent*>(e);
        // The tooltip comes from the graphic child under the cursor, or from this control. The
        // area limits the tip, which hides once the cursor leaves it.
        TControl* c = FControl->ControlAtPos(he->pos().x(), he->pos().y());
        if (!c)
            c = FControl;
        const QString shortHint = GetShortHint(c->Hint());
        if (c->EffectiveShowHint() && !shortHint.isEmpty()) {
            const QRect area = c == FControl ? rect() : c->BoundsRect().ToQRect();
            QToolTip::showText(he->globalPos(), shortHint, this, area);
        } else {
            QToolTip::hideText();
        }
        // Returning true keeps QWidget from showing a tooltip of its own.
        return true;
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------- TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner)
{
    FColor = clBtnFace;
    FParentColor = false;
}

TWinControl::~TWinControl()
{
    Destroying();
    // Children that are not owned by us lose their parent.
    auto children = FControls;
    for (TControl* c : children) {
        c->FParent = nullptr;
    }
    // FControls is cleared directly rather than through RemoveControl, so no realign or
    // invalidation runs on a control being destroyed.
    FControls.clear();
    DestroyWidget();
}

void TWinControl::DestroyWidget()
{
    if (!FWidget)
        return;
    // Detached, the widget's paint and tooltip handlers no longer reach this control.
    if (auto* cw = dynamic_cast<TControlWidget*>(FWidget.data()))
        cw->Detach();
    // With an outer widget present, it is the one deleted below; otherwise FWidget is.
    QWidget* outer = FOuterWidget ? FOuterWidget.data() : FWidget.data();
    QWidget* w = FWidget;
    // The windows may still send messages while they go; they must not reach us.
    for (QWidget* x : {outer, w})
        if (auto* b = TWindowBridge::Of(x, false))
            b->ResetProc();
    // The kept picture goes with the widget it was sized for.
    FKept.reset();
    w->setProperty("tvControl", QVariant());
    outer->setProperty("tvControl", QVariant());
    outer->setProperty("tvForm", QVariant());
    // FWidget is cleared before the delete, so code reached while Qt tears the widgets down finds
    // no widget here.
    FWidget = nullptr;
    // Windows of child controls that outlive us must not be destroyed with ours;
    // other child widgets (scroll bars, editors' parts) go with it.
    for (QObject* o : w->children()) {
        if (auto* cw = qobject_cast<QWidget*>(o))
            if (!cw->isWindow() && cw->property("tvControl").isValid())
                cw->setParent(nullptr);
    }
    if (outer != w)
        delete outer;
    else
        delete w;
}

QWidget* TWinControl::CreateWidget(QWidget* parent) { return new TControlWidget(this, parent); }

QWidget* TWinControl::Handle()
{
    if (FWidget)
        return FWidget;
    // The parent's ClientWidget becomes the Qt parent. A control without a parent gets a top-level
    // widget.
    QWidget* parentWidget = FParent ? FParent->ClientWidget() : nullptr;
    FWidget = CreateWidget(parentWidget);
    FWidget->setObjectName(Name());
    // A raw pointer is stored; FindControl casts it back.
    FWidget->setProperty("tvControl", QVariant::fromValue(static_cast<void*>(this)));
    if (FOuterWidget)
        FOuterWidget->setProperty("tvControl", QVariant::fromValue(static_cast<void*>(this)));
    TWindowBridge::Of(FWidget)->SetProc([this](TMessage& m) {
        if (WindowProc)
            WindowProc(m);
    });
    // InitWidget runs last, with FWidget already set, so overrides can call Handle or Editor
    // without starting a second creation.
    InitWidget();
    return FWidget;
}

void TWinControl::InitWidget()
{
    QWidget* outer = OuterWidget();
    // Geometry is applied only under a parent, so a top-level window keeps its own placement.
    // Negative sizes are clamped to 0.
    if (FParent)
        outer->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
    outer->setEnabled(FEnabled);
    FWidget->setCursor(CursorToQt(FCursor));
    ApplyFontToWidget();
    if (FWindowRgn)
        outer->setMask(FWindowRgn->ToQRegion());
    if (FParent)
        outer->setVisible(FVisible);
}

void TWinControl::ApplyFontToWidget()
{
    if (!FWidget)
        return;
    // A widget that already shows the font it would take from its parent is
    // left alone: setting it resolves it again and spreads it to every child.
    // A control with a font of its own keeps it set, or its parent's next
    // font would spread over it.
    const QFont font = FFont.ToQFont();
    const bool follows = FParentFont && FParent;
    if (FWidget->font() != font || (!follows && !FWidget->testAttribute(Qt::WA_SetFont)))
        FWidget->setFont(font);
    QPalette pal = FWidget->palette();
    // The disabled group keeps the greyed text, so a disabled control looks disabled.
    const QColor color = ToQColor(FFont.Color());
    constexpr QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive};
    constexpr QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    // A control with a font of its own starts with same false, so its palette is written even when
    // the colours already match.
    bool same = follows;
    for (const QPalette::ColorGroup group : groups)
        for (const QPalette::ColorRole role : roles)
            same = same && pal.color(group, role) == color;
    if (same)
        return;
    // Each colour set, even one already shown, so it is the control's own.
    for (const QPalette::ColorGroup group : groups)
        for (const QPalette::ColorRole role : roles)
            pal.setColor(group, role, color);
    FWidget->setPalette(pal);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
}

void TWinControl::BoundsChanged()
{
    // FSettingBounds makes WindowMoved ignore the geometry report caused by this call.
    if (FWidget && !FSettingBounds) {
        FSettingBounds = true;
        OuterWidget()->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
        FSettingBounds = false;
    }
    Realign();
}

void TWinControl::WindowMoved(const QRect& g)
{
    if (FSettingBounds)
        return;
    // A report of unchanged geometry is ignored. A move alone updates the position without Realign
    // or Resize.
    if (g.x() == FLeft && g.y() == FTop && g.width() == FWidth && g.height() == FHeight)
        return;
    const bool resized = g.width() != FWidth || g.height() != FHeight;
    FLeft = g.x();
    FTop = g.y();
    FWidth = g.width();
    FHeight = g.height();
    if (resized) {
        Realign();
        Resize();
    }
}

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    TControl::SetParent(parent);
    if (FWidget) {
        QWidget* outer = OuterWidget();
        // An existing widget is moved under the new parent's client widget, or becomes top-level
        // when the parent is null.
        outer->setParent(parent ? parent->ClientWidget() : nullptr);
        if (parent) {
            outer->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
            outer->setVisible(FVisible);
        }
    } else if (parent) {
        // A control without a widget creates it as soon as it gets a parent.
        Handle();
    }
}

void TWinControl::SetVisible(bool v)
{
    if (v == FVisible)
        return;
    TControl::SetVisible(v);
}

void TWinControl::VisibleChanged()
{
    if (FWidget)
        OuterWidget()->setVisible(FVisible);
}

void TWinControl::SetEnabled(bool v) { TControl::SetEnabled(v); }

void TWinControl::EnabledChanged()
{
    if (FWidget)
        OuterWidget()->setEnabled(FEnabled);
}

void TWinControl::SetCursor(TCursor c)
{
    TControl::SetCursor(c);
    if (FWidget)
        FWidget->setCursor(CursorToQt(c));
}

void TWinControl::SetHint(const QString& hint) { TControl::SetHint(hint); }

void TWinControl::SetPopupMenu(TPopupMenu* menu) { TControl::SetPopupMenu(menu); }

void TWinControl::FontChanged()
{
    ApplyFontToWidget();
    // Only children that follow the parent's font are told; the others keep their own.
    for (TControl* c : FControls)
        if (c->FParentFont)
            c->ParentFontChanged();
    Invalidate();
}

void TWinControl::ColorChanged()
{
    for (TControl* c : FControls)
        if (c->FParentColor)
            c->ParentColorChanged();
    Invalidate();
}

void TWinControl::SetParentBackground(bool v)
{
    FParentBackground = v;
    Invalidate();
}

void TWinControl::BringToFront()
{
    TControl::BringToFront();
    if (FWidget)
        OuterWidget()->raise();
}

void TWinControl::SendToBack()
{
    TControl::SendToBack();
    if (FWidget)
        OuterWidget()->lower();
}

void TWinControl::Invalidate()
{
    // The whole kept picture is marked damaged, then update schedules a paint.
    InvalidatePicture();
    if (FWidget)
        FWidget->update();
}

void TWinControl::SetDoubleBuffered(bool v)
{
    FDoubleBuffered = v;
    if (!v)
        FKept.reset();
}

void TWinControl::InvalidatePicture()
{
    if (FKept)
        FKept->Damage = QRegion(FKept->Picture.rect());
}

void TWinControl::InvalidateArea(const QRegion& area)
{
    if (FKept)
        FKept->Damage += area;
    // Without a widget only the damage is recorded, and the next paint uses it.
    if (HandleAllocated())
        ClientWidget()->update(area);
}

void TWinControl::RepaintArea(const QRect& area)
{
    if (FKept)
        FKept->Damage += area;
    // repaint paints at once, where InvalidateArea's update only schedules a paint.
    if (HandleAllocated())
        ClientWidget()->repaint(area);
}

void TWinControl::Repaint()
{
    if (FWidget)
        FWidget->repaint();
}

void TWinControl::InsertControl(TControl* control)
{
    if (!control || control->FParent == this)
        return;
    control->FParent = this;
    FControls.push_back(control);
    // A graphic child invalidates its area. An existing widget of a windowed child is moved under
    // ClientWidget and raised, matching its place at the top of FControls.
    if (control->IsGraphic()) {
        control->Invalidate();
    } else {
        auto* wc = static_cast<TWinControl*>(control);
        if (wc->FWidget) {
            QWidget* outer = wc->OuterWidget();
            outer->setParent(ClientWidget());
            outer->setGeometry(wc->FLeft, wc->FTop, std::max(0, wc->FWidth), std::max(0, wc->FHeight));
            outer->setVisible(wc->FVisible);
            outer->raise();
        }
    }
    ControlBoundsChanged(control);
    // Only an aligned child makes the parent realign.
    if (control->FAlign != alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl* control)
{
    if (!control || control->FParent != this)
        return;
    // Found from the top: what goes mostly lies there, and a whole design
    // freed from its top down costs nothing per object.
    auto top = std::find(FControls.rbegin(), FControls.rend(), control);
    if (top == FControls.rend())
        return;
    auto it = std::prev(top.base());
    // Capture and hover pointers are cleared, so WndProc cannot forward to a control that has
    // gone.
    if (FCaptureControl == control)
        FCaptureControl = nullptr;
    if (FMouseControl == control)
        FMouseControl = nullptr;
    // The invalidate runs before the erase and before FParent is cleared, while the child can
    // still reach its parent.
    if (control->IsGraphic())
        control->Invalidate();
    FControls.erase(it);
    control->FParent = nullptr;
    if (!control->IsGraphic()) {
        auto* wc = static_cast<TWinControl*>(control);
        // While this control is being destroyed, child widgets are left for DestroyWidget.
        if (wc->FWidget && !IsDestroying())
            wc->OuterWidget()->setParent(nullptr);
    }
    if (!IsDestroying())
        ControlBoundsChanged(control);
    if (control->FAlign != alNone)
        Realign();
}

void TWinControl::BringControlsToFront(const std::vector<TControl*>& controls)
{
    // The order BringToFront of each in turn gives, in one pass: the others
    // keep their order beneath.
    const std::unordered_set<const TControl*> named(controls.begin(), controls.end());
    // Example: with FControls [A,B,C,D] and controls [D,B], the partition gives [A,C | B,D]. The
    // pushes in the given order then give [A,C,D,B], as BringToFront(D) followed by
    // BringToFront(B) would.
    auto top = std::stable_partition(FControls.begin(), FControls.end(),
                                     [&named](const TControl* c) { return named.count(c) == 0; });
    std::unordered_set<const TControl*> ours(top, FControls.end());
    FControls.erase(top, FControls.end());
    QRegion area;
    for (TControl* c : controls) {
        if (ours.erase(c) == 0) // not ours, or named twice
            continue;
        FControls.push_back(c);
        if (c->IsGraphic()) {
            // Raised graphic children are repainted through one merged area, while windowed ones
            // are raised as widgets.
            if (c->FVisible && HandleAllocated())
                area += c->BoundsRect().ToQRect();
        } else if (auto* wc = static_cast<TWinControl*>(c); wc->FWidget) {
            wc->OuterWidget()->raise();
        }
    }
    if (!area.isEmpty())
        InvalidateArea(area);
}

TControl* TWinControl::ControlAtPos(int x, int y, bool allowDisabled, bool allowWinControls) const
{
    // The search runs from the top of the z-order, so the topmost child hit wins. HitTest takes
    // child coordinates.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        // Windowed children are skipped unless allowWinControls is set.
        if (!c->IsGraphic() && !allowWinControls)
            continue;
        if (!c->FVisible || (!c->FEnabled && !allowDisabled))
            continue;
        if (!c->BoundsRect().Contains(x, y))
            continue;
        if (c->HitTest(x - c->FLeft, y - c->FTop))
            return c;
    }
    return nullptr;
}

void TWinControl::SetCaptureControl(TControl* c) { FCaptureControl = c; }

void TWinControl::SetFocus()
{
    // Handle creates the widget if needed, so focusing a control that was never shown creates it.
    Handle()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return FWidget && FWidget->hasFocus(); }

bool TWinControl::CanFocus() const { return FVisible && FEnabled; }

void TWinControl::SetTabStop(bool v)
{
    FTabStop = v;
    if (FWidget)
        FWidget->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

// The tab order is the index among windowed siblings in z-order, with graphic controls not
// counted. In [Label1, Edit1, Label2, Edit2], Edit2 has 1.
int TWinControl::TabOrder() const
{
    if (!FParent)
        return -1;
    int i = 0;
    for (TControl* c : FParent->FControls) {
        if (c == this)
            return i;
        if (!c->IsGraphic())
            ++i;
    }
    return -1;
}

void TWinControl::SetTabOrder(int order) { Q_UNUSED(order); }

void TWinControl::SetWindowRgn(std::optional<TRegion> region)
{
    FWindowRgn = std::move(region);
    if (!FWidget)
        return;
    QWidget* w = OuterWidget();
    if (FWindowRgn)
        w->setMask(FWindowRgn->ToQRegion());
    else
        w->clearMask();
    w->update();
}

void TWinControl::EnableAlign()
{
    // The counter stops at zero. Realign runs whenever it is zero after the call, including when
    // it already was.
    if (FAlignDisabled > 0)
        --FAlignDisabled;
    if (FAlignDisabled == 0)
        Realign();
}

void TWinControl::Realign()
{
    // FAligning stops recursion when a child's SetBounds leads back here.
    if (FAligning || FAlignDisabled > 0)
        return;
    FAligning = true;
    TRect r = ClientRect();
    // Kinds are placed in turn, each shrinking r. Top and bottom controls take the full width, and
    // left and right controls take the height left between them.
    auto place = [&](TAlign kind) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == kind && c->FVisible) {
                // Auto-sized children settle their size first, so positions use their measured
                // bounds.
                c->SettleBounds();
                list.push_back(c);
            }
        // The sort follows the current positions: alTop by top edge ascending, and alBottom by
        // bottom edge descending, so the lowest control takes the bottom edge first.
        std::stable_sort(list.begin(), list.end(), [kind](TControl* a, TControl* b) {
            switch (kind) {
            case alTop:
                return a->FTop < b->FTop;
            case alBottom:
                return a->FTop + a->FHeight > b->FTop + b->FHeight;
            case alLeft:
                return a->FLeft < b->FLeft;
            case alRight:
                return a->FLeft + a->FWidth > b->FLeft + b->FWidth;
            default:
                return false;
            }
        });
        for (TControl* c : list) {
            int w = c->FWidth, h = c->FHeight;
            switch (kind) {
            case alTop:
                // Example: with client (0,0,200,100), a top panel 20 high gets (0,0,200,20) and
                // r.Top becomes 20. The height is read again after SetBounds, so a control that
                // adjusts it is followed.
                c->SetBounds(r.Left, r.Top, r.Width(), h);
                r.Top += c->FHeight;
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - h, r.Width(), h);
                r.Bottom -= c->FHeight;
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, w, r.Height());
                r.Left += c->FWidth;
                break;
            case alRight:
                c->SetBounds(r.Right - w, r.Top, w, r.Height());
                r.Right -= c->FWidth;
                break;
            case alClient:
                // alClient takes what is left, clamped to 0. Several alClient controls share the
                // same rect.
                c->SetBounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
                break;
            default:
                break;
            }
        }
    };
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
    FAligning = false;
}

void TWinControl::PaintWidget(QPainter& painter, const QWidget* window)
{
    // A face that lets the parent show through cannot be kept apart from it.
    if (!FDoubleBuffered || FParentBackground) {
        // The kept picture is dropped, so the next buffered paint starts again from full damage.
        FKept.reset();
        PaintWindow(painter);
        return;
    }
    // The picture is kept in the device's own pixel format and scale, so that
    // it holds the very pixels a paint straight onto the device would give.
    const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    // When painting into a QImage its format is matched; otherwise ARGB32 premultiplied is used.
    const QImage::Format format = device && device->devType() == QInternal::Image
                                      ? static_cast<const QImage*>(device)->format()
                                      : QImage::Format_ARGB32_Premultiplied;
    const qreal ratio = painter.device()->devicePixelRatio();
    const QSize size = (QSizeF(window->size()) * ratio).toSize();
    // A change of size, format or pixel ratio rebuilds the picture and marks all of it damaged.
    if (!FKept || FKept->Picture.size() != size || FKept->Picture.format() != format ||
        FKept->Picture.devicePixelRatio() != ratio) {
        FKept = std::make_unique<TKeptPicture>();
        FKept->Picture = QImage(size, format);
        FKept->Picture.setDevicePixelRatio(ratio);
        FKept->Damage = QRegion(window->rect());
    }
    // Damage is clipped to the window and cleared before painting, so damage added during the
    // paint is left for the next paint.
    const QRegion damage = FKept->Damage & window->rect();
    FKept->Damage = QRegion();
    if (!damage.isEmpty()) {
        QPainter p(&FKept->Picture);
        p.setClipRegion(damage);
        try {
            PaintWindow(p);
        } catch (...) {
            // A paint that throws leaves the picture partly drawn, so all of it is marked damaged.
            InvalidatePicture();
            throw;
        }
    }
    painter.save();
    // Source composition copies the picture's pixels, alpha included, instead of blending them
    // over what is already there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DrawImageByRects(painter, QPoint(0, 0), FKept->Picture);
    painter.restore();
}

void TWinControl::PaintWindow(QPainter& painter)
{
    if (!FParentBackground)
        painter.fillRect(QRect(0, 0, FWidth, FHeight), ToQColor(FColor));
    // Graphic children are painted after the background, limited to the clip region.
    PaintControls(painter, PaintArea(painter));
}

QRegion TWinControl::PaintArea(const QPainter& painter)
{
    // No clipping gives an empty region, which PaintControls takes to mean every child.
    return painter.hasClipping() ? painter.clipRegion() : QRegion();
}

void TWinControl::PaintControls(QPainter& painter, const QRegion& area)
{
    const bool all = area.isEmpty();
    // A copy: painting may not change the list, but handlers might.
    const auto list = FControls;
    for (TControl* c : list) {
        if (!c->IsGraphic() || !c->FVisible)
            continue;
        // A visible graphic child outside a non-empty area is skipped.
        if (!all && !area.intersects(c->BoundsRect().ToQRect()))
            continue;
        static_cast<TGraphicControl*>(c)->PaintTo(painter);
    }
}

void TWinControl::CallNative(TMessage& message)
{
    if (FWidget)
        if (auto* b = TWindowBridge::Of(FWidget))
            b->CallNative(message);
}

// Messages left unhandled go to the native handling through the bridge.
void TWinControl::DefaultHandler(TMessage& message) { CallNative(message); }

void TWinControl::KeyDown(int& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(int& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::WndProc(TMessage& m)
{
    if (IsMouseMessage(m.Msg)) {
        const int x = LoWordSigned(m.LParam), y = HiWordSigned(m.LParam);
        // Under capture, every mouse message goes to the capturing control. Otherwise it goes to
        // the topmost child hit.
        TControl* target = FCaptureControl;
        if (!target)
            target = ControlAtPos(x, y);
        // Hover changes are tracked only without capture: the old control gets a leave and the new
        // one an enter. With no target, the application is told the mouse is over this control.
        if (m.Msg == WM_MOUSEMOVE && !FCaptureControl && target != FMouseControl) {
            TControl* old = FMouseControl;
            FMouseControl = target;
            if (old)
                old->Perform(CM_MOUSELEAVE);
            if (target)
                target->Perform(CM_MOUSEENTER);
            else
                TApplication::NoteMouseControl(this);
        }
        if (target && target != this && target->IsGraphic()) {
            TMessage fwd = m;
            fwd.Event = nullptr;
            // Coordinates are made relative to the child: a point (50,30) over a child at (40,20)
            // becomes (10,10). Event is cleared so the child does not read the Qt event's parent
            // coordinates.
            fwd.LParam = MakeLParam(x - target->Left(), y - target->Top());
            if (target->WindowProc)
                target->WindowProc(fwd);
            m.Result = fwd.Result;
            return;
        }
        // A capture held by another windowed control swallows the message here.
        if (FCaptureControl && FCaptureControl != this)
            return;
        TControl::WndProc(m);
        return;
    }
    switch (m.Msg) {
    case CM_MOUSELEAVE:
        if (FMouseControl) {
            TControl* old = FMouseControl;
            FMouseControl = nullptr;
            old->Perform(CM_MOUSELEAVE);
        }
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        int key = static_cast<int>(m.WParam);
        // A key without a virtual-key code (a letter of a national keyboard
        // such as "ř") has nothing for the handlers: its 0 is not "handled".
        const bool coded = key != 0;
        TShiftState shift = 0;
        if (auto* ke = dynamic_cast<QKeyEvent*>(m.Event))
            shift = ShiftStateFromQt(ke->modifiers());
        // A form with key preview sees the key before its controls.
        if (TCustomForm* form = ParentForm(); coded && form && form != this && form->KeyPreview()) {
            form->PreviewKeyDown(key, shift);
            // A preview handler that sets the key to 0 consumes it before this control's handlers
            // run.
            if (key == 0)
                return;
        }
        if (coded) {
            KeyDown(key, shift);
            if (key == 0)
                return; // handled: the window does not see the key
        }
        // KeyPress gets the first character of the key's text, and a handler that sets it to null
        // suppresses it.
        if (auto* ke = dynamic_cast<QKeyEvent*>(m.Event); ke && !ke->text().isEmpty()) {
            QChar ch = ke->text().at(0);
            KeyPress(ch);
            if (ch.isNull())
                return;
        }
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        int key = static_cast<int>(m.WParam);
        // A key-up without a virtual-key code reaches no handler.
        if (key == 0)
            break;
        TShiftState shift = 0;
        if (auto* ke = dynamic_cast<QKeyEvent*>(m.Event))
            shift = ShiftStateFromQt(ke->modifiers());
        KeyUp(key, shift);
        if (key == 0)
            return;
        break;
    }
    case WM_PAINT:
        // A painter in wParam: paint into it (a child taking our image as its background).
        if (!m.Event && m.WParam) {
            auto* painter = reinterpret_cast<QPainter*>(m.WParam);
            // A Qt-drawn widget renders itself into the given painter. A TControlWidget paints
            // through PaintWindow.
            if (FWidget && !dynamic_cast<TControlWidget*>(FWidget.data()))
                FWidget->render(painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            else
                PaintWindow(*painter);
            return;
        }
        // A Qt-drawn control paints itself first; our graphic children go on top.
        if (m.Event && FWidget && !dynamic_cast<TControlWidget*>(FWidget.data())) {
            // Whether graphic children exist is checked before the widget paints; if so, they are
            // drawn over it within the event's rect.
            const bool hasGraphic = std::any_of(FControls.begin(), FControls.end(), [](TControl* c) { return c->IsGraphic(); });
            TControl::WndProc(m);
            if (hasGraphic) {
                QPainter p(FWidget);
                PaintControls(p, static_cast<QPaintEvent*>(m.Event)->rect());
            }
            return;
        }
        break;
    case WM_SETFOCUS:
        if (OnEnter)
            OnEnter(this);
        break;
    case WM_KILLFOCUS:
        if (OnExit)
            OnExit(this);
        break;
    default:
        break;
    }
    TControl::WndProc(m);
}

// ---------------------------------------------------------------- TCustomControl

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(QPainter& painter)
{
    // The canvas is bound to the painter only during Paint and is unbound on an exception as well,
    // so it never keeps the painter past this call.
    FCanvas.BindPainter(&painter);
    FCanvas.SetFont(&FFont);
    FCanvas.Brush()->SetColor(FColor);
    try {
        Paint();
    } catch (...) {
        FCanvas.Unbind();
        throw;
    }
    FCanvas.Unbind();
    // Graphic children are painted after Paint, so they lie on top.
    PaintControls(painter, PaintArea(painter));
}

void TCustomControl::Paint()
{
    // The fill uses the brush colour PaintWindow set from FColor.
    if (!FParentBackground)
        FCanvas.FillRect(ClientRect());
}

TWinControl* FindControl(QWidget* window)
{
    // The walk goes up the parents to the first tagged widget. It stops at a top-level window
    // unless the window carries "tvForm", so it does not cross into another window.
    for (QWidget* w = window; w; w = w->parentWidget()) {
        const QVariant v = w->property("tvControl");
        if (v.isValid())
            return static_cast<TWinControl*>(v.value<void*>());
        if (w->isWindow() && !w->property("tvForm").isValid())
            break;
    }
    return nullptr;
}
