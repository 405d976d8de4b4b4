/*
 * Drives the form and control classes through real Qt widgets and synthetic input. It covers mouse
 * routing to windowless graphic children, mouse capture, window regions, aligned layout,
 * replaceable window procedures, menu shortcuts, key translation, disabled painting, font
 * inheritance, modal forms with their default and cancel buttons, error reporting from handlers,
 * label relayout, double buffering, list boxes, and screen mapping below a menu bar. Most tests
 * start from MakeShownForm. They assign lambdas to the On... handlers, record what fires, and
 * compare the record with an expected sequence.
 */
#include "classlib/controls/com_controls.h"
#include "classlib/controls/ext_controls.h"
#include "classlib/controls/image.h"
#include "classlib/controls/std_controls.h"
#include "classlib/forms/application.h"
#include "classlib/forms/dialogs.h"
#include "classlib/forms/form.h"
#include "classlib/forms/menus.h"
#include "classlib/forms/message_box.h"
#include "classlib/sysutils.h"
#include "test_support.h"

#include <QFontDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTest>
#include <algorithm>
#include <functional>
#include <QTimer>
#include <gtest/gtest.h>
#include <new>

namespace {
struct Form : TForm {
    // Fixed bounds give every test a known form size to lay controls out in.
    explicit Form(TComponent* owner) : TForm(owner) { SetBounds(50, 50, 400, 300); }
};

// Collects lines of the form "who down x,y" in the order the handlers run. A test can then check
// both which control got each event and the coordinates it was given.
struct Recorder {
    std::vector<std::string> Events;
    TMouseEvent Down(const char* who)
    {
        // The handler captures this, so the Recorder must outlive every event delivered to the
        // controls it was assigned to.
        return [this, who](TComponent*, TMouseButton, TShiftState, int x, int y) {
            Events.push_back(std::string(who) + " down " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    TMouseMoveEvent Move(const char* who)
    {
        return [this, who](TComponent*, TShiftState, int x, int y) {
            Events.push_back(std::string(who) + " move " + std::to_string(x) + "," + std::to_string(y));
        };
    }
};

// DoCreate runs before Show. The function then waits until the window is active, so key and mouse
// input sent later reaches it.
std::unique_ptr<Form> MakeShownForm()
{
    auto f = std::make_unique<Form>(nullptr);
    f->DoCreate();
    f->Show();
    TestSupport::WaitActive(f->Window());
    return f;
}
} // namespace

TEST(Controls, MouseReachesTheTopmostGraphicChildInItsOwnCoordinates)
{
    auto form = MakeShownForm();
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 300, 200);
    auto* a = new TShape(form.get());
    a->SetParent(panel);
    a->SetBounds(20, 20, 100, 50);
    auto* b = new TShape(form.get());
    b->SetParent(panel);
    b->SetBounds(60, 40, 100, 50);
    Recorder rec;
    a->OnMouseDown = rec.Down("a");
    b->OnMouseDown = rec.Down("b");
    panel->OnMouseDown = rec.Down("panel");

    // a spans 20..120 by 20..70 and b spans 60..160 by 40..90. At (70,45) both contain the point,
    // and b, added later, is on top. b gets (70-60, 45-40) = (10,5).
    QTest::mousePress(panel->Handle(), Qt::LeftButton, {}, QPoint(70, 45)); // both overlap here
    QTest::mouseRelease(panel->Handle(), Qt::LeftButton, {}, QPoint(70, 45));
    QTest::mousePress(panel->Handle(), Qt::LeftButton, {}, QPoint(25, 25)); // only a
    QTest::mouseRelease(panel->Handle(), Qt::LeftButton, {}, QPoint(25, 25));
    QTest::mousePress(panel->Handle(), Qt::LeftButton, {}, QPoint(250, 150)); // nothing: the panel
    QTest::mouseRelease(panel->Handle(), Qt::LeftButton, {}, QPoint(250, 150));
    // After a is raised, the same click goes to a in its own coordinates: (70-20, 45-20) =
    // (50,25).
    a->BringToFront();
    QTest::mousePress(panel->Handle(), Qt::LeftButton, {}, QPoint(70, 45));
    QTest::mouseRelease(panel->Handle(), Qt::LeftButton, {}, QPoint(70, 45));
    EXPECT_EQ(rec.Events, (std::vector<std::string>{"b down 10,5", "a down 5,5", "panel down 250,150", "a down 50,25"}));

    // Restacking many at once gives what raising each in turn gives; a
    // control sent to the back lets the others take the mouse.
    auto* c = new TShape(form.get());
    c->SetParent(panel);
    c->SetBounds(50, 30, 100, 50);
    c->OnMouseDown = rec.Down("c");
    auto* foreign = new TShape(form.get()); // on another parent: left where it is
    // foreign has another parent, so the call ignores it. The expected order b, c, a shows that
    // the repeated b changes nothing further.
    panel->BringControlsToFront({b, c, foreign, a, b});
    EXPECT_EQ(foreign->Parent(), nullptr);
    ASSERT_EQ(panel->ControlCount(), 3);
    EXPECT_EQ(panel->Controls(0), b);
    EXPECT_EQ(panel->Controls(1), c);
    EXPECT_EQ(panel->Controls(2), a);
    // a goes to the bottom and c to the top. The click at (70,45) therefore reaches c at (20,15).
    // After c is sent back, it reaches b at (10,5).
    a->SendToBack();
    c->BringToFront();
    rec.Events.clear();
    QTest::mousePress(panel->Handle(), Qt::LeftButton, {}, QPoint(70, 45));
    QTest::mouseRelease(panel->Handle(), Qt::LeftButton, {}, QPoint(70, 45));
    c->SendToBack();
    QTest::mousePress(panel->Handle(), Qt::LeftButton, {}, QPoint(70, 45));
    QTest::mouseRelease(panel->Handle(), Qt::LeftButton, {}, QPoint(70, 45));
    EXPECT_EQ(rec.Events, (std::vector<std::string>{"c down 20,15", "b down 10,5"}));
}

// What others hold of a component goes with it, whoever owns it: a popup
// menu, the control a label stands for, the form's active control and menu.
TEST(Controls, FreeingAComponentClearsEveryReferenceToIt)
{
    auto form = MakeShownForm();
    // edit and other are owned by elsewhere, not the form. Their references are still cleared,
    // which shows the clearing does not depend on ownership.
    TComponent elsewhere(nullptr); // owns what the form does not
    auto* menu = new TPopupMenu(form.get());
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    auto* other = new TLabel(&elsewhere);
    other->SetParent(form.get());
    label->SetPopupMenu(menu);
    other->SetPopupMenu(menu);
    auto* edit = new TEdit(&elsewhere);
    edit->SetParent(form.get());
    label->SetFocusControl(edit);
    form->SetActiveControl(edit);

    // The label's focus control and the form's active control both pointed at edit, and both read
    // null afterwards.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
    EXPECT_EQ(form->ActiveControl(), nullptr);

    menu->SetPopupComponent(other);
    other->SetPopupMenu(nullptr); // no longer its menu, but still the menu's popup component
    delete other;
    EXPECT_EQ(menu->PopupComponent(), nullptr);
    menu->SetPopupComponent(label);
    delete menu;
    EXPECT_EQ(label->PopupMenu(), nullptr);

    auto* mainMenu = new TMainMenu(&elsewhere);
    form->SetMenu(mainMenu);
    ASSERT_NE(form->MenuBar(), nullptr);
    // Freeing the main menu clears both the form's menu reference and the menu bar built from it.
    delete mainMenu;
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(form->MenuBar(), nullptr);
}

TEST(Controls, PressedGraphicControlKeepsTheMouseUntilRelease)
{
    auto form = MakeShownForm();
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 300, 200);
    auto* a = new TShape(form.get());
    a->SetParent(panel);
    a->SetBounds(20, 20, 50, 50);
    Recorder rec;
    a->OnMouseMove = rec.Move("a");
    panel->OnMouseMove = rec.Move("panel");
    int clicks = 0;
    a->OnClick = [&](TComponent*) { ++clicks; };
    QWidget* w = panel->Handle();
    using namespace TestSupport;
    // The press falls inside the shape, which spans 20..70. The shape holds the mouse, so the move
    // to (200,150) is reported to it in its own coordinates, (180,130).
    MousePress(w, QPoint(30, 30));
    MouseMove(w, QPoint(200, 150), Qt::LeftButton); // outside the shape, still its move
    MouseRelease(w, QPoint(200, 150));
    EXPECT_EQ(clicks, 0); // released outside: no click
    // After the release the capture has ended, and a plain move goes to the control under the
    // pointer.
    MouseMove(w, QPoint(210, 150)); // capture gone: the panel's move
    ASSERT_GE(rec.Events.size(), 2u);
    EXPECT_EQ(rec.Events.front(), "a move 180,130");
    EXPECT_EQ(rec.Events.back(), "panel move 210,150");
    // A full press and release inside the shape is a click.
    MouseClick(w, QPoint(30, 30));
    EXPECT_EQ(clicks, 1);
}

TEST(Controls, WindowRegionShapesTheWindowAndItsMouse)
{
    auto form = MakeShownForm();
    auto* back = new TPanel(form.get());
    back->SetParent(form.get());
    back->SetBounds(0, 0, 200, 200);
    auto* mask = new TPanel(form.get());
    mask->SetParent(back);
    mask->SetBounds(0, 0, 200, 200);
    TRegion rgn = CreateRectRgn(0, 0, 200, 200);
    // XOR of the full square with the ellipse leaves the square with an elliptical hole in its
    // middle.
    CombineRgn(rgn, rgn, CreateEllipticRgn(50, 50, 150, 150), RGN_XOR);
    mask->SetWindowRgn(rgn);
    ASSERT_TRUE(mask->WindowRgn().has_value());
    EXPECT_EQ(*mask->WindowRgn(), rgn);
    // The region is applied as the widget's mask, which is what removes the hole from painting and
    // from hit testing.
    EXPECT_EQ(mask->Handle()->mask(), rgn.ToQRegion());
    // Qt routes a click inside the hole to the window below.
    EXPECT_EQ(back->Handle()->childAt(100, 100), nullptr);
    EXPECT_EQ(back->Handle()->childAt(5, 5), mask->Handle());
}

TEST(Controls, AlignedChildrenShareTheClientArea)
{
    auto form = MakeShownForm();
    form->SetClientSize(400, 300);
    auto* top = new TPanel(form.get());
    top->SetParent(form.get());
    top->SetHeight(30);
    top->SetAlign(alTop);
    auto* bottom = new TPanel(form.get());
    bottom->SetParent(form.get());
    bottom->SetHeight(20);
    bottom->SetAlign(alBottom);
    auto* right = new TPanel(form.get());
    right->SetParent(form.get());
    right->SetWidth(100);
    right->SetAlign(alRight);
    auto* client = new TPanel(form.get());
    client->SetParent(form.get());
    client->SetAlign(alClient);
    // Top and bottom panels take the full width. The right panel takes 100 pixels from the height
    // between them (30..280), and the client panel takes what is left.
    EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 400, 30));
    EXPECT_EQ(bottom->BoundsRect(), TRect(0, 280, 400, 300));
    EXPECT_EQ(right->BoundsRect(), TRect(300, 30, 400, 280));
    EXPECT_EQ(client->BoundsRect(), TRect(0, 30, 300, 280));
    form->SetClientSize(500, 300);
    // Widening the form by 100 widens only the client panel. The right panel keeps its 100 pixels
    // at the new right edge.
    EXPECT_EQ(client->BoundsRect(), TRect(0, 30, 400, 280));
}

TEST(Controls, MessagesGoThroughAReplaceableWindowProc)
{
    auto form = MakeShownForm();
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 100, 100);
    std::vector<unsigned> seen;
    TWndMethod old = panel->WindowProc;
    // The replacement sees every message before the panel. Returning without calling old drops the
    // message. m.Result becomes SendMessage's return value.
    panel->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_USER + 5) {
            seen.push_back(m.Msg);
            m.Result = 42;
            return;
        }
        if (m.Msg == WM_LBUTTONDOWN)
            return; // swallowed: the panel never hears of it
        old(m);
    };
    int downs = 0;
    panel->OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int, int) { ++downs; };
    // SendMessage is delivered at once and returns 42. PostMessage is queued and only delivered by
    // processEvents, which is why seen holds two entries afterwards.
    EXPECT_EQ(SendMessage(panel->Handle(), WM_USER + 5, 0, 0), 42);
    PostMessage(panel->Handle(), WM_USER + 5, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.size(), 2u);
    QTest::mousePress(panel->Handle(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(panel->Handle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(downs, 0);
    // With the old procedure back, mouse down reaches OnMouseDown again.
    panel->WindowProc = old;
    QTest::mousePress(panel->Handle(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(panel->Handle(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(downs, 1);
}

TEST(Controls, ShortcutsRunParentsFirstAndSkipDisabledItems)
{
    auto form = MakeShownForm();
    auto* menu = new TMainMenu(form.get());
    auto* edit = new TMenuItem(form.get());
    edit->SetCaption("Úpravy");
    auto* del = new TMenuItem(form.get());
    del->SetCaption("Smazat objekt");
    del->SetShortCut(ShortCut(VK_DELETE, 0));
    menu->Items()->Add(edit);
    edit->Add(del);
    form->SetMenu(menu);
    std::vector<std::string> calls;
    bool allowDelete = false;
    // The parent item's OnClick runs before its shortcut child is tried, so it can enable or
    // disable the child. On the first Delete del is disabled and never runs.
    edit->OnClick = [&](TComponent*) {
        calls.push_back("edit");
        del->SetEnabled(allowDelete);
    };
    del->OnClick = [&](TComponent*) { calls.push_back("delete"); };
    auto* focus = new TEdit(form.get());
    focus->SetParent(form.get());
    focus->SetFocus();
    QTest::keyClick(focus->Handle(), Qt::Key_Delete);
    EXPECT_EQ(calls, (std::vector<std::string>{"edit"}));
    allowDelete = true;
    QTest::keyClick(focus->Handle(), Qt::Key_Delete);
    EXPECT_EQ(calls, (std::vector<std::string>{"edit", "edit", "delete"}));
    // The form's own shortcut handler comes first and may take the key.
    form->OnShortCut = [&](int key, TShiftState, bool& handled) {
        if (key == VK_DELETE) {
            calls.push_back("form");
            handled = true;
        }
    };
    QTest::keyClick(focus->Handle(), Qt::Key_Delete);
    EXPECT_EQ(calls.back(), "form");
    EXPECT_EQ(calls.size(), 4u);
}

TEST(Controls, AShortcutWhoseCommandRaisesRunsOnce)
{
    // A command that asks a question and is cancelled ends with an abort; the
    // question took the focus away meanwhile. The key must not reach the form's
    // shortcuts a second time on its way up through the parents.
    auto form = MakeShownForm();
    auto* menu = new TMainMenu(form.get());
    auto* file = new TMenuItem(form.get());
    file->SetCaption("Soubor");
    auto* item = new TMenuItem(form.get());
    item->SetCaption("Nový");
    item->SetShortCut(ShortCut('N', ssCtrl));
    menu->Items()->Add(file);
    file->Add(item);
    form->SetMenu(menu);
    auto* focus = new TEdit(form.get());
    focus->SetParent(form.get());
    focus->SetFocus();
    int runs = 0;
    // The item takes the focus away and aborts. The test checks that the shortcut is not tried
    // again as the key travels up through the parents.
    item->OnClick = [&](TComponent*) {
        ++runs;
        if (QWidget* w = QApplication::focusWidget())
            w->clearFocus();
        throw EAbort();
    };
    QTest::keyClick(focus->Handle(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
}

TEST(Controls, EditsTakePunctuationAndAccentedLetters)
{
    // Keys without a virtual-key code reach the control's handlers as 0, and must
    // still be typed; a handler that zeroes a real key still takes it away.
    auto form = MakeShownForm();
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetFocus();
    std::vector<int> seen;
    edit->OnKeyDown = [&](TComponent*, int& key, TShiftState) {
        seen.push_back(key);
        if (key == 'X')
            key = 0;
    };
    // As the window system sends them: the key is the upper-case character.
    for (const QChar c : QString::fromUtf8("Píseň (živě), č. 1/2 x")) {
        // The key code is the upper-case character, so the final lower-case x arrives as 'X'. The
        // handler zeroes 'X', which keeps the x out of the text.
        const int qtKey = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit->Handle(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit->Handle(), &release);
    }
    EXPECT_EQ(edit->Caption(), QString::fromUtf8("Píseň (živě), č. 1/2 "));
    // Exactly one x was typed, so 'X' must be seen exactly once, both as a key code and as the key
    // that was dropped.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 'X'), 1);
}

TEST(Controls, DisabledControlsShowGreyedText)
{
    auto form = MakeShownForm();
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 10, 75, 25);
    button->SetCaption("OK");
    auto* check = new TCheckBox(form.get());
    check->SetParent(form.get());
    check->SetBounds(10, 50, 120, 17);
    check->SetCaption("Zobrazovat okraj");
    // The darkest pixel of a control is its text.
    auto darkest = [](TWinControl* c) {
        // Grabs the widget as it is shown and takes the lowest grey level found, the text being
        // the darkest thing drawn.
        const QImage image = c->Handle()->grab().toImage();
        int result = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                result = std::min(result, qGray(image.pixel(x, y)));
        return result;
    };
    for (TWinControl* c : std::initializer_list<TWinControl*>{button, check}) {
        const int enabled = darkest(c);
        c->SetEnabled(false);
        // Disabled text must be lighter by more than 40 grey levels, and re-enabling must restore
        // the exact earlier shade.
        EXPECT_GT(darkest(c), enabled + 40) << c->ClassName().toStdString();
        c->SetEnabled(true);
        EXPECT_EQ(darkest(c), enabled);
    }
}

// A control shows its parent's font and colour until it is given its own,
// even one that looks the same, which a later change of the parent's leaves.
TEST(Controls, AControlKeepsItsOwnFontWhenItsParentsChanges)
{
    auto form = MakeShownForm();
    auto* panel = Placed(new TPanel(form.get()), "panel", form.get(), 0, 0, 200, 100);
    auto* follows = Placed(new TEdit(form.get()), "follows", panel, 0, 0, 100, 21);
    auto* own = Placed(new TEdit(form.get()), "own", panel, 0, 30, 100, 21);
    // Assigning a copy of the parent's font already makes it the control's own, even though the
    // values are identical.
    own->Font()->Assign(panel->Font());
    EXPECT_FALSE(own->ParentFont());
    panel->Font()->SetName("Arial");
    panel->Font()->SetSize(16);
    panel->Font()->SetColor(clBlue);
    auto shows = [](TWinControl* c, const TFont& f) {
        const QWidget* w = c->Handle();
        // Compares both the widget's font and the text colour in its palette with the given TFont.
        return w->font() == f.ToQFont() && w->palette().color(QPalette::Text) == ToQColor(f.Color());
    };
    TFont before;
    before.Assign(own->Font());
    EXPECT_TRUE(shows(follows, *panel->Font()));
    EXPECT_TRUE(shows(own, before));
    EXPECT_FALSE(shows(own, *panel->Font()));
    // Following the parent again, it takes the parent's.
    own->SetParentFont(true);
    EXPECT_TRUE(shows(own, *panel->Font()));
}

TEST(Controls, KeysWithoutAVirtualKeyCodeReachTheControl)
{
    // Letters of a national keyboard have no virtual-key code; a form with
    // key preview and a key handler must not swallow them.
    auto form = MakeShownForm();
    // With key preview the form's OnKeyDown runs before the edit's, and both store the key they
    // receive.
    form->SetKeyPreview(true);
    int seen = 0;
    form->OnKeyDown = [&](TComponent*, int& key, TShiftState) { seen = key; };
    auto* edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->OnKeyDown = [&](TComponent*, int& key, TShiftState) { seen = key; };
    edit->SetFocus();
    QKeyEvent iacute(QEvent::KeyPress, Qt::Key_Iacute, Qt::NoModifier, QString::fromUtf8("í"));
    QCoreApplication::sendEvent(edit->Handle(), &iacute);
    QKeyEvent rcaron(QEvent::KeyPress, 0x158, Qt::NoModifier, QString::fromUtf8("ř"));
    QCoreApplication::sendEvent(edit->Handle(), &rcaron);
    EXPECT_EQ(edit->Caption(), QString::fromUtf8("íř"));
    // Both handlers receive 0 for keys without a virtual-key code, yet the characters are still
    // typed.
    EXPECT_EQ(seen, 0);
    QTest::keyClick(edit->Handle(), Qt::Key_A);
    // Key A reaches the handlers as 'A', while the text gets a lower-case 'a'.
    EXPECT_EQ(seen, 'A');
    EXPECT_EQ(edit->Caption(), QString::fromUtf8("ířa"));
}

TEST(Controls, ModalFormEndsWithTheButtonsResult)
{
    // The dialog is owned by Application, not by a smart pointer, so it is deleted by hand at the
    // end.
    auto* dlg = new Form(Application);
    auto* ok = new TButton(dlg);
    ok->SetParent(dlg);
    ok->SetModalResult(mrOk);
    int shows = 0;
    dlg->OnShow = [&](TComponent*) { ++shows; };
    // The timer fires inside ShowModal's event loop. Clicking the button that has a modal result
    // ends the loop with that result, and OnShow runs once.
    QTimer::singleShot(10, [&] { QTest::mouseClick(ok->Handle(), Qt::LeftButton); });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_FALSE(dlg->Visible());
    EXPECT_EQ(shows, 1);
    // A plain Close ends ShowModal with mrCancel.
    QTimer::singleShot(10, [&] { dlg->Close(); });
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    delete dlg;
}

TEST(Controls, CloseQueryCanKeepTheFormOpen)
{
    auto form = MakeShownForm();
    bool allow = false;
    int closes = 0;
    // A close query that refuses keeps the form visible and skips OnClose.
    form->OnCloseQuery = [&](TComponent*, bool& canClose) { canClose = allow; };
    form->OnClose = [&](TComponent*, TCloseAction&) { ++closes; };
    form->Close();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(closes, 0);
    allow = true;
    form->Close();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(closes, 1);
}

TEST(Controls, AnErrorInAHandlerEndsTheCommandWithAMessage)
{
    auto form = MakeShownForm();
    auto* b = new TButton(form.get());
    b->SetParent(form.get());
    b->OnClick = [](TComponent*) { throw EConvertError("'x' is not a valid integer value"); };
    QString shown;
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned flags) {
        shown = text;
        // The message box is asked for the error icon; only the icon bits of flags are checked.
        EXPECT_EQ(flags & 0xF0, unsigned(MB_ICONERROR));
        return IDOK;
    });
    QTest::mouseClick(b->Handle(), Qt::LeftButton);
    SetMessageBoxHook(nullptr);
    // The exception text is shown with a full stop added.
    EXPECT_EQ(shown, "'x' is not a valid integer value.");
    // Memory running out is told in the program's language, not the library's.
    b->OnClick = [](TComponent*) { throw std::bad_alloc(); };
    SetMessageBoxHook([&](const QString& text, const QString&, unsigned) {
        shown = text;
        return IDOK;
    });
    QTest::mouseClick(b->Handle(), Qt::LeftButton);
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(shown, QStringLiteral("Na tuto operaci nemá program dost paměti."));
    // An abort ends the command silently.
    b->OnClick = [](TComponent*) { Abort(); };
    bool asked = false;
    SetMessageBoxHook([&](const QString&, const QString&, unsigned) {
        asked = true;
        return IDOK;
    });
    QTest::mouseClick(b->Handle(), Qt::LeftButton);
    SetMessageBoxHook(nullptr);
    EXPECT_FALSE(asked);
}

TEST(Controls, LabelSizesItselfToItsText)
{
    TLabel l(nullptr);
    l.Font()->SetName("Arial");
    l.Font()->SetSize(20);
    l.SetCaption("Text");
    // With auto-size on, the label takes the height of its text. A second CRLF-separated line
    // exactly doubles it.
    const int oneLine = l.Height();
    EXPECT_GT(l.Width(), 30);
    l.SetCaption("Text\r\nDruhý řádek");
    EXPECT_EQ(l.Height(), 2 * oneLine);
    l.SetAutoSize(false);
    l.SetCaption("x");
    // With auto-size off, a shorter caption leaves the height unchanged.
    EXPECT_EQ(l.Height(), 2 * oneLine);

    // "&&" is one ampersand in a caption, two in a plain text.
    TLabel a(nullptr);
    // As a caption, "&&" draws one ampersand, so turning plain text on, which draws both, widens
    // the label.
    a.SetCaption("A&&B");
    const int accel = a.Width();
    a.SetPlainText(true);
    EXPECT_GT(a.Width(), accel);
    EXPECT_TRUE(a.ShowAccelChar());
    // In a caption a single & marks an accelerator and is not drawn, so the label narrows when
    // plain text is turned off.
    a.SetCaption("A&B");
    const int plain = a.Width();
    a.SetPlainText(false);
    EXPECT_LT(a.Width(), plain);
}

TEST(Controls, ALabelDrawsItsTextAgainAfterEachChange)
{
    // A label as the designer makes one, then one change of its layout.
    auto setUp = [](TLabel& l) {
        l.Font()->SetName("Arial");
        l.Font()->SetSize(12);
        l.Font()->SetColor(clNavy);
        l.SetCaption(QString::fromUtf8("Skladba 1\r\nInterpret a album"));
        l.SetAutoSize(false);
        l.SetBounds(5, 4, 170, 50);
    };
    auto paint = [](TLabel& l) {
        QImage image(200, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        l.PaintTo(p);
        return image;
    };
    struct Row {
        const char* Change;
        std::function<void(TLabel&)> Apply;
        // Runs on both labels before anything is painted, so it belongs to the starting state
        // rather than to the change under test.
        std::function<void(TLabel&)> Before = [](TLabel&) {}; // part of the set-up
    };
    const std::vector<Row> rows = {
        {"caption", [](TLabel& l) { l.SetCaption(QString::fromUtf8("Jiná skladba")); }},
        {"font name", [](TLabel& l) { l.Font()->SetName("Times New Roman"); }},
        {"font size", [](TLabel& l) { l.Font()->SetSize(15); }},
        {"font style", [](TLabel& l) { l.Font()->SetStyle(FontStyleBit(fsBold) | FontStyleBit(fsUnderline)); }},
        {"font colour", [](TLabel& l) { l.Font()->SetColor(clRed); }},
        {"font assigned whole", [](TLabel& l) {
             TFont f;
             f.SetName("Courier New");
             f.SetSize(10);
             l.SetFont(&f);
         }},
        {"alignment", [](TLabel& l) { l.SetAlignment(taRightJustify); }},
        {"size of a centred text", [](TLabel& l) {
             l.SetAlignment(taCenter);
             l.SetWidth(120);
         }},
        {"size of a wrapped text", [](TLabel& l) { l.SetWidth(90); }, [](TLabel& l) { l.SetWordWrap(true); }},
        {"word wrap", [](TLabel& l) {
             l.SetWidth(90);
             l.SetWordWrap(true);
         }},
        {"vertical layout", [](TLabel& l) { l.SetLayout(tlBottom); }},
        {"enabled", [](TLabel& l) { l.SetEnabled(false); }},
    };
    // kept is painted once, which lays out its text, and then changed. fresh has the change before
    // its first paint. Any layout cached by the first paint must be redone, or the two images
    // would differ.
    for (const Row& row : rows) {
        // Painted once, so that it has laid out its text, then changed.
        TLabel kept(nullptr);
        setUp(kept);
        row.Before(kept);
        const QImage before = paint(kept);
        row.Apply(kept);
        TLabel fresh(nullptr);
        setUp(fresh);
        row.Before(fresh);
        row.Apply(fresh);
        const QImage after = paint(kept);
        EXPECT_NE(after, before) << row.Change;
        EXPECT_EQ(after, paint(fresh)) << row.Change;
    }
}

TEST(Controls, ADoubleBufferedWindowShowsEachChangeOfItsGraphicChildren)
{
    auto form = MakeShownForm();
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 10, 300, 200);
    panel->SetColor(clWhite);
    panel->SetDoubleBuffered(true);
    auto* text = new TLabel(form.get());
    text->SetParent(panel);
    text->SetBounds(20, 20, 10, 10);
    text->SetCaption("Text");
    text->SetTransparent(true);
    auto* frame = new TShape(form.get());
    frame->SetParent(panel);
    frame->SetBounds(10, 30, 120, 60);
    frame->Brush()->SetColor(clYellow);
    auto* picture = new TImage(form.get());
    picture->SetParent(panel);
    picture->SetBounds(150, 100, 60, 40);
    picture->Canvas()->FillRect(Rect(0, 0, 60, 40));
    QWidget* window = panel->Handle();
    // The face and the children painted afresh, straight onto a picture.
    auto fresh = [&] {
        // Paints the panel and its children straight into an image with PaintWindow, bypassing the
        // double buffer. This is the reference for what the screen should show.
        QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        panel->PaintWindow(p);
        p.end();
        return image.convertToFormat(QImage::Format_RGB32);
    };
    auto shown = [&] { return TestSupport::ShownOnScreen(window); };
    // The first check waits until the screen matches a fresh paint, so every row starts from a
    // correct picture.
    ASSERT_TRUE(TestSupport::WaitFor([&] { return shown() == fresh(); }, "the panel painted"));
    struct Row {
        const char* Change;
        std::function<void()> Apply;
    };
    const std::vector<Row> rows = {
        {"an auto-sized text grows", [&] { text->SetCaption(QString::fromUtf8("Mnohem delší text na dva řádky\r\nDruhý řádek")); }},
        {"its font changes", [&] { text->Font()->SetStyle(FontStyleBit(fsBold)); }},
        {"a shape moves over it", [&] { frame->SetBounds(40, 25, 120, 60); }},
        {"the text comes to the front", [&] { text->BringToFront(); }},
        {"the shape's brush changes", [&] { frame->Brush()->SetColor(clAqua); }},
        {"the shape hides", [&] { frame->SetVisible(false); }},
        {"a picture is drawn on", [&] {
             picture->Canvas()->Brush()->SetColor(clRed);
             picture->Canvas()->FillRect(Rect(10, 10, 50, 30));
         }},
        {"the text goes", [&] { delete text; }},
        {"the panel's colour changes", [&] { panel->SetColor(clSilver); }},
    };
    for (const Row& row : rows) {
        const QImage before = shown();
        row.Apply();
        // Painted now, as the designer repaints the surface during a drag.
        panel->Repaint();
        // Each change must both show on screen and equal a fresh paint, so a stale buffered
        // picture fails one of the two checks.
        EXPECT_NE(shown(), before) << row.Change;
        EXPECT_EQ(shown(), fresh()) << row.Change;
    }
}

TEST(Controls, AScrollBoxIsNotPaintedAgainWhenAnotherWindowComesAndGoes)
{
    auto form = MakeShownForm();
    auto* box = new TScrollBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(10, 10, 200, 150);
    auto* panel = new TPanel(form.get());
    panel->SetParent(box);
    panel->SetBounds(5, 5, 100, 100);
    QScrollArea* area = box->Area();
    area->setFocus();
    ASSERT_TRUE(TestSupport::WaitFor([&] { return area->hasFocus(); }, "the scroll box has the keyboard"));
    struct TPaintCounter : QObject {
        int Paints = 0;
        // Counts paint events on the scroll area, its viewport and the inner panel. Returning
        // false lets each event through unchanged.
        bool eventFilter(QObject*, QEvent* e) override
        {
            Paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    for (QWidget* w : {static_cast<QWidget*>(area), area->viewport(), panel->Handle()})
        w->installEventFilter(&counter);
    // The first paints done: a while passes with none.
    ASSERT_TRUE(TestSupport::WaitFor(
        [&] {
            const int before = counter.Paints;
            TestSupport::RunEventsFor(100, "no paint comes in this while");
            return counter.Paints == before;
        },
        "the scroll box painted and at rest"));
    counter.Paints = 0;
    // Another window takes the keyboard, and gives it back when it goes.
    {
        // The other form closes at the end of this block, which gives the keyboard back to the
        // scroll box.
        auto other = MakeShownForm();
        ASSERT_TRUE(TestSupport::WaitFor([&] { return QApplication::activeWindow() == other->Handle()->window(); },
                                         "the other window active"));
    }
    ASSERT_TRUE(TestSupport::WaitFor([&] { return area->hasFocus(); }, "the scroll box has the keyboard again"));
    TestSupport::RunEventsFor(100, "a repaint of the scroll box would come now");
    // The focus moving away and back must not cause a single repaint of the three watched widgets.
    EXPECT_EQ(counter.Paints, 0);
}

TEST(Controls, ListBoxLinesAndPositions)
{
    auto form = MakeShownForm();
    auto* lb = new TListBox(form.get());
    lb->SetParent(form.get());
    lb->SetBorderStyle(bsNoneBorder);
    lb->SetBounds(0, 0, 100, 60);
    lb->SetItemHeight(13);
    lb->Items()->SetText("a\nb\nc");
    // With no border and 13-pixel items, y=14 falls in item 1 (13..25). y=50 is past the three
    // items, which end at 39: -1 when only existing items count, 3 (50/13) otherwise.
    EXPECT_EQ(lb->ItemAtPos(TPoint(5, 14), true), 1);
    EXPECT_EQ(lb->ItemAtPos(TPoint(5, 50), true), -1);
    EXPECT_EQ(lb->ItemAtPos(TPoint(5, 50), false), 3);
    int clicks = 0;
    lb->OnClick = [&](TComponent*) { ++clicks; };
    // y=28 lies in item 2 (26..38). The click both selects it and fires OnClick.
    TestSupport::MouseClick(lb->Handle(), QPoint(5, 28));
    EXPECT_EQ(lb->ItemIndex(), 2);
    EXPECT_EQ(clicks, 1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(lb->Handle(), &up);
    EXPECT_EQ(lb->ItemIndex(), 1);

    // Typing finds a line by its start, letter case aside; a choice is a click.
    // Each row types into a list of its own: a word lasts until a pause.
    const struct {
        int From;
        const char* Typed;
        int Line;
    } typed[] = {{0, "rayfilm s", 2}, {0, "Z", 4}, {2, "r", 3}, {3, "r", 1}, {0, "rr", 2}, {1, "q", 1}, {0, "rAYFILM c", 1}};
    for (const auto& t : typed) {
        auto* list = new TListBox(form.get());
        list->SetParent(form.get());
        list->Items()->SetText("Avery 8676\nRayfilm CD02\nRayfilm SCD1\nRyman 0215\nZweckform 3654");
        list->SetItemIndex(t.From);
        int chosen = 0;
        list->OnClick = [&](TComponent*) { ++chosen; };
        QTest::keyClicks(list->Handle(), QString::fromLatin1(t.Typed));
        EXPECT_EQ(list->ItemIndex(), t.Line) << t.Typed;
        // OnClick fires exactly when typing moved the selection.
        EXPECT_EQ(chosen > 0, t.Line != t.From) << t.Typed;
    }
}

TEST(Controls, EnterPressesTheDefaultButtonAndEscapeTheCancelButton)
{
    auto* dlg = new Form(Application);
    auto* edit = new TEdit(dlg);
    edit->SetParent(dlg);
    auto* ok = new TButton(dlg);
    ok->SetParent(dlg);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TButton(dlg);
    cancel->SetParent(dlg);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    auto press = [&](Qt::Key key) {
        // The timer is armed before ShowModal, so the key arrives inside the modal loop. Return
        // picks the default button, Escape the cancel button.
        QTimer::singleShot(10, [&, key] {
            edit->SetFocus();
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : edit->Handle();
            QCoreApplication::sendEvent(target, &e);
        });
        return dlg->ShowModal();
    };
    EXPECT_EQ(press(Qt::Key_Return), mrOk);
    EXPECT_EQ(press(Qt::Key_Escape), mrCancel);
    // Enter on a focused button presses that one, not the default.
    auto* other = new TButton(dlg);
    other->SetParent(dlg);
    other->SetModalResult(mrRetry);
    QTimer::singleShot(10, [&] {
        QApplication::setActiveWindow(other->Handle()->window());
        other->SetFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : other->Handle();
        QCoreApplication::sendEvent(target, &e);
        // If the key chose nothing, mrNo ends the loop, so a failure shows up as a wrong result
        // instead of a hang.
        if (dlg->ModalResult() == mrNone)
            dlg->SetModalResult(mrNo);
    });
    EXPECT_EQ(dlg->ShowModal(), mrRetry);
    delete dlg;

    // Buttons on the pages of a page control: the shown page's answer.
    auto* paged = new Form(Application);
    auto* pc = new TPageControl(paged);
    pc->SetParent(paged);
    pc->SetBounds(0, 0, 200, 150);
    // Both pages have a cancel button. With page 1 shown, Escape must pick that page's button and
    // give mrAbort.
    TButton* pageCancel[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* sheet = new TTabSheet(paged);
        sheet->SetPageControl(pc);
        pageCancel[i] = new TButton(paged);
        pageCancel[i]->SetParent(sheet);
        pageCancel[i]->SetCancel(true);
        pageCancel[i]->SetModalResult(i == 0 ? mrCancel : mrAbort);
    }
    pc->SetActivePageIndex(1);
    QTimer::singleShot(10, [&] {
        pageCancel[1]->SetFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : pageCancel[1]->Handle();
        QCoreApplication::sendEvent(target, &e);
        if (paged->ModalResult() == mrNone)
            paged->SetModalResult(mrNo);
    });
    EXPECT_EQ(paged->ShowModal(), mrAbort);
    delete paged;
}

TEST(Controls, EscapeInQtsDialogOverAFormClosesOnlyThatDialog)
{
    // The form's Cancel button must not take the key of a dialog opened over it.
    auto* dlg = new Form(Application);
    auto* cancel = new TButton(dlg);
    cancel->SetParent(dlg);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    bool chosen = true;
    bool stayedOpen = false;
    int underneath = mrNo;
    QTimer::singleShot(10, [&] {
        QApplication::setActiveWindow(dlg->Window());
        // A zero timer armed before Execute fires inside the font dialog's own modal loop. It
        // sends Escape to the dialog while the form waits beneath.
        QTimer::singleShot(0, [&] {
            auto* font = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            if (!font)
                return;
            QApplication::setActiveWindow(font);
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && focus->window() == font ? focus : font, Qt::Key_Escape);
            stayedOpen = font->isVisible();
            // If Escape did not close the font dialog, it is rejected so the test can go on
            // instead of hanging.
            if (stayedOpen)
                font->reject();
        });
        TFontDialog fd(dlg);
        chosen = fd.Execute();
        // mrNone shows that the form's cancel button did not take the Escape. Setting mrOk then
        // ends the outer ShowModal.
        underneath = dlg->ModalResult();
        dlg->SetModalResult(mrOk);
    });
    EXPECT_EQ(dlg->ShowModal(), mrOk);
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(underneath, mrNone);
    delete dlg;
}

// A form with a menu bar: its client starts below the bar, and the controls'
// screen mapping, drops and popups follow the pointer there.
TEST(Controls, DropsAndPopupsLandWhereThePointerIsBelowAMenuBar)
{
    auto form = MakeShownForm();
    auto* menu = new TMainMenu(form.get());
    auto* item = new TMenuItem(menu);
    item->SetCaption("Soubor");
    menu->Items()->Add(item);
    form->SetMenu(menu);
    ASSERT_GT(form->MenuBar()->height(), 0);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(10, 20, 300, 200);
    auto* shape = new TShape(form.get());
    shape->SetParent(panel);
    shape->SetBounds(150, 30, 100, 60);
    auto* list = new TListBox(form.get());
    list->SetParent(panel);
    list->SetBounds(10, 100, 120, 90);
    auto* source = new TPanel(form.get());
    source->SetParent(panel);
    source->SetBounds(10, 10, 60, 40);
    source->SetDragMode(dmAutomatic);
    QCoreApplication::processEvents();

    const QPoint panelOnScreen = panel->Handle()->mapToGlobal(QPoint(0, 0));
    // The panel's client origin must match Qt's own mapping, which already allows for the menu bar
    // above the client area.
    EXPECT_EQ(panel->ClientOrigin().ToQPoint(), panelOnScreen);
    // The shape is at (150,30) in the panel, so its point (5,6) lies at panel offset (155,36).
    EXPECT_EQ(shape->ClientToScreen(TPoint(5, 6)).ToQPoint(), panelOnScreen + QPoint(155, 36));
    // The list is at (10,100) in the panel, so panel offset (17,108) is its point (7,8).
    EXPECT_EQ(list->ScreenToClient(TPoint::From(panelOnScreen + QPoint(17, 108))).ToQPoint(), QPoint(7, 8));

    std::vector<std::string> drops;
    for (TControl* target : std::initializer_list<TControl*>{shape, list}) {
        target->OnDragOver = [](TComponent*, TComponent*, int, int, TDragState, bool& accept) { accept = true; };
        target->OnDragDrop = [&drops](TComponent* t, TComponent*, int x, int y) {
            drops.push_back(t->Name().toStdString() + " " + std::to_string(x) + "," + std::to_string(y));
        };
    }
    shape->SetName("shape");
    list->SetName("list");
    auto drag = [&](QPoint to) { // to: in panel coordinates
        TestSupport::TSystemMouse mouse;
        QWidget* p = panel->Handle();
        // The press at (20,20) falls inside source, which spans 10..70 by 10..50. Its automatic
        // drag mode starts a drag once the pointer moves.
        mouse.Press(p, QPoint(20, 20), 600);
        mouse.Move(p, QPoint(30, 30));
        mouse.Move(p, to);
        mouse.Release(p, to);
    };
    drag(QPoint(170, 70));
    drag(QPoint(40, 150));
    // The drops are reported in each target's own coordinates: the shape gets (170-150, 70-30) =
    // (20,40), and the list gets (40-10, 150-100) = (30,50).
    EXPECT_EQ(drops, (std::vector<std::string>{"shape 20,40", "list 30,50"}));

    // A right click opens the control's popup menu at the pointer.
    auto* popup = new TPopupMenu(form.get());
    shape->SetPopupMenu(popup);
    QPoint shownAt;
    // The hook receives the screen point where the menu would open, so nothing is actually shown.
    // It is cleared again right after the click.
    TPopupMenu::PopupHook = [&](TPopupMenu*, int x, int y) { shownAt = QPoint(x, y); };
    TestSupport::TSystemMouse mouse;
    mouse.Click(panel->Handle(), QPoint(200, 50), 600, Qt::RightButton);
    TPopupMenu::PopupHook = nullptr;
    // The popup opens at the pointer's screen position, which is the panel's screen origin plus
    // the click point.
    EXPECT_EQ(shownAt, panelOnScreen + QPoint(200, 50));
}
