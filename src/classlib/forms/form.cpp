/*
 * Implements the top-level form over Qt: CreateWidget makes a parentless outer QWidget that holds
 * the menu bar and an inner client widget, and routes the outer window's messages to
 * WindowWndProc. LayoutClient keeps the menu bar and client inside the frame insets after every
 * bounds change, move or size message. Border style, border icons and form style are mapped both
 * to Qt window flags and to platform style bits kept as window properties. Showing goes through
 * VisibleChanged, which runs OnShow before the window appears and places the window once. Close
 * and ShowModal share CloseQuery and DoClose, and ShowModal runs a nested event loop that
 * SetModalResult ends. The shortcut helpers pack a key and a shift state into one code and turn
 * that code back into text.
 */
#include "classlib/forms/form.h"

#include "classlib/controls/com_controls.h"
#include "classlib/controls/std_controls.h"
#include "classlib/forms/application.h"
#include "classlib/forms/menus.h"
#include "classlib/sysutils.h"
#include "platform/non_client.h"
#include "platform/window_info.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace {
// The platform names our controls' windows by their class-library classes.
const bool kClassNamesRegistered = [] {
    SetClassNameResolver([](HWND w) -> QString {
        // Only widgets marked with the tvControl property are looked up; any other window, or one
        // FindControl does not find, gets an empty class name.
        if (!w || !w->property("tvControl").isValid())
            return QString();
        TWinControl* c = FindControl(w);
        return c ? c->ClassName() : QString();
    });
    return true;
}();

// The platform's style bits of a border style and its icons.
std::pair<uint32_t, uint32_t> FormStyleBits(TFormBorderStyle bs, TBorderIcons icons, TFormStyle fs)
{
    // Each border style gives a base style, and the icons and form style add bits below. Example:
    // bsDialog with biSystemMenu gives WS_CAPTION|DS_MODALFRAME|WS_SYSMENU, with extended bits
    // WS_EX_WINDOWEDGE|WS_EX_DLGMODALFRAME.
    uint32_t style = 0;
    uint32_t ex = WS_EX_WINDOWEDGE;
    switch (bs) {
    case bsNone:
        style = WS_POPUP;
        break;
    case bsSingle:
        style = WS_CAPTION;
        break;
    case bsSizeable:
        style = WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        style = WS_CAPTION | DS_MODALFRAME;
        ex |= WS_EX_DLGMODALFRAME;
        break;
    case bsToolWindow:
        style = WS_CAPTION;
        ex |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        style = WS_CAPTION | WS_THICKFRAME;
        ex |= WS_EX_TOOLWINDOW;
        break;
    }
    if (bs != bsNone && (icons & biSystemMenu))
        style |= WS_SYSMENU;
    // Minimize and maximize boxes are added only for bsSingle and bsSizeable; dialog and
    // tool-window styles leave them out even when the icons ask for them.
    if ((bs == bsSingle || bs == bsSizeable) && (icons & biMinimize))
        style |= WS_MINIMIZEBOX;
    if ((bs == bsSingle || bs == bsSizeable) && (icons & biMaximize))
        style |= WS_MAXIMIZEBOX;
    if (fs == fsStayOnTop)
        ex |= WS_EX_TOPMOST;
    if (fs == fsMDIChild)
        ex |= WS_EX_MDICHILD;
    return {style, ex};
}
} // namespace

TShortCut ShortCut(int key, TShiftState shift)
{
    // The low byte holds the key code and the modifiers are ORed above it as scShift, scCtrl and
    // scAlt; any bits of the key above 0xFF are dropped.
    int sc = key & 0xFF;
    if (shift & ssShift)
        sc |= scShift;
    if (shift & ssCtrl)
        sc |= scCtrl;
    if (shift & ssAlt)
        sc |= scAlt;
    return sc;
}

QString ShortCutToText(TShortCut sc)
{
    // Zero means no shortcut and gives empty text.
    if (sc == 0)
        return QString();
    const int key = sc & 0xFF;
    QString name;
    // Letters and digits are their own virtual-key codes, so the code is printed as the character.
    // F1 to F12 are numbered from VK_F1, so VK_F5 gives VK_F5 - VK_F1 + 1 = 5, i.e. "F5".
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        name = QChar(key);
    else if (key >= VK_F1 && key <= VK_F12)
        name = QStringLiteral("F%1").arg(key - VK_F1 + 1);
    else {
        switch (key) {
        case VK_DELETE:
            name = QStringLiteral("Del");
            break;
        case VK_INSERT:
            name = QStringLiteral("Ins");
            break;
        case VK_RETURN:
            name = QStringLiteral("Enter");
            break;
        case VK_ESCAPE:
            name = QStringLiteral("Esc");
            break;
        case VK_BACK:
            name = QStringLiteral("BkSp");
            break;
        case VK_SPACE:
            name = QStringLiteral("Space");
            break;
        case VK_LEFT:
            name = QStringLiteral("Left");
            break;
        case VK_RIGHT:
            name = QStringLiteral("Right");
            break;
        case VK_UP:
            name = QStringLiteral("Up");
            break;
        case VK_DOWN:
            name = QStringLiteral("Down");
            break;
        case VK_HOME:
            name = QStringLiteral("Home");
            break;
        case VK_END:
            name = QStringLiteral("End");
            break;
        case VK_PRIOR:
            name = QStringLiteral("PgUp");
            break;
        case VK_NEXT:
            name = QStringLiteral("PgDn");
            break;
        case VK_TAB:
            name = QStringLiteral("Tab");
            break;
        default:
            // Any other key shows its numeric code, e.g. 186 gives "#186".
            name = QStringLiteral("#%1").arg(key);
            break;
        }
    }
    // Modifiers are always written in the order Shift, Ctrl, Alt: ShortCut('S', ssCtrl | ssShift)
    // reads "Shift+Ctrl+S".
    QString prefix;
    if (sc & scShift)
        prefix += QStringLiteral("Shift+");
    if (sc & scCtrl)
        prefix += QStringLiteral("Ctrl+");
    if (sc & scAlt)
        prefix += QStringLiteral("Alt+");
    return prefix + name;
}

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner)
{
    // A form starts hidden at 320x240, with its own font rather than a parent's.
    FVisible = false;
    FColor = clBtnFace;
    FParentFont = false;
    // OnChange is cleared while the default face is set, so FontChanged does not run during
    // construction; it is hooked back afterwards.
    FFont.OnChange = nullptr;
    FFont.SetName(QStringLiteral("MS Sans Serif"));
    FFont.OnChange = [this](TGraphicsObject*) { FontChanged(); };
    FWidth = 320;
    FHeight = 240;
    FShowHint = false;
    FParentShowHint = false;
    // Each form joins the global Screen's list when Screen exists; the destructor removes it.
    if (Screen)
        Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm()
{
    // The form is marked as destroying first, so Notification leaves the menu bar alone while
    // components go.
    Destroying();
    // The outer window's message procedure is reset, so messages arriving during teardown no
    // longer reach WindowWndProc.
    if (FOuter)
        if (auto* b = TWindowBridge::Of(FOuter, false))
            b->ResetProc();
    RunDestroyHandler();
    // A form destroyed while shown modally quits the nested event loop ShowModal is waiting in.
    if (FModalLoop)
        FModalLoop->quit();
    if (Screen) {
        auto& f = Screen->FForms;
        f.erase(std::remove(f.begin(), f.end(), this), f.end());
    }
    // Owned controls go before the window they live in.
    DestroyComponents();
}

void TCustomForm::RunDestroyHandler()
{
    // std::exchange clears OnDestroy before the call, so the handler runs at most once even if
    // RunDestroyHandler is reached again.
    if (TNotifyEvent handler = std::exchange(OnDestroy, nullptr))
        SafeCall([&] { handler(this); });
}

TCustomForm* TCustomForm::FormOfWidget(QWidget* widget)
{
    // Walks from the widget up through its parents to the first one carrying the tvForm property
    // set in CreateWidget, so any child widget maps to its form; null when none has it.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property("tvForm");
        if (v.isValid())
            return static_cast<TCustomForm*>(v.value<void*>());
    }
    return nullptr;
}

QWidget* TCustomForm::CreateWidget(QWidget* parent)
{
    Q_UNUSED(parent);
    (void)kClassNamesRegistered;
    // The outer window gets no parent, so a form is always a top-level window whatever parent is
    // passed.
    FOuter = new QWidget(nullptr);
    FOuter->setProperty("tvForm", QVariant::fromValue(static_cast<void*>(this)));
    // Closing must not delete the widget; WM_CLOSE is routed to Close, which decides what happens.
    FOuter->setAttribute(Qt::WA_DeleteOnClose, false);
    TWindowBridge::Of(FOuter)->SetProc([this](TMessage& m) { WindowWndProc(m); });
    SetClientLayout(FOuter, [this] { LayoutClient(); });
    // The client is a child of the outer window and takes no focus itself, so focus goes to the
    // controls on it.
    auto* client = new TControlWidget(this, FOuter);
    client->setFocusPolicy(Qt::NoFocus);
    FOuterWidget = FOuter;
    return client;
}

void TCustomForm::InitWidget()
{
    FOuter->setWindowTitle(FText);
    FOuter->setFont(FFont.ToQFont());
    ApplyWindowFlags();
    // Qt gets a width and height of at least 1; FWidth and FHeight themselves are not changed.
    FOuter->setGeometry(FLeft, FTop, std::max(1, FWidth), std::max(1, FHeight));
    FWidget->setCursor(CursorToQt(FCursor));
    ApplyFontToWidget();
    LayoutClient();
}

void TCustomForm::ApplyWindowFlags()
{
    if (!FOuter)
        return;
    // bsDialog and the tool styles replace the flags whole, so they ignore the border icons; only
    // the other styles read biSystemMenu, biMinimize and biMaximize.
    Qt::WindowFlags f = Qt::Window;
    switch (FBorderStyle) {
    case bsNone:
        f |= Qt::FramelessWindowHint;
        break;
    case bsDialog:
        f = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        f = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default:
        f |= Qt::WindowTitleHint;
        if (FBorderIcons & biSystemMenu)
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (FBorderIcons & biMinimize)
            f |= Qt::WindowMinimizeButtonHint;
        if (FBorderIcons & biMaximize)
            f |= Qt::WindowMaximizeButtonHint;
        break;
    }
    if (FFormStyle == fsStayOnTop)
        f |= Qt::WindowStaysOnTopHint;
    const auto [style, ex] = FormStyleBits(FBorderStyle, FBorderIcons, FFormStyle);
    FOuter->setProperty("tvStyle", QVariant::fromValue(style));
    FOuter->setProperty("tvExStyle", QVariant::fromValue(ex));
    // Changing window flags hides a visible Qt window, so visibility is read before the change and
    // restored after it.
    const bool wasVisible = FOuter->isVisible();
    // A frame the skin draws stays frameless whatever the border style.
    SetWindowFlagsKeepingFrame(FOuter, f);
    if (wasVisible && !FOuter->isVisible())
        FOuter->show();
}

void TCustomForm::SetCaption(const QString& text)
{
    FText = text;
    if (FOuter)
        FOuter->setWindowTitle(text);
}

int TCustomForm::MenuBarHeight() const
{
    // A hidden menu bar, or one marked tvMenuRemoved, takes no height.
    if (!FMenuBar || FMenuBar->isHidden() || FMenuBar->property("tvMenuRemoved").toBool())
        return 0;
    return FMenuBar->sizeHint().height();
}

QMargins TCustomForm::FrameInsets() const { return FOuter ? NonClientInsets(FOuter) : QMargins(); }

int TCustomForm::ClientWidth() const
{
    const QMargins m = FrameInsets();
    // The outer width less the frame insets, floored at zero. Example: width 320 with 4-pixel left
    // and right insets gives 312.
    return std::max(0, FWidth - m.left() - m.right());
}

int TCustomForm::ClientHeight() const
{
    const QMargins m = FrameInsets();
    // Also less the menu bar. Example: height 240, insets 23 top and 4 bottom and a 20-pixel bar
    // give 193.
    return std::max(0, FHeight - m.top() - m.bottom() - MenuBarHeight());
}

void TCustomForm::SetClientSize(int width, int height)
{
    const QMargins m = FrameInsets();
    // The inverse of ClientWidth and ClientHeight: the insets and menu bar are added back to give
    // the outer size, and the position is kept.
    SetBounds(FLeft, FTop, width + m.left() + m.right(), height + m.top() + m.bottom() + MenuBarHeight());
}

void TCustomForm::LayoutClient()
{
    // FLayingOut guards against re-entry, since setting geometries can send size messages that
    // call LayoutClient again.
    if (!FOuter || !FWidget || FLayingOut)
        return;
    FLayingOut = true;
    // The menu bar and the client sit inside the non-client insets (none
    // while the window manager draws the frame).
    const QMargins m = FrameInsets();
    const int mh = MenuBarHeight();
    const int width = std::max(0, FWidth - m.left() - m.right());
    if (FMenuBar && mh > 0)
        FMenuBar->setGeometry(m.left(), m.top(), width, mh);
    FWidget->setGeometry(m.left(), m.top() + mh, width, std::max(0, FHeight - m.top() - m.bottom() - mh));
    FLayingOut = false;
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    // The client is laid out again after every bounds change, so the menu bar and client follow
    // the new outer size.
    TWinControl::SetBounds(left, top, width, height);
    LayoutClient();
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    // The old menu stops notifying this form, and the new one is asked to, so Notification can
    // clear FMenu when the menu is freed.
    if (FMenu)
        FMenu->RemoveFreeNotification(this);
    FMenu = menu;
    if (menu) {
        menu->FreeNotification(this);
        menu->SetOwnerForm(this);
    }
    RebuildMenuBar();
}

void TCustomForm::RebuildMenuBar()
{
    // Handle makes sure the outer window exists before the menu bar is parented to it.
    Handle();
    if (!FMenu) {
        delete FMenuBar;
        FMenuBar = nullptr;
        LayoutClient();
        return;
    }
    if (!FMenuBar) {
        FMenuBar = new QMenuBar(FOuter);
        FMenuBar->setNativeMenuBar(false);
    }
    FMenu->FillMenuBar(FMenuBar);
    // A bar marked tvMenuRemoved is still filled but stays hidden.
    if (!FMenuBar->property("tvMenuRemoved").toBool()) // taken off the window (SetMenu 0)
        FMenuBar->show();
    LayoutClient();
    // Showing or filling the bar changes the client height, so aligned controls are realigned.
    Realign();
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TWinControl::Notification(component, operation);
    // FActiveControl may be owned elsewhere; SetActiveControl asked for this notice so the pointer
    // can be dropped.
    if (operation == TOperation::opRemove && component == FActiveControl)
        FActiveControl = nullptr;
    if (operation == TOperation::opRemove && component == FMenu) {
        FMenu = nullptr;
        // While the form itself is being destroyed the bar is not deleted here; it is a child of
        // the outer window.
        if (!IsDestroying()) {
            delete FMenuBar;
            FMenuBar = nullptr;
        }
    }
}

void TCustomForm::SetBorderStyle(TFormBorderStyle s)
{
    FBorderStyle = s;
    ApplyWindowFlags();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons)
{
    FBorderIcons = icons;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle s)
{
    FFormStyle = s;
    ApplyWindowFlags();
}

TWindowState TCustomForm::WindowState() const
{
    // Before the window exists, the state last asked for is reported.
    if (!FOuter)
        return FPendingState;
    // The platform keeps the placement (a frameless window is maximised by hand).
    if (IsIconic(FOuter))
        return wsMinimized;
    if (IsZoomed(FOuter))
        return wsMaximized;
    // A hidden window reports the state it will take when shown.
    return FOuter->isVisible() ? wsNormal : FPendingState;
}

void TCustomForm::SetWindowState(TWindowState s)
{
    // The state is always remembered; on a hidden or uncreated window VisibleChanged applies it at
    // the next show.
    FPendingState = s;
    if (!FOuter || !FOuter->isVisible())
        return;
    if (s == wsMaximized)
        FOuter->showMaximized();
    else if (s == wsMinimized)
        FOuter->showMinimized();
    else
        FOuter->showNormal();
}

void TCustomForm::PlaceOnFirstShow()
{
    // Runs once per form, even when no screen area is found.
    if (FPlaced)
        return;
    FPlaced = true;
    QRect area;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    if (area.isEmpty())
        return;
    TCustomForm* main = Application ? Application->MainForm() : nullptr;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        // Example: a 320x240 form on a 1920x1040 area at 0,0 goes to 800,400.
        SetBounds(area.x() + (area.width() - FWidth) / 2, area.y() + (area.height() - FHeight) / 2, FWidth, FHeight);
        break;
    case poMainFormCenter:
    case poOwnerFormCenter:
        // Both owner- and main-form-centred positions centre on the application's main form;
        // without a created main form, or for the main form itself, they centre on the screen.
        if (main && main != this && main->FOuter) {
            const QRect g = main->FOuter->geometry();
            SetBounds(g.x() + (g.width() - FWidth) / 2, g.y() + (g.height() - FHeight) / 2, FWidth, FHeight);
        } else {
            SetBounds(area.x() + (area.width() - FWidth) / 2, area.y() + (area.height() - FHeight) / 2, FWidth, FHeight);
        }
        break;
    default:
        break;
    }
}

void TCustomForm::DoCreate()
{
    // OnCreate runs at most once, after the window is created.
    if (FCreated)
        return;
    FCreated = true;
    Handle();
    if (OnCreate)
        OnCreate(this);
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

void TCustomForm::VisibleChanged()
{
    Handle();
    if (FVisible) {
        // FShowing stops re-entry while OnShow runs, e.g. when the handler calls Show itself.
        if (FShowing)
            return;
        FShowing = true;
        // If OnShow throws, the form stays hidden and the error goes on to the caller.
        try {
            DoShow();
        } catch (...) {
            FShowing = false;
            FVisible = false; // not shown: a later Show tries again
            throw;
        }
        FShowing = false;
        if (!FVisible)
            return; // the show handler hid the form again
        PlaceOnFirstShow();
        LayoutClient();
        // The state asked for while hidden is applied now.
        if (FPendingState == wsMaximized)
            FOuter->showMaximized();
        else if (FPendingState == wsMinimized)
            FOuter->showMinimized();
        else
            FOuter->show();
        // The styles that cannot be resized are fixed at the size they were shown at.
        if (FBorderStyle == bsSingle || FBorderStyle == bsDialog || FBorderStyle == bsToolWindow)
            FOuter->setFixedSize(FOuter->size());
        FOuter->raise();
        FOuter->activateWindow();
        // Focus is set after activation, so ActiveControl gets it in the new window.
        FocusActiveControl();
    } else {
        FOuter->hide();
        DoHide();
    }
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    FActiveControl = control;
    // Not always ours: a control owned elsewhere must tell us of its going.
    if (control)
        control->FreeNotification(this);
    // Handle gives the control's widget now; it is focused at once only on a visible form,
    // otherwise VisibleChanged focuses it at the next show.
    FActiveWidget = control ? control->Handle() : nullptr;
    if (FOuter && FOuter->isVisible())
        FocusActiveControl();
}

void TCustomForm::FocusActiveControl()
{
    // Qt gives a window that is not active yet the focus on its activation.
    if (FActiveControl && FActiveWidget && FActiveControl->Showing() && FActiveControl->Enabled())
        FActiveWidget->setFocus(Qt::OtherFocusReason);
}

void TCustomForm::Show()
{
    // SetVisible leads to VisibleChanged, which shows the window; BringToFront also raises a form
    // that was already visible.
    SetVisible(true);
    BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::BringToFront()
{
    if (FOuter && FOuter->isVisible()) {
        FOuter->raise();
        FOuter->activateWindow();
    }
}

bool TCustomForm::Active() const { return FOuter && FOuter->isActiveWindow(); }

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

void TCustomForm::Close()
{
    // A modal form is closed by setting mrCancel; ShowModal's loop then asks CloseQuery and
    // OnClose.
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    // caHide is the default action; OnClose may change it, and caNone cancels the close.
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone)
        return;
    // Closing the main form hides it and ends the application whatever action OnClose chose,
    // unless that action was caNone.
    if (Application && Application->MainForm() == this) {
        Hide();
        Application->Terminate();
    } else if (action == caHide) {
        Hide();
    } else if (action == caMinimize) {
        SetWindowState(wsMinimized);
    } else {
        // Any action other than caHide, caMinimize and caNone frees the form.
        Release();
    }
}

void TCustomForm::Release()
{
    // The form disappears at once even though its deletion waits in the event queue.
    Hide();
    // Freed once the current message is done.
    QMetaObject::invokeMethod(qApp, [this] { delete this; }, Qt::QueuedConnection);
}

void TCustomForm::SetModalResult(int r)
{
    FModalResult = r;
    // mrNone keeps the loop running; any other result quits ShowModal's nested loop.
    if (FModalLoop && r != mrNone)
        FModalLoop->quit();
}

int TCustomForm::ShowModal()
{
    // A form that is already visible or already modal cannot be shown modally; EInvalidOperation
    // is thrown.
    if (FVisible || FModal)
        throw EInvalidOperation(QStringLiteral("Viditelné okno nelze zobrazit modálně"));
    Handle();
    FModal = true;
    FModalResult = mrNone;
    // Input to the application's other windows is blocked while this form runs.
    FOuter->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    FModalLoop = &loop;
    try {
        Show();
        // The loop runs until a result is set and kept, the form is hidden, or the application
        // terminates. A result refused by CloseQuery or by caNone is reset to mrNone and the loop
        // waits again.
        while (FModalResult == mrNone && FVisible && !(Application && Application->Terminated())) {
            loop.exec();
            if (FModalResult != mrNone) {
                // Closing a modal form still asks the form.
                TCloseAction action = caHide;
                if (!CloseQuery()) {
                    FModalResult = mrNone;
                } else {
                    DoClose(action);
                    if (action == caNone)
                        FModalResult = mrNone;
                }
            }
        }
    } catch (...) {
        // On an exception from Show or a handler the modal flags are cleared before the error
        // passes on.
        FModalLoop = nullptr;
        FModal = false;
        throw;
    }
    FModalLoop = nullptr;
    // A form hidden, or ended by termination, without a result returns mrCancel.
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    Hide();
    if (FOuter)
        FOuter->setWindowModality(Qt::NonModal);
    FModal = false;
    return FModalResult;
}

bool TCustomForm::IsShortCut(int key, TShiftState shift)
{
    // OnShortCut sees the key first; the main menu gets it only when the handler left it
    // unhandled.
    bool handled = false;
    if (OnShortCut)
        OnShortCut(key, shift, handled);
    if (!handled && FMenu)
        handled = FMenu->IsShortCut(ShortCut(key, shift));
    return handled;
}

void TCustomForm::KeyDown(int& key, TShiftState shift) { TWinControl::KeyDown(key, shift); }

bool TCustomForm::DialogKey(int key, QWidget* focus)
{
    // A focused push button answers Enter itself (Qt's own do so only inside a
    // QDialog); a multi-line editor takes Enter as a line break. A focused check
    // box or radio button leaves Enter to the default button.
    if (key == VK_RETURN) {
        // A push button that is not autoDefault is clicked here; an autoDefault one is caught by
        // the check below and Enter is left to it.
        if (auto* pb = qobject_cast<QPushButton*>(focus); pb && !pb->autoDefault()) {
            pb->click();
            return true;
        }
        if (qobject_cast<QPushButton*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
            qobject_cast<QPlainTextEdit*>(focus ? focus->parentWidget() : nullptr))
            return false;
    }
    // A depth-first search over visible, enabled controls for the first button that is Default
    // when the key is Enter, or Cancel for any other key.
    std::function<TButton*(TWinControl*)> find = [&](TWinControl* parent) -> TButton* {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            if (!c->Visible() || !c->Enabled())
                continue;
            if (auto* b = dynamic_cast<TButton*>(c); b && (key == VK_RETURN ? b->Default() : b->Cancel()))
                return b;
            if (auto* wc = dynamic_cast<TWinControl*>(c))
                if (TButton* inner = find(wc))
                    return inner;
        }
        // Pages are not among a page control's children; only the shown one's
        // buttons can take the key.
        if (auto* pc = dynamic_cast<TPageControl*>(parent))
            if (TTabSheet* page = pc->ActivePage())
                return find(page);
        return nullptr;
    };
    // False means no button took the key.
    TButton* button = find(this);
    if (!button)
        return false;
    button->Click();
    return true;
}

void TCustomForm::WndProc(TMessage& message) { TWinControl::WndProc(message); }

void TCustomForm::WindowWndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_CLOSE:
        if (auto* ce = dynamic_cast<QCloseEvent*>(m.Event))
            ce->ignore(); // we decide whether the window goes
        // The Qt close event is always ignored, so the window goes only through the Hide or
        // Release that Close chooses.
        Close();
        return;
    case WM_SIZE:
    case WM_MOVE:
        // Default handling runs first; then the form records the new geometry and lays out the
        // client.
        DefWindowProc(FOuter, m);
        if (FOuter)
            WindowMoved(FOuter->geometry());
        LayoutClient();
        return;
    case WM_ACTIVATE:
        DefWindowProc(FOuter, m);
        // A nonzero WParam means activation and zero means deactivation.
        if (m.WParam && OnActivate)
            OnActivate(this);
        if (!m.WParam && OnDeactivate)
            OnDeactivate(this);
        return;
    default:
        DefWindowProc(FOuter, m);
        return;
    }
}
