/*
 * Tests how TStringGrid maps onto the QTableWidget it wraps. A fixed row becomes the horizontal
 * header and leaves the table's rows, so grid row r shows as table row r-1. Fixed columns stay
 * read-only. Text typed into an open editor reaches Cells only after CommitEdit. Each test builds
 * a fresh GridForm, which shows a form with a two-column, four-row grid (one fixed row, one fixed
 * column) and waits for the window to become active.
 */
#include "classlib/controls/string_grid.h"
#include "classlib/forms/form.h"
#include "classlib/sysutils.h"
#include "test_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds the form through unique_ptr, while Grid is a plain pointer to a grid created with the form
// passed to its constructor and set as its parent.
struct GridForm {
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TStringGrid* Grid = nullptr;
    GridForm()
    {
        Form->SetBounds(40, 40, 400, 300);
        Grid = new TStringGrid(Form.get());
        Grid->SetParent(Form.get());
        Grid->SetBounds(8, 8, 312, 150);
        Grid->SetColCount(2);
        Grid->SetRowCount(4);
        Grid->SetFixedCols(1);
        Grid->SetFixedRows(1);
        // The 20-pixel height is checked later both on table rows and on the header, since the
        // fixed row becomes the header.
        Grid->SetDefaultRowHeight(20);
        Grid->SetColWidths(0, 40);
        Grid->SetColWidths(1, 269);
        Grid->SetOptions(goEditing);
        Form->Show();
        // Waiting for activation lets a test that opens an editor rely on keyboard focus being in
        // this window.
        TestSupport::WaitActive(Form->Window());
    }
    QTableWidget* Table() { return Grid->Table(); }
};

} // namespace

TEST(StringGrid, TheFixedRowIsTheHeaderAndTheFixedColumnIsNotEditable)
{
    GridForm f;
    // Cells takes the column first, then the row; row 0 is the fixed row, so these two texts land
    // in the header.
    f.Grid->SetCells(0, 0, QStringLiteral("Stopa"));
    f.Grid->SetCells(1, 0, QStringLiteral("Název"));
    f.Grid->SetCells(0, 1, QStringLiteral("1"));
    f.Grid->SetCells(1, 1, QStringLiteral("Intro"));
    QTableWidget* t = f.Table();
    ASSERT_EQ(t->columnCount(), 2);
    // Four grid rows less the one fixed row leave three table rows.
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->horizontalHeaderItem(0)->text(), QStringLiteral("Stopa"));
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), QStringLiteral("Název"));
    EXPECT_TRUE(t->horizontalHeader()->isVisible());
    EXPECT_EQ(t->horizontalHeader()->height(), 20);
    EXPECT_EQ(t->rowHeight(0), 20);
    EXPECT_EQ(t->columnWidth(0), 40);
    EXPECT_EQ(t->columnWidth(1), 269);
    // Grid row 1 is table row 0, so the cells set above appear here.
    EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(t->item(0, 1)->text(), QStringLiteral("Intro"));
    // Column 0 is fixed, so its items stay read-only even with goEditing set.
    EXPECT_FALSE(t->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(t->item(0, 1)->flags() & Qt::ItemIsEditable);
    // Without goEditing nothing is editable.
    f.Grid->SetOptions(0);
    EXPECT_FALSE(t->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(t->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(StringGrid, RowCountKeepsTheCellsThatRemainAndBoundsAreChecked)
{
    GridForm f;
    // Row 3 is the last of four rows; growing to six must keep it, and the new rows start empty.
    f.Grid->SetCells(1, 3, QStringLiteral("last"));
    f.Grid->SetCells(1, 1, QStringLiteral("first"));
    f.Grid->SetRowCount(6);
    EXPECT_EQ(f.Grid->Cells(1, 3), QStringLiteral("last"));
    EXPECT_EQ(f.Grid->Cells(1, 5), QString());
    // Six grid rows less the fixed one.
    EXPECT_EQ(f.Table()->rowCount(), 5);
    f.Grid->SetRowCount(2);
    EXPECT_EQ(f.Grid->Cells(1, 1), QStringLiteral("first"));
    // With two rows and two columns, index 2 is past the end in either direction, and a negative
    // index is refused as well.
    EXPECT_THROW(f.Grid->Cells(1, 2), EInvalidOperation);
    EXPECT_THROW(f.Grid->SetCells(2, 0, QStringLiteral("x")), EInvalidOperation);
    EXPECT_THROW(f.Grid->Cells(-1, 0), EInvalidOperation);
    // With two rows or columns, making two of them fixed would leave none to edit, so it is
    // refused.
    EXPECT_THROW(f.Grid->SetFixedRows(2), EInvalidOperation);
    EXPECT_THROW(f.Grid->SetFixedCols(2), EInvalidOperation);
    // Down to one row the fixed row goes, as no row would be left to edit.
    f.Grid->SetRowCount(1);
    EXPECT_EQ(f.Grid->FixedRows(), 0);
    EXPECT_FALSE(f.Table()->horizontalHeader()->isVisible());
}

TEST(StringGrid, TextTypedIntoACellIsKeptAlsoWhenTheEditorIsStillOpen)
{
    GridForm f;
    QTableWidget* t = f.Table();
    // Edited and finished in the window.
    t->item(1, 1)->setText(QStringLiteral("from the window"));
    // Table row 1 is grid row 2, so text set straight on the table item is read back through
    // Cells.
    EXPECT_EQ(f.Grid->Cells(1, 2), QStringLiteral("from the window"));

    // An editor left open: CommitEdit keeps what was typed.
    t->setFocus();
    t->setCurrentCell(0, 1);
    // Table cell (0, 1) is grid cell (1, 1), the first editable one.
    t->editItem(t->item(0, 1));
    TestSupport::Pump();
    // The editor is looked for as the focus widget first, then among the viewport's children in
    // case focus did not move.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        editor = t->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed"));
    // Until committed, the typed text exists only in the editor, not in the cell.
    EXPECT_EQ(f.Grid->Cells(1, 1), QString());
    f.Grid->CommitEdit();
    EXPECT_EQ(f.Grid->Cells(1, 1), QStringLiteral("typed"));
    // Nothing open: nothing happens.
    f.Grid->CommitEdit();
    EXPECT_EQ(f.Grid->Cells(1, 1), QStringLiteral("typed"));
}
