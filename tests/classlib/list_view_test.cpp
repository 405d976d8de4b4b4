/*
 * Checks that a TListView on a form passes its columns, rows, selection, double clicks and caption
 * edits to the QTreeWidget it exposes through Tree(). ListForm builds a shown form holding a
 * read-only view with two columns. It can give the view its parent before the columns are added or
 * after them, so both orders of building are covered. AddRow adds rows through the view's Items
 * collection. Each test acts either through the component's own calls or through mouse input sent
 * to the tree's viewport. It then compares the tree's items, header and selection with what the
 * component reports.
 */
#include "classlib/controls/list_view.h"
#include "classlib/forms/form.h"
#include "classlib/sysutils.h"
#include "test_support.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace TestSupport;

namespace {

// Form is held by the unique_ptr and is destroyed with the ListForm. View is created with the form
// as its owner and is never deleted here.
struct ListForm {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TListView* View = nullptr;
    // With createWidgetFirst true, the view gets its parent before any column exists, so each
    // column is added to a tree that already exists. With false, both columns exist before
    // SetParent, so the parenting step alone has to bring them into the tree.
    explicit ListForm(bool createWidgetFirst)
    {
        Form->SetBounds(40, 40, 420, 300);
        View = new TListView(Form.get());
        if (createWidgetFirst)
            View->SetParent(Form.get());
        View->SetBounds(8, 8, 392, 200);
        View->SetReadOnly(true);
        auto* a = View->Columns()->Add();
        a->SetCaption(QStringLiteral("Název"));
        a->SetWidth(150);
        auto* b = View->Columns()->Add();
        b->SetCaption(QStringLiteral("Autor"));
        b->SetWidth(120);
        if (!createWidgetFirst)
            View->SetParent(Form.get());
        // The form is shown and activated before any test runs, so that row rectangles, header
        // sizes and simulated mouse events act on real geometry.
        Form->Show();
        TestSupport::WaitActive(Form->Window());
    }
    // The caption fills column 0. The single sub-item fills column 1, the column after the
    // caption.
    void AddRow(const QString& caption, const QString& sub)
    {
        TListItem* item = View->Items()->Add();
        item->SetCaption(caption);
        item->SubItems()->Add(sub);
    }
    QTreeWidget* Tree() { return View->Tree(); }
    // visualItemRect gives the rectangle in viewport coordinates. Clicks must therefore be sent to
    // viewport(), and the point must be mapped to the tree before it is passed to GetItemAt. The
    // row must exist.
    QPoint RowPoint(int row) { return Tree()->visualItemRect(Tree()->topLevelItem(row)).center(); }
};

// Collects the text of every column of one top-level row, in column order. This lets a whole row
// be compared in one expectation. The row index must be valid.
QStringList RowTexts(QTreeWidget* tree, int row)
{
    QStringList texts;
    for (int c = 0; c < tree->columnCount(); ++c)
        texts.append(tree->topLevelItem(row)->text(c));
    return texts;
}

} // namespace

// Runs the same checks for both building orders, because the header texts and widths reach the
// tree by a different route in each.
TEST(ListView, ColumnsAndRowsReachTheWindowWhicheverIsMadeFirst)
{
    for (bool widgetFirst : {true, false}) {
        ListForm f(widgetFirst);
        f.AddRow(QStringLiteral("Album"), QStringLiteral("Artist"));
        f.AddRow(QStringLiteral("Second"), QStringLiteral("Band"));
        QTreeWidget* tree = f.Tree();
        // An ASSERT rather than an EXPECT, because the header checks that follow read columns 0
        // and 1 and need both to exist.
        ASSERT_EQ(tree->columnCount(), 2);
        EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Název"));
        EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("Autor"));
        EXPECT_EQ(tree->header()->sectionSize(0), 150);
        EXPECT_EQ(tree->header()->sectionSize(1), 120);
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(RowTexts(tree, 1), QStringList({QStringLiteral("Second"), QStringLiteral("Band")}));
        // Later changes of a row follow.
        f.View->Items()->Item(0)->SetCaption(QStringLiteral("Renamed"));
        // Put(0, ...) replaces the first sub-item, which the tree shows in column 1, next to the
        // caption.
        f.View->Items()->Item(0)->SubItems()->Put(0, QStringLiteral("Other"));
        EXPECT_EQ(RowTexts(tree, 0), QStringList({QStringLiteral("Renamed"), QStringLiteral("Other")}));
        // Read-only rows cannot be edited.
        EXPECT_FALSE(tree->topLevelItem(0)->flags() & Qt::ItemIsEditable);
        // Read-only mode is checked in two places: the item flag, and the view's edit triggers, so
        // that neither a flag nor a gesture can start editing.
        EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
}

// Between BeginUpdate and EndUpdate the collection changes at once, but the tree keeps its old
// rows. At EndUpdate the tree is rebuilt from the collection.
TEST(ListView, UpdatesBetweenBeginAndEndReachTheWindowAtTheEnd)
{
    ListForm f(true);
    f.AddRow(QStringLiteral("old"), QStringLiteral("x"));
    TListItems* items = f.View->Items();
    items->BeginUpdate();
    items->Clear();
    f.AddRow(QStringLiteral("a"), QStringLiteral("1"));
    f.AddRow(QStringLiteral("b"), QStringLiteral("2"));
    f.AddRow(QStringLiteral("c"), QStringLiteral("3"));
    // The window still shows the old contents.
    ASSERT_EQ(f.Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(f.Tree()->topLevelItem(0)->text(0), QStringLiteral("old"));
    items->EndUpdate();
    ASSERT_EQ(f.Tree()->topLevelItemCount(), 3);
    EXPECT_EQ(RowTexts(f.Tree(), 2), QStringList({QStringLiteral("c"), QStringLiteral("3")}));
    EXPECT_EQ(items->Count(), 3);
    EXPECT_EQ(items->Item(1)->Index(), 1);
    // With three items, index 3 is one past the end, and Item throws EInvalidOperation instead of
    // returning a null pointer.
    EXPECT_THROW(items->Item(3), EInvalidOperation);
}

TEST(ListView, SelectionByClickAndByCodeAndWhatDeletionDoesToIt)
{
    ListForm f(true);
    for (const char* t : {"a", "b", "c", "d"})
        f.AddRow(QString::fromLatin1(t), QString());
    int changes = 0;
    // Counts OnChange calls, and checks that the view itself is the sender, so that every change
    // of selection can be matched to exactly one call.
    f.View->OnChange = [&](TComponent* s) {
        EXPECT_EQ(s, f.View);
        ++changes;
    };
    EXPECT_EQ(f.View->Selected(), nullptr);
    EXPECT_EQ(f.View->ItemIndex(), -1);

    // A real click on the viewport selects row 2 and raises OnChange once.
    MouseClick(f.Tree()->viewport(), f.RowPoint(2));
    EXPECT_EQ(f.View->ItemIndex(), 2);
    EXPECT_EQ(f.View->Selected(), f.View->Items()->Item(2));
    EXPECT_EQ(changes, 1);

    // Selecting from code moves the tree's selection as well. Row 2 is deselected, and OnChange
    // fires just as it does for a click.
    f.View->SetItemIndex(3);
    EXPECT_TRUE(f.Tree()->topLevelItem(3)->isSelected());
    EXPECT_FALSE(f.Tree()->topLevelItem(2)->isSelected());
    EXPECT_EQ(changes, 2);

    // A row above the selection goes: the selection stays on its row.
    f.View->Items()->Delete(0);
    // After row 0 is deleted, "d" moves from index 3 to index 2, and the index follows the item
    // rather than staying at 3.
    EXPECT_EQ(f.View->ItemIndex(), 2);
    EXPECT_EQ(f.View->Selected()->Caption(), QStringLiteral("d"));
    EXPECT_TRUE(f.Tree()->topLevelItem(2)->isSelected());
    // The selected row goes: nothing is selected.
    f.View->Items()->Delete(2);
    EXPECT_EQ(f.View->ItemIndex(), -1);
    EXPECT_EQ(f.View->Selected(), nullptr);
    // The two deletions together raise OnChange once, so the counter stands at 3.
    EXPECT_EQ(changes, 3);

    f.View->SetItemIndex(1);
    // Clear removes the rows from both the collection and the tree, and drops the selection.
    f.View->Items()->Clear();
    EXPECT_EQ(f.View->ItemIndex(), -1);
    EXPECT_EQ(f.Tree()->topLevelItemCount(), 0);
    // Out of range means none.
    f.AddRow(QStringLiteral("z"), QString());
    // With a single row, index 5 is out of range. The selection is cleared instead of throwing an
    // error or keeping the old value.
    f.View->SetItemIndex(5);
    EXPECT_EQ(f.View->ItemIndex(), -1);
}

TEST(ListView, DoubleClickOnARowReportsOnceAndGetItemAtFindsTheRow)
{
    ListForm f(true);
    f.AddRow(QStringLiteral("a"), QString());
    f.AddRow(QStringLiteral("b"), QString());
    int dbl = 0;
    f.View->OnDblClick = [&](TComponent*) { ++dbl; };
    // A double click sends a press-release pair twice. OnDblClick must still count only one call,
    // and the first click selects row 1.
    MouseDoubleClick(f.Tree()->viewport(), f.RowPoint(1));
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(f.View->ItemIndex(), 1);
    // Below the last row there is none.
    const QPoint below = f.Tree()->viewport()->mapTo(f.Tree(), QPoint(20, f.Tree()->viewport()->height() - 3));
    EXPECT_EQ(f.View->GetItemAt(below.x(), below.y()), nullptr);
    const QPoint row0 = f.Tree()->viewport()->mapTo(f.Tree(), f.RowPoint(0));
    EXPECT_EQ(f.View->GetItemAt(row0.x(), row0.y()), f.View->Items()->Item(0));
}

TEST(ListView, EditableCaptionsComeBackFromTheWindow)
{
    ListForm f(true);
    // Read-only mode is switched off before the row is added, so the row is created with the
    // editable flag.
    f.View->SetReadOnly(false);
    f.AddRow(QStringLiteral("a"), QString());
    QTreeWidgetItem* row = f.Tree()->topLevelItem(0);
    EXPECT_TRUE(row->flags() & Qt::ItemIsEditable);
    // This stands in for typing in the editor: changing the tree item's text must flow back into
    // the item's Caption.
    row->setText(0, QStringLiteral("typed"));
    EXPECT_EQ(f.View->Items()->Item(0)->Caption(), QStringLiteral("typed"));
}
