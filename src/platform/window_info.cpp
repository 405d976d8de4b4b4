/*
 * Emulates Windows-style window calls on Qt widgets, where an HWND is a widget pointer: class
 * names, style bits, geometry, coordinate mapping, show state, placement, z-order, text, focus,
 * capture, redraw and input state. Style words are computed from live widget state, then replaced
 * by the "tvStyle"/"tvExStyle" properties, then overlaid by the bits SetWindowLong recorded in the
 * widget's TWindowExtra; the kLiveStyle bits always follow the widget. Top-level window rectangles
 * include the frame margins, client rectangles exclude non-client insets and scroll-area chrome,
 * and client coordinates are measured from the client's top-left. SetWindowPos brackets its
 * changes with WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED and stops if a handler deletes the
 * widget. Tick counts come from a timer started during static initialization.
 */
#include "platform/window_info.h"

#include "platform/non_client.h"
#include "platform/window_extra.h"
#include "platform/window_proc.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSlider>
#include <QStatusBar>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace {
// A function-local static, so the resolver exists on first use whatever the static initialization
// order; it stays empty until SetClassNameResolver installs one.
std::function<QString(HWND)>& ClassNameResolver()
{
    static std::function<QString(HWND)> resolver;
    return resolver;
}

// Yields an empty string when no resolver is installed or the resolver has no name for w;
// GetClassName then falls back to its built-in mapping.
QString OurClassName(HWND w)
{
    const auto& r = ClassNameResolver();
    return r ? r(w) : QString();
}

// Bits that always come from the widget itself, whatever was written.
constexpr uint32_t kLiveStyle = WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD;

// The timer is started once, inside the lambda, on the first call.
const QElapsedTimer& StartTimer()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
// The comma expression calls StartTimer during static initialization, so GetTickCount counts from
// program load rather than from its first call.
const bool kTimerStarted = (StartTimer(), true);

// Where the frame lies around the widget (window-manager decoration).
// A frameless window has no frame, whatever the platform plugin reports
// (offscreen reports a made-up one).
bool Frameless(HWND w)
{
    const Qt::WindowType type = w->windowType();
    return (w->windowFlags() & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip;
}

// Each side is the gap between frameGeometry and geometry, clamped at zero; e.g. frame left 100
// and client-geometry left 108 give a left margin of 8. Child widgets and frameless windows get
// zero margins, so callers can add them unconditionally.
QMargins FrameMargins(HWND w)
{
    if (!w->isWindow() || Frameless(w))
        return QMargins();
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return QMargins(std::max(0, g.left() - f.left()), std::max(0, g.top() - f.top()), std::max(0, f.right() - g.right()),
                    std::max(0, f.bottom() - g.bottom()));
}

// A child counts as shown unless it was hidden itself, even while an ancestor is hidden; a
// top-level must actually be visible.
bool WidgetShown(HWND w) { return w->isWindow() ? w->isVisible() : !w->isHidden(); }
} // namespace

HINSTANCE HInstance() { return kProgramInstance; }

// Passing an empty function restores the built-in class mapping.
void SetClassNameResolver(std::function<QString(HWND)> resolver) { ClassNameResolver() = std::move(resolver); }

bool IsTopLevelWindow(HWND w) { return w && w->isWindow(); }

bool IsPopupMenuWindow(HWND w) { return qobject_cast<QMenu*>(w) != nullptr; }

// An installed resolver wins; otherwise the first matching widget type picks the name.
// QAbstractButton covers push, check, radio and tool buttons, so all of them report "button". For
// example a QSpinBox reports the up-down class, and a plain QFrame falls through to its Qt class
// name, "QFrame".
QString GetClassName(HWND w)
{
    if (!w)
        return QString();
    const QString ours = OurClassName(w);
    if (!ours.isEmpty())
        return ours;
    if (qobject_cast<QMenu*>(w))
        return QStringLiteral("#32768");
    // The dialog class is reported only for a top-level QDialog; an embedded dialog falls through
    // to the later checks and usually ends with its Qt class name.
    if (w->isWindow() && qobject_cast<QDialog*>(w))
        return QStringLiteral("#32770");
    if (qobject_cast<QMdiArea*>(w))
        return QStringLiteral("MDIClient");
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w))
        return QStringLiteral("button");
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return QStringLiteral("edit");
    if (qobject_cast<QComboBox*>(w))
        return QStringLiteral("combobox");
    if (qobject_cast<QHeaderView*>(w))
        return QStringLiteral("SysHeader32");
    if (qobject_cast<QListView*>(w))
        return QStringLiteral("listbox");
    if (qobject_cast<QTreeView*>(w))
        return QStringLiteral("SysTreeView32");
    if (qobject_cast<QTableView*>(w))
        return QStringLiteral("SysListView32");
    if (qobject_cast<QScrollBar*>(w) || qobject_cast<QSizeGrip*>(w))
        return QStringLiteral("scrollbar");
    if (qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w))
        return QStringLiteral("systabcontrol32");
    if (qobject_cast<QProgressBar*>(w))
        return QStringLiteral("msctls_progress32");
    if (qobject_cast<QSlider*>(w))
        return QStringLiteral("msctls_trackbar32");
    if (qobject_cast<QAbstractSpinBox*>(w))
        return QStringLiteral("msctls_updown32");
    if (qobject_cast<QLabel*>(w))
        return QStringLiteral("static");
    if (qobject_cast<QStatusBar*>(w))
        return QStringLiteral("msctls_statusbar32");
    if (qobject_cast<QToolBar*>(w))
        return QStringLiteral("ToolbarWindow32");
    return QString::fromLatin1(w->metaObject()->className());
}

// When the extra records FramelessApplied, the flags saved in it are reported instead of the live
// ones, so style computation sees the saved decoration. Widgets without an extra use their live
// flags.
Qt::WindowFlags LogicalWindowFlags(HWND w)
{
    if (TWindowExtra* x = TWindowExtra::Of(w, false); x && x->FramelessApplied)
        return x->SavedFlags;
    return w->windowFlags();
}

// Builds the style word from widget state: the shown, disabled, minimized and maximized bits; for
// top-levels either WS_POPUP or caption, frame and box bits; for children WS_CHILD plus
// control-specific bits. A "tvStyle" property finally replaces everything except the live bits.
uint32_t ComputedStyle(HWND w)
{
    if (!w)
        return 0;
    uint32_t s = 0;
    if (WidgetShown(w))
        s |= WS_VISIBLE;
    if (w->testAttribute(Qt::WA_ForceDisabled))
        s |= WS_DISABLED;
    if (w->isWindow()) {
        const Qt::WindowFlags f = LogicalWindowFlags(w);
        // Masking keeps only the window-type part of the flags, so type comparisons ignore the
        // hint bits.
        const Qt::WindowType type = static_cast<Qt::WindowType>(int(f & Qt::WindowType_Mask));
        if (w->isMinimized())
            s |= WS_MINIMIZE;
        if (IsZoomed(w))
            s |= WS_MAXIMIZE;
        const bool popupKind = type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen;
        if (popupKind || (f & Qt::FramelessWindowHint)) {
            s |= WS_POPUP;
            if (qobject_cast<QMenu*>(w))
                s |= WS_BORDER;
        } else {
            const Qt::WindowFlags hints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
            Qt::WindowFlags h = f & hints;
            // With no hint bits and no CustomizeWindowHint, Qt's default decoration is assumed. A
            // plain Qt::Window then gets WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX and
            // WS_MAXIMIZEBOX, while a Qt::Dialog gets only caption and system menu. With
            // CustomizeWindowHint and no hints, h stays empty and no caption bits are set.
            if (!h && !(f & Qt::CustomizeWindowHint)) {
                // Qt's default decoration of the kind.
                h = Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
                if (type == Qt::Window)
                    h |= Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
            }
            if (h & Qt::WindowTitleHint)
                s |= WS_CAPTION;
            if (h & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint))
                s |= WS_SYSMENU;
            if (h & Qt::WindowMinimizeButtonHint)
                s |= WS_MINIMIZEBOX;
            if (h & Qt::WindowMaximizeButtonHint)
                s |= WS_MAXIMIZEBOX;
            // Equal minimum and maximum sizes make a window fixed, and a QMessageBox always counts
            // as fixed. Fixed windows lack WS_THICKFRAME, and fixed dialogs get DS_MODALFRAME,
            // which ComputedExStyle reads back.
            const bool fixed = w->minimumSize() == w->maximumSize() || qobject_cast<QMessageBox*>(w);
            if (!fixed)
                s |= WS_THICKFRAME;
            if (qobject_cast<QDialog*>(w) && fixed)
                s |= DS_MODALFRAME;
        }
    } else {
        s |= WS_CHILD;
        // True for every focus policy that includes tabbing: TabFocus, StrongFocus and WheelFocus.
        if (w->focusPolicy() & Qt::TabFocus)
            s |= WS_TABSTOP;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            // isVisibleTo(w) counts a bar that would show once the area itself is shown, so a
            // hidden scroll area still reports its bars.
            if (area->verticalScrollBar() && area->verticalScrollBar()->isVisibleTo(w))
                s |= WS_VSCROLL;
            if (area->horizontalScrollBar() && area->horizontalScrollBar()->isVisibleTo(w))
                s |= WS_HSCROLL;
        }
        // Only the first matching control type adds its bits. QPushButton is tested before
        // QToolButton, and both map to BS_PUSHBUTTON, with BS_FLAT for flat or auto-raise buttons.
        if (auto* pb = qobject_cast<QPushButton*>(w)) {
            s |= pb->isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            if (pb->isFlat())
                s |= BS_FLAT;
        } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
            s |= cb->isTristate() ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
        } else if (qobject_cast<QRadioButton*>(w)) {
            s |= BS_AUTORADIOBUTTON;
        } else if (auto* tb = qobject_cast<QToolButton*>(w)) {
            s |= BS_PUSHBUTTON;
            if (tb->autoRaise())
                s |= BS_FLAT;
        } else if (qobject_cast<QGroupBox*>(w)) {
            s |= BS_GROUPBOX;
        } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
            s |= sb->orientation() == Qt::Vertical ? SBS_VERT : SBS_HORZ;
        } else if (qobject_cast<QSizeGrip*>(w)) {
            s |= SBS_SIZEGRIP;
        } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
            if (le->isReadOnly())
                s |= ES_READONLY;
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            s |= ES_MULTILINE;
            if (te->isReadOnly())
                s |= ES_READONLY;
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            s |= ES_MULTILINE;
            if (pe->isReadOnly())
                s |= ES_READONLY;
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            s |= combo->isEditable() ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
        }
        // A button that shows only its icon is a picture button.
        if (auto* ab = qobject_cast<QAbstractButton*>(w); ab && !ab->icon().isNull()) {
            auto* tool = qobject_cast<QToolButton*>(w);
            if (ab->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
                s |= BS_BITMAP;
        }
    }
    // The property replaces every non-live bit. For example, live WS_CHILD|WS_VISIBLE|WS_TABSTOP
    // with "tvStyle" WS_CHILD|WS_BORDER gives WS_CHILD|WS_VISIBLE|WS_BORDER: WS_TABSTOP is dropped
    // because the property lacks it.
    const QVariant base = w->property("tvStyle");
    if (base.isValid())
        s = (s & kLiveStyle) | (static_cast<uint32_t>(base.toUInt()) & ~kLiveStyle);
    return s;
}

// Extended bits come from the window type, the stay-on-top flag, dialog modal frames, scroll-area
// and line-edit frames, and layout direction. Unlike "tvStyle", a "tvExStyle" property replaces
// the whole value, including the right-to-left bits.
uint32_t ComputedExStyle(HWND w)
{
    if (!w)
        return 0;
    uint32_t s = 0;
    if (w->isWindow()) {
        const Qt::WindowFlags f = LogicalWindowFlags(w);
        const Qt::WindowType type = static_cast<Qt::WindowType>(int(f & Qt::WindowType_Mask));
        if (type == Qt::Tool)
            s |= WS_EX_TOOLWINDOW;
        if (f & Qt::WindowStaysOnTopHint)
            s |= WS_EX_TOPMOST;
        // Reads DS_MODALFRAME through ComputedStyle, so the fixed-size rule and any "tvStyle"
        // override decide this bit too.
        if (qobject_cast<QDialog*>(w) && (ComputedStyle(w) & DS_MODALFRAME))
            s |= WS_EX_DLGMODALFRAME;
        // Every top-level window reports WS_EX_WINDOWEDGE.
        s |= WS_EX_WINDOWEDGE;
    } else {
        if (qobject_cast<QMdiSubWindow*>(w))
            s |= WS_EX_MDICHILD;
        // QAbstractScrollArea derives from QFrame, so only framed scroll areas get the client edge
        // here; other QFrames with a visible shape do not.
        if (auto* frame = qobject_cast<QFrame*>(w); frame && frame->frameShape() != QFrame::NoFrame &&
                                                    (qobject_cast<QAbstractScrollArea*>(w) != nullptr))
            s |= WS_EX_CLIENTEDGE;
        if (auto* le = qobject_cast<QLineEdit*>(w); le && le->hasFrame())
            s |= WS_EX_CLIENTEDGE;
    }
    if (w->layoutDirection() == Qt::RightToLeft)
        s |= WS_EX_LAYOUTRTL | WS_EX_RTLREADING;
    const QVariant base = w->property("tvExStyle");
    if (base.isValid())
        s = static_cast<uint32_t>(base.toUInt());
    return s;
}

// Reads never create an extra. Indices it does not handle return 0, as does a null window.
intptr_t GetWindowLong(HWND w, int index)
{
    if (!w)
        return 0;
    TWindowExtra* x = TWindowExtra::Of(w, false);
    switch (index) {
    case GWL_STYLE: {
        uint32_t s = ComputedStyle(w);
        // Bits in StyleMask take their value from StyleSet, except the live bits, which always
        // come from the computed style. For example, if SetWindowLong cleared WS_THICKFRAME, the
        // mask holds it and the set lacks it, so it stays cleared even while the widget is
        // resizable.
        if (x)
            s = (s & (~x->StyleMask | kLiveStyle)) | (x->StyleSet & x->StyleMask & ~kLiveStyle);
        return static_cast<intptr_t>(s);
    }
    case GWL_EXSTYLE: {
        uint32_t s = ComputedExStyle(w);
        // Unlike the style word, every masked extended bit is overridden, with no live exceptions.
        if (x)
            s = (s & ~x->ExStyleMask) | (x->ExStyleSet & x->ExStyleMask);
        return static_cast<intptr_t>(s);
    }
    case GWL_ID:
        // An unset "tvId" property converts to 0.
        return w->property("tvId").toLongLong();
    case GWL_HWNDPARENT:
        // Through GetParent, a top-level reports its owner's top-level window and a child reports
        // its parent widget.
        return reinterpret_cast<intptr_t>(GetParent(w));
    case GWL_HINSTANCE: {
        HWND top = w->window();
        // The program instance is reported when either w or its top-level has a resolved class
        // name, or the top-level is a QDialog; every other window reports the system instance.
        if (!OurClassName(top).isEmpty() || !OurClassName(w).isEmpty() || qobject_cast<QDialog*>(top))
            return kProgramInstance;
        return kSystemInstance;
    }
    case GWL_USERDATA:
        return x ? x->UserData : 0;
    default:
        return 0;
    }
}

// Returns the previous value as GetWindowLong reports it, or 0 for an unhandled index or null
// window. The extra is dereferenced unchecked in the handled cases, so this form of Of is relied
// on to return one.
intptr_t SetWindowLong(HWND w, int index, intptr_t value)
{
    if (!w)
        return 0;
    // The old value is read before any change, so the comparison below sees the same combined
    // value callers get from GetWindowLong.
    const intptr_t old = GetWindowLong(w, index);
    TWindowExtra* x = TWindowExtra::Of(w);
    switch (index) {
    case GWL_STYLE: {
        const uint32_t oldStyle = static_cast<uint32_t>(old);
        const uint32_t newStyle = static_cast<uint32_t>(value);
        const uint32_t changed = oldStyle ^ newStyle;
        if (!changed)
            return old;
        // Changed non-live bits join the mask for good, and StyleSet takes their new values. Live
        // bits are never recorded; they are applied to the widget below instead, as enabled state
        // and visibility.
        x->StyleMask |= changed & ~kLiveStyle;
        x->StyleSet = (x->StyleSet & ~changed) | (newStyle & changed);
        if (changed & WS_DISABLED)
            w->setEnabled(!(newStyle & WS_DISABLED));
        if (w->isWindow() && (changed & WS_CAPTION)) {
            // WS_CAPTION may span more than one bit; clearing any of them counts as removing the
            // caption.
            x->CaptionRemoved = (newStyle & WS_CAPTION) != WS_CAPTION;
            UpdateFrame(w);
        }
        // Skipped when IsFrameRemoved reports the frame removed, so the size limits are left alone
        // then.
        if (w->isWindow() && (changed & WS_THICKFRAME) && !IsFrameRemoved(w)) {
            // The window manager's frame follows: no thick frame, no resizing.
            if (newStyle & WS_THICKFRAME) {
                w->setMinimumSize(0, 0);
                w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            } else {
                // Pinning the current size makes ComputedStyle see min equal to max, so the
                // computed style agrees and drops WS_THICKFRAME as well.
                w->setFixedSize(w->size());
            }
        }
        if (changed & WS_VISIBLE)
            w->setVisible(newStyle & WS_VISIBLE);
        // Sent after every change has been applied, with wParam naming the style index and lParam
        // 0.
        SendMessage(w, WM_STYLECHANGED, static_cast<WPARAM>(static_cast<intptr_t>(GWL_STYLE)), 0);
        return old;
    }
    case GWL_EXSTYLE: {
        const uint32_t changed = static_cast<uint32_t>(old) ^ static_cast<uint32_t>(value);
        if (!changed)
            return old;
        // All changed extended bits are recorded, but only WS_EX_LAYOUTRTL is acted on.
        x->ExStyleMask |= changed;
        x->ExStyleSet = (x->ExStyleSet & ~changed) | (static_cast<uint32_t>(value) & changed);
        if (changed & WS_EX_LAYOUTRTL)
            w->setLayoutDirection((value & WS_EX_LAYOUTRTL) ? Qt::RightToLeft : Qt::LeftToRight);
        SendMessage(w, WM_STYLECHANGED, static_cast<WPARAM>(static_cast<intptr_t>(GWL_EXSTYLE)), 0);
        return old;
    }
    case GWL_ID:
        // Stored as a qlonglong property, which GWL_ID reads back.
        w->setProperty("tvId", QVariant::fromValue<qlonglong>(value));
        return old;
    case GWL_USERDATA:
        x->UserData = value;
        return old;
    default:
        return 0;
    }
}

// The result is in widget coordinates. A top-level loses its NonClientInsets, with negative sizes
// clamped to zero; e.g. 300x200 with insets 8,30,8,8 gives (8,30) 284x162. For a scroll-area child
// the viewport geometry is the client; for a top-level one it is the intersection of both.
QRect ClientRectOf(HWND w)
{
    if (!w)
        return QRect();
    QRect r = w->rect();
    if (w->isWindow()) {
        r = r.marginsRemoved(NonClientInsets(w));
        if (r.width() < 0)
            r.setWidth(0);
        if (r.height() < 0)
            r.setHeight(0);
    }
    // A scroll area's bars and frame lie outside its client, as the platform's do.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && area->viewport())
        r = w->isWindow() ? r.intersected(area->viewport()->geometry()) : area->viewport()->geometry();
    return r;
}

// The rectangle is in screen coordinates; a top-level's includes its frame margins, and a child's
// is its full size mapped to global.
bool GetWindowRect(HWND w, TRect& rect)
{
    if (!w)
        return false;
    if (w->isWindow()) {
        rect = TRect::From(w->geometry().marginsAdded(FrameMargins(w)));
    } else {
        rect = TRect::From(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    }
    return true;
}

// The origin is always 0,0; only the client size is reported.
bool GetClientRect(HWND w, TRect& rect)
{
    if (!w)
        return false;
    const QRect c = ClientRectOf(w);
    rect = TRect(0, 0, c.width(), c.height());
    return true;
}

// Client coordinates start at the client's top-left. For example, with the widget at global
// (100,100) and the client at (8,30), screen point (120,140) maps to local (20,40) and then to
// client (12,10).
TPoint ScreenToClient(HWND w, TPoint p)
{
    if (!w)
        return p;
    const QPoint local = w->mapFromGlobal(p.ToQPoint()) - ClientRectOf(w).topLeft();
    return TPoint::From(local);
}

// The inverse of ScreenToClient: the client offset is added back before mapping to global.
TPoint ClientToScreen(HWND w, TPoint p)
{
    if (!w)
        return p;
    return TPoint::From(w->mapToGlobal(p.ToQPoint() + ClientRectOf(w).topLeft()));
}

bool ScreenToClient(HWND w, TPoint* p)
{
    if (!w || !p)
        return false;
    *p = ScreenToClient(w, *p);
    return true;
}

bool ClientToScreen(HWND w, TPoint* p)
{
    if (!w || !p)
        return false;
    *p = ClientToScreen(w, *p);
    return true;
}

// A null source or target stands for screen coordinates, so either side may be omitted.
TPoint MapWindowPoint(HWND from, HWND to, TPoint p)
{
    const TPoint screen = from ? ClientToScreen(from, p) : p;
    return to ? ScreenToClient(to, screen) : screen;
}

// Returns whether the window was shown before, judged as WidgetShown does. Restore and maximize go
// through WM_SYSCOMMAND, so the window procedure performs them. Minimizing a child does nothing.
// SW_SHOWNA and SW_SHOWNOACTIVATE show without activating, then put back the previous attribute.
// Any other command just shows the widget.
bool ShowWindow(HWND w, int command)
{
    if (!w)
        return false;
    const bool was = WidgetShown(w);
    switch (command) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (w->isWindow())
            SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
        // The restore message may already have shown the window, so it is shown only if it is
        // still hidden.
        if (!WidgetShown(w))
            w->show();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (w->isWindow())
            w->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        if (w->isWindow()) {
            if (!w->isVisible())
                w->show();
            SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        }
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA: {
        const bool saved = w->testAttribute(Qt::WA_ShowWithoutActivating);
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, saved);
        break;
    }
    default:
        w->show();
        break;
    }
    return was;
}

bool IsWindowVisible(HWND w) { return w && w->isVisible(); }
bool IsWindowEnabled(HWND w) { return w && w->isEnabled(); }

// Returns true when the window was disabled before the call.
bool EnableWindow(HWND w, bool enable)
{
    if (!w)
        return false;
    const bool wasDisabled = !w->isEnabled();
    w->setEnabled(enable);
    return wasDisabled;
}

bool IsIconic(HWND w) { return w && w->isWindow() && w->isMinimized(); }

// A ZoomedByHand extra counts as zoomed even when Qt does not report the window as maximized.
bool IsZoomed(HWND w)
{
    if (!w || !w->isWindow())
        return false;
    if (TWindowExtra* x = TWindowExtra::Of(w, false); x && x->ZoomedByHand)
        return true;
    return w->isMaximized();
}

// Every window is reported as Unicode.
bool IsWindowUnicode(HWND) { return true; }

// The walk stops at the first top-level widget, so a top-level window parented under parent is
// never its child. For example, with C inside B inside P, the step at B finds P and returns true.
bool IsChild(HWND parent, HWND w)
{
    if (!parent || !w || w == parent)
        return false;
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (p->parentWidget() == parent)
            return true;
    return false;
}

// Only compares pointers against the live widget list, so a pointer to a deleted widget yields
// false without being dereferenced; the check scans the whole list.
bool IsWindow(HWND w) { return w && QApplication::allWidgets().contains(w); }

// The normal rectangle is the extra's NormalGeometry when zoomed by hand, Qt's normal geometry
// while maximized or minimized, and otherwise the current geometry. A top-level's includes frame
// margins; a child's stays in parent coordinates.
bool GetWindowPlacement(HWND w, WINDOWPLACEMENT& pl)
{
    if (!w)
        return false;
    pl = WINDOWPLACEMENT();
    if (IsIconic(w))
        pl.showCmd = SW_SHOWMINIMIZED;
    else if (IsZoomed(w))
        pl.showCmd = SW_SHOWMAXIMIZED;
    else
        pl.showCmd = SW_SHOWNORMAL;
    QRect normal;
    TWindowExtra* x = TWindowExtra::Of(w, false);
    if (x && x->ZoomedByHand)
        normal = x->NormalGeometry;
    else if (w->isWindow() && (w->isMaximized() || w->isMinimized()) && w->normalGeometry().isValid())
        normal = w->normalGeometry();
    else
        normal = w->geometry();
    if (!w->isWindow()) {
        pl.rcNormalPosition = TRect::From(normal);
        return true;
    }
    pl.rcNormalPosition = TRect::From(normal.marginsAdded(FrameMargins(w)));
    return true;
}

// While Qt holds the window maximized or minimized, the state is cleared, the geometry set and the
// state put back, so the new normal rectangle is what gets recorded. A hand-zoomed window only has
// its saved rectangle replaced. The show command is applied last.
bool SetWindowPlacement(HWND w, const WINDOWPLACEMENT& pl)
{
    if (!w)
        return false;
    const QRect frame = pl.rcNormalPosition.ToQRect();
    QRect normal = w->isWindow() ? frame.marginsRemoved(FrameMargins(w)) : frame;
    if (TWindowExtra* x = TWindowExtra::Of(w, false); x && x->ZoomedByHand) {
        x->NormalGeometry = normal;
    } else if (w->isWindow() && (w->isMaximized() || w->isMinimized())) {
        const Qt::WindowStates st = w->windowState();
        w->setWindowState(Qt::WindowNoState);
        w->setGeometry(normal);
        w->setWindowState(st);
    } else {
        w->setGeometry(normal);
    }
    ShowWindow(w, pl.showCmd);
    return true;
}

// A sentinel pointer compared only by identity; it never points at a widget.
HWND HwndBottom()
{
    static QWidget* const marker = reinterpret_cast<QWidget*>(static_cast<uintptr_t>(1));
    return marker;
}

// A sentinel with every bit set, likewise compared only by identity.
HWND HwndTopmost()
{
    static QWidget* const marker = reinterpret_cast<QWidget*>(static_cast<uintptr_t>(uintptr_t(0) - 1));
    return marker;
}

// Positions and sizes are in frame coordinates: screen for top-levels, parent for children.
// Changes are applied in order: size, move, z-order, messages for hidden windows, frame
// recalculation, show or hide, activation. Returns false when a sent message deletes the widget.
bool SetWindowPos(HWND w, HWND insertAfter, int x, int y, int cx, int cy, unsigned flags)
{
    if (!w)
        return false;
    const QPointer<QWidget> guard(w);
    const bool top = w->isWindow();
    const QMargins fm = FrameMargins(w);
    const QRect frame = w->geometry().marginsAdded(fm);
    WINDOWPOS pos;
    pos.hwnd = w;
    pos.hwndInsertAfter = insertAfter;
    pos.x = (flags & SWP_NOMOVE) ? frame.x() : x;
    pos.y = (flags & SWP_NOMOVE) ? frame.y() : y;
    pos.cx = (flags & SWP_NOSIZE) ? frame.width() : std::max(0, cx);
    pos.cy = (flags & SWP_NOSIZE) ? frame.height() : std::max(0, cy);
    pos.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessage(w, WM_WINDOWPOSCHANGING, 0, LParamOf(&pos));
    if (!guard)
        return false;
    // The WM_WINDOWPOSCHANGING handler may have edited pos, so its flags and rectangle are used
    // from here on.
    flags = pos.flags;
    const QRect oldGeometry = w->geometry();
    // The frame size minus the margins gives the client size; e.g. cx 316 with 8-pixel side
    // margins gives width 300.
    const QSize newSize(std::max(0, pos.cx - fm.left() - fm.right()), std::max(0, pos.cy - fm.top() - fm.bottom()));
    if (!(flags & SWP_NOSIZE) && newSize != w->size()) {
        // For a fixed-size widget, resize would be clamped to the old size, so both bounds are
        // moved to the new size instead.
        if (w->minimumSize() == w->maximumSize())
            w->setFixedSize(newSize);
        else
            w->resize(newSize);
    }
    if (!(flags & SWP_NOMOVE) && QPoint(pos.x, pos.y) != frame.topLeft())
        w->move(QPoint(pos.x + fm.left(), pos.y + fm.top()) - (w->geometry().topLeft() - w->pos()));
    if (!(flags & SWP_NOZORDER)) {
        // Topmost is treated like HWND_TOP, as a raise; stacking under another window happens only
        // when both share a parent.
        if (insertAfter == HWND_TOP || insertAfter == HwndTopmost())
            w->raise();
        else if (insertAfter == HwndBottom())
            w->lower();
        else if (insertAfter != w && insertAfter->parentWidget() == w->parentWidget())
            w->stackUnder(insertAfter);
    }
    const bool changed = w->geometry() != oldGeometry;
    // Qt delays resize and move events for hidden widgets until they are shown, so the messages
    // are sent here directly.
    if (changed && !w->isVisible()) {
        // Hidden windows get their size and move messages now, as shown ones do.
        const QRect c = ClientRectOf(w);
        SendMessage(w, WM_SIZE, SIZE_RESTORED, MakeLParam(c.width(), c.height()));
        if (guard)
            SendMessage(w, WM_MOVE, 0, MakeLParam(w->x(), w->y()));
        if (!guard)
            return false;
    }
    // The non-client area is recomputed before the frame is invalidated, so the redraw uses the
    // new insets.
    if (flags & SWP_FRAMECHANGED) {
        RecalcNonClient(w);
        if (!(flags & SWP_NOREDRAW))
            RedrawWindow(w, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(w, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    } else if (flags & SWP_HIDEWINDOW) {
        w->hide();
    }
    // Only visible top-levels are activated, and only without SWP_NOACTIVATE.
    if (top && !(flags & SWP_NOACTIVATE) && w->isVisible())
        w->activateWindow();
    if (!guard)
        return false;
    pos.flags = flags;
    // The same WINDOWPOS is sent, carrying the flags that were acted on.
    SendMessage(w, WM_WINDOWPOSCHANGED, 0, LParamOf(&pos));
    return true;
}

// The width and height include the frame for top-levels, as in SetWindowPos; the z-order is left
// unchanged and no activation happens.
bool MoveWindow(HWND w, int x, int y, int width, int height, bool repaint)
{
    return SetWindowPos(w, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : unsigned(SWP_NOREDRAW)));
}

// For a top-level, its owner's top-level window; for a child, its direct parent widget.
HWND GetParent(HWND w)
{
    if (!w)
        return nullptr;
    QWidget* p = w->parentWidget();
    if (!p)
        return nullptr;
    return w->isWindow() ? p->window() : p;
}

// Qt keeps children() in stacking order, with raised widgets last, so reversing it lists the
// topmost child first. Top-level widgets parented here are left out.
std::vector<HWND> ChildWindows(HWND parent)
{
    std::vector<HWND> out;
    if (!parent)
        return out;
    const QObjectList& kids = parent->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (auto* cw = qobject_cast<QWidget*>(*it); cw && !cw->isWindow())
            out.push_back(cw);
    return out;
}

namespace {
// Children use their parent's stacking list; top-levels use QApplication's top-level widget list
// in its own order.
std::vector<HWND> Siblings(HWND w)
{
    if (QWidget* p = w->isWindow() ? nullptr : w->parentWidget())
        return ChildWindows(p);
    std::vector<HWND> tops;
    for (QWidget* t : QApplication::topLevelWidgets())
        tops.push_back(t);
    return tops;
}
} // namespace

// Next and previous go by index in the sibling list, and GW_HWNDNEXT steps toward the end of it. A
// window missing from its own sibling list yields null.
HWND GetWindow(HWND w, unsigned relation)
{
    if (!w)
        return nullptr;
    switch (relation) {
    case GW_CHILD: {
        const std::vector<HWND> kids = ChildWindows(w);
        return kids.empty() ? nullptr : kids.front();
    }
    case GW_OWNER:
        // Only top-level windows have an owner: the top-level window of their parent widget.
        return w->isWindow() && w->parentWidget() ? w->parentWidget()->window() : nullptr;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        const std::vector<HWND> sib = Siblings(w);
        if (sib.empty())
            return nullptr;
        if (relation == GW_HWNDFIRST)
            return sib.front();
        if (relation == GW_HWNDLAST)
            return sib.back();
        const auto it = std::find(sib.begin(), sib.end(), w);
        if (it == sib.end())
            return nullptr;
        if (relation == GW_HWNDNEXT)
            return it + 1 == sib.end() ? nullptr : *(it + 1);
        return it == sib.begin() ? nullptr : *(it - 1);
    }
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND w) { return w ? GetWindow(w, GW_CHILD) : nullptr; }

// Visits descendants depth-first, each before its own children. A false result from f stops the
// walk and returns false. A child deleted by f is not descended into, and each level iterates over
// a copied child list.
bool EnumChildWindows(HWND parent, const std::function<bool(HWND)>& f)
{
    if (!parent || !f)
        return false;
    std::function<bool(HWND)> walk = [&](HWND p) {
        for (HWND c : ChildWindows(p)) {
            const QPointer<QWidget> guard(c);
            if (!f(c))
                return false;
            if (guard && !walk(c))
                return false;
        }
        return true;
    };
    return walk(parent);
}

HWND GetDesktopWindow() { return nullptr; }
HWND GetActiveWindow() { return QApplication::activeWindow(); }
HWND GetForegroundWindow() { return QApplication::activeWindow(); }

// Returns true even when the platform refuses the activation.
bool SetForegroundWindow(HWND w)
{
    if (!w)
        return false;
    QWidget* top = w->window();
    top->raise();
    top->activateWindow();
    return true;
}

HWND GetFocus() { return QApplication::focusWidget(); }

// A null w leaves focus where it is and just returns the current focus widget.
HWND SetFocus(HWND w)
{
    HWND old = QApplication::focusWidget();
    if (w)
        w->setFocus(Qt::OtherFocusReason);
    return old;
}

HWND GetCapture() { return QWidget::mouseGrabber(); }

// Like SetFocus, a null w changes nothing and only returns the current grabber.
HWND SetCapture(HWND w)
{
    HWND old = QWidget::mouseGrabber();
    if (w)
        w->grabMouse();
    return old;
}

// Returns false when no widget holds the mouse.
bool ReleaseCapture()
{
    if (QWidget* g = QWidget::mouseGrabber()) {
        g->releaseMouse();
        return true;
    }
    return false;
}

HWND WindowFromPoint(TPoint p) { return QApplication::widgetAt(p.ToQPoint()); }

// Top-levels report their title, and known controls their visible text: plain text for text edits,
// current text for combo boxes. Any other child reports its window title.
QString GetWindowText(HWND w)
{
    if (!w)
        return QString();
    if (w->isWindow())
        return w->windowTitle();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    return w->windowTitle();
}

// The length counts UTF-16 code units of the text GetWindowText returns.
int GetWindowTextLength(HWND w) { return static_cast<int>(GetWindowText(w).size()); }

// A non-editable combo box falls through to the last branch, where only its window title is set.
bool SetWindowText(HWND w, const QString& text)
{
    if (!w)
        return false;
    if (w->isWindow())
        w->setWindowTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
        c->setEditText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else
        w->setWindowTitle(text);
    return true;
}

// Does nothing but return true unless asked to invalidate, redraw the frame or paint internally. A
// given rect is in client coordinates and is shifted into widget coordinates; e.g. with the client
// at (8,30), rect (0,0,10,10) becomes (8,30,10,10). The invalidation event is sent synchronously
// before the paint is requested.
bool RedrawWindow(HWND w, const TRect* rect, unsigned flags)
{
    if (!w)
        return false;
    if (!(flags & (RDW_INVALIDATE | RDW_FRAME | RDW_INTERNALPAINT)))
        return true;
    QRegion region;
    const QRect client = ClientRectOf(w);
    if (rect)
        region = QRegion(rect->ToQRect().translated(client.topLeft()));
    else if (flags & RDW_INVALIDATE)
        region = QRegion(client);
    if (flags & RDW_FRAME)
        region += QRegion(w->rect()) - QRegion(client);
    // An empty region without RDW_FRAME, for example RDW_INTERNALPAINT alone, falls back to the
    // whole widget.
    if (region.isEmpty() && (flags & RDW_FRAME) == 0)
        region = QRegion(w->rect());
    TWindowInvalidatedEvent told(region);
    QCoreApplication::sendEvent(w, &told);
    if (flags & RDW_UPDATENOW)
        w->repaint(region);
    else
        w->update(region);
    // Each descendant is invalidated whole, whatever rect was given.
    if ((flags & RDW_ALLCHILDREN) && (flags & RDW_INVALIDATE)) {
        EnumChildWindows(w, [flags](HWND c) {
            TWindowInvalidatedEvent childTold{QRegion(c->rect())};
            QCoreApplication::sendEvent(c, &childTold);
            if (flags & RDW_UPDATENOW)
                c->repaint();
            else
                c->update();
            return true;
        });
    }
    return true;
}

// The erase argument is ignored; this always invalidates without erasing.
bool InvalidateRect(HWND w, const TRect* rect, bool) { return RedrawWindow(w, rect, RDW_INVALIDATE); }

QEvent::Type TWindowInvalidatedEvent::EventType()
{
    // Registered once on first use, so every call returns the same type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool UpdateWindow(HWND w)
{
    if (!w)
        return false;
    // Repaints the whole widget at once instead of only its pending areas.
    w->repaint();
    return true;
}

unsigned GetDoubleClickTime()
{
    const int ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Falls back to 500 ms when the style hint is not positive.
    return ms > 0 ? static_cast<unsigned>(ms) : 500u;
}

bool GetCursorPos(TPoint& p)
{
    p = TPoint::From(QCursor::pos());
    return true;
}

TPoint GetCursorPos() { return TPoint::From(QCursor::pos()); }

// Only the high "down" bit is reported, never a toggle bit, and unlisted keys read as up.
// Modifiers are queried live, while mouse buttons come from Qt's last known state.
short GetKeyState(int vk)
{
    constexpr short down = static_cast<short>(0x8000);
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    switch (vk) {
    case VK_SHIFT:
        return (mods & Qt::ShiftModifier) ? down : 0;
    case VK_CONTROL:
        return (mods & Qt::ControlModifier) ? down : 0;
    case VK_MENU:
        return (mods & Qt::AltModifier) ? down : 0;
    case VK_LBUTTON:
        return (buttons & Qt::LeftButton) ? down : 0;
    case VK_RBUTTON:
        return (buttons & Qt::RightButton) ? down : 0;
    case VK_MBUTTON:
        return (buttons & Qt::MiddleButton) ? down : 0;
    default:
        return 0;
    }
}

// Reports the same state as GetKeyState, with no separate async tracking.
short GetAsyncKeyState(int vk) { return GetKeyState(vk); }

unsigned GetTickCount()
{
    (void)kTimerStarted;
    // Milliseconds since program load, truncated to unsigned, so the count wraps.
    return static_cast<unsigned>(StartTimer().elapsed());
}
