/*
 * Exercises the clip grid widget through its public calls, its model and simulated mouse and key
 * events. Each check confirms that cells, per-row records (seen through their tags), the sort
 * indicator, the Modified flag and the shown text stay in step. Each slot fills a fresh grid with
 * fillGrid, which puts texts in column 1 and titles in column 0 from row 1 down; row 0 is the
 * title row. The expected tags show filled rows getting records tagged 100 upward in input order,
 * and a row without a record reports -1. Widget tests show the grid and wait for it to be exposed
 * before sending events, because clicks need laid-out geometry.
 */
#include "TestFiles.h"
#include "cliplist/GridFixture.h"
#include "cliplist/GridText.h"
#include "cliplist/PZStringGrid.h"
#include "TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Clicks the middle of a column's header section. The x position is the section's viewport offset
// plus half its width, and the event goes to the header's own viewport, so it lands on the title
// and not on a cell.
void clickTitle(TPZStringGrid &grid, int col, Qt::MouseButton button = Qt::LeftButton)
{
    QHeaderView *header = grid.horizontalHeader();
    const int x = header->sectionViewportPosition(col) + header->sectionSize(col) / 2;
    QTest::mouseClick(header->viewport(), button, {}, QPoint(x, header->height() / 2));
}


// Builds the bytes expected from a UTF-16 export: the FF FE byte-order mark followed by the
// string's code units copied as raw bytes, two bytes per unit.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace

class TestPZStringGrid : public QObject
{
    Q_OBJECT
private slots:
    void sort_data();
    void sort();
    void sortOneRowSetsModified();
    void titleClicksSortBothWays();
    void clicksThatDoNotSort();
    void recordsTravelWithRows();
    void deleteRowCases();
    void exchangeIsAMove();
    void newRowOnKeyDown_data();
    void newRowOnKeyDown();
    void eolToSpaceAfterEdit_data();
    void eolToSpaceAfterEdit();
    void multiLineEditKeepsLineBreaks();
    void shownTextFollowsEveryChange();
    void exportWritesUtf16WithQuotedFields();
    void importReadsDelimitedText();
    void copyAndPasteRow();
    void columnWidthsSaveAndLoad();
};

// Each row sorts column 1 and gives the expected texts and tags. The four-row fill carries tags
// 100 to 103 in input order, and 'a' and 'A' are expected side by side, so letter case does not
// split them apart.
void TestPZStringGrid::sort_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("sorted");
    QTest::addColumn<QList<int>>("tags");
    const QStringList texts{"b", "", "A", "a"};
    // The quicksort leaves 'a' (tag 103) before 'A' (tag 102); the blank row
    // (tag 101) sorts first and then moves to the bottom.
    QTest::newRow("ascending, blank row to the bottom")
        << texts << QStringList{} << true << QStringList{"a", "A", "b", ""} << QList<int>{103, 102, 100, 101};
    // Row 2 has empty text but the title "t", so it is not blank: it sorts first as the smallest
    // text and is not moved down.
    QTest::newRow("ascending, titled empty text stays first")
        << texts << QStringList{"", "t", "", ""} << true << QStringList{"", "a", "A", "b"}
        << QList<int>{101, 103, 102, 100};
    // Descending reverses the non-blank order (b, A, a instead of a, A, b), while the blank row
    // still ends at the bottom.
    QTest::newRow("descending is the exact reverse")
        << texts << QStringList{} << false << QStringList{"b", "A", "a", ""} << QList<int>{100, 102, 103, 101};
    QTest::newRow("only blank rows: the last one comes first")
        << QStringList{" ", "\t", ""} << QStringList{} << true << QStringList{" ", "", "\t"} << QList<int>{100, 102, 101};
}

void TestPZStringGrid::sort()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, titles);
    QFETCH(bool, ascending);
    QFETCH(QStringList, sorted);
    QFETCH(QList<int>, tags);
    TPZStringGrid grid;
    fillGrid(grid, texts, titles);
    // Sort takes the column first and then the direction; Cell also takes the column before the
    // row, and the record loop below starts at 1 because row 0 holds the titles.
    grid.Sort(1, ascending);
    QCOMPARE(gridColumn(grid, 1), sorted);
    QCOMPARE(gridTags(grid), tags);
    QVERIFY(grid.Modified());
    // Records keep their titles and texts in step with the cells.
    for (int r = 1; r < grid.RowCount(); ++r)
        QCOMPARE(grid.gridModel()->Record(r)->ClipText, grid.Cell(1, r));
}

void TestPZStringGrid::sortOneRowSetsModified()
{
    TPZStringGrid grid;
    fillGrid(grid, {"only"});
    // A single clip row cannot move, yet Sort still sets Modified, so the flag does not tell
    // whether the order changed.
    grid.Sort(1, true);
    QCOMPARE(gridColumn(grid, 1), QStringList{"only"});
    QVERIFY(grid.Modified());
}

void TestPZStringGrid::titleClicksSortBothWays()
{
    TPZStringGrid grid;
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Titles and texts are filled in different orders (title 2 with b, 1 with c, 3 with a), so
    // sorting one column can be told apart from sorting the other.
    fillGrid(grid, {"b", "c", "a"}, {"2", "1", "3"});
    QVERIFY(!grid.horizontalHeader()->isSortIndicatorShown());

    grid.clearSelection();
    // The selection is cleared first so the check below shows that the header press itself
    // selected nothing.
    clickTitle(grid, 1);  // text column, ascending
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b", "c"}));
    QVERIFY(grid.selectionModel()->selectedIndexes().isEmpty());  // a title press selects nothing
    QCOMPARE(grid.SortColumn(), 1);
    QVERIFY(grid.horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), 1);

    // The grid flips one shared direction on every title click, whatever the column, so this
    // second click sorts column 0 descending. After the first sort the titles already read 3, 2,
    // 1, so the texts keep a, b, c.
    clickTitle(grid, 0);  // title column, descending: one direction flag for the grid
    QCOMPARE(gridColumn(grid, 0), (QStringList{"3", "2", "1"}));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b", "c"}));
    QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), 0);

    // This third click flips back to ascending; a, b, c and not c, b, a shows that the direction
    // changed.
    clickTitle(grid, 1, Qt::RightButton);  // any button sorts; ascending again
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b", "c"}));

    // With fewer than three clip rows the indicator is not drawn.
    grid.SetRowCount(3);
    QVERIFY(!grid.horizontalHeader()->isSortIndicatorShown());
    // ResetSortIndicator forgets the remembered sort column, which SortColumn then reports as -1.
    grid.ResetSortIndicator();
    QCOMPARE(grid.SortColumn(), -1);
}

void TestPZStringGrid::clicksThatDoNotSort()
{
    TPZStringGrid grid;
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    fillGrid(grid, {"b", "a", "c"});
    // MouseDown carries the clicked row as its fourth argument (index 3): -1 when the press falls
    // below the last row, and 0 on the title row.
    QSignalSpy mouseDown(&grid, &TPZStringGrid::MouseDown);

    const QRect cell = grid.visualRect(grid.gridModel()->viewIndex(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    // Five pixels above the bottom-left corner of the viewport lies below the four rows, so no
    // cell is hit.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, grid.viewport()->height() - 5));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"b", "a", "c"}));
    QCOMPARE(mouseDown.size(), 2);
    QCOMPARE(mouseDown[0][3].toInt(), 1);   // row 1
    QCOMPARE(mouseDown[1][3].toInt(), -1);  // below the last row

    // With tcNone a title click leaves the rows in their filled order.
    grid.SortOnTitleClick = TPZStringGrid::tcNone;
    clickTitle(grid, 1);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"b", "a", "c"}));
    QCOMPARE(mouseDown.last()[3].toInt(), 0);  // the owner still hears of it
}

void TestPZStringGrid::recordsTravelWithRows()
{
    TPZStringGrid grid;
    fillGrid(grid, {"a", "b", "c", "d"});
    // InsertRow puts an empty row without a record (tag -1) at the given row and pushes the others
    // down, so the rows now read "", a, b, c, d.
    grid.InsertRow(1);
    QCOMPARE(gridTags(grid), (QList<int>{-1, 100, 101, 102, 103}));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"", "a", "b", "c", "d"}));
    grid.SetCurrent(1, 2);
    // Deleting row 3 removes "b" (tag 101) while the current cell is on another row; the records
    // of the remaining rows stay attached to their rows.
    grid.DeleteRow(3);
    QCOMPARE(gridTags(grid), (QList<int>{-1, 100, 102, 103}));
    // ExchangeRows(4, 1) moves row 4 (d, tag 103) to row 1 and shifts the old rows 1 to 3 down by
    // one, instead of swapping the two rows.
    grid.ExchangeRows(4, 1);
    QCOMPARE(gridTags(grid), (QList<int>{103, -1, 100, 102}));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"d", "", "a", "c"}));
    // After the sort the record-less empty row sits at the bottom, and each tag follows its text.
    grid.Sort(1, true);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "c", "d", ""}));
    QCOMPARE(gridTags(grid), (QList<int>{100, 102, 103, -1}));
    // Moving the blank row back to the top and then calling MoveBlankRowsToBottom restores the
    // order that the sort produced.
    grid.ExchangeRows(4, 1);
    grid.MoveBlankRowsToBottom();
    QCOMPARE(gridTags(grid), (QList<int>{100, 102, 103, -1}));
}

void TestPZStringGrid::deleteRowCases()
{
    TPZStringGrid grid;
    fillGrid(grid, {"only"});
    grid.SetCurrent(1, 1);
    grid.DeleteRow(1);  // the only clip row: it stays, emptied
    // The grid keeps one clip row under the title row: 2 rows in all, the cell emptied, the record
    // dropped to tag -1, and Modified set.
    QCOMPARE(grid.RowCount(), 2);
    QCOMPARE(gridColumn(grid, 1), QStringList{""});
    QCOMPARE(gridTags(grid), QList<int>{-1});
    QVERIFY(grid.Modified());

    fillGrid(grid, {"a", "b", "c"});
    grid.SetCurrent(1, 1);
    grid.DeleteRow(3);  // the last row: one row fewer
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b"}));
    fillGrid(grid, {"a", "b", "c"});
    grid.SetCurrent(1, 1);
    // Row 3 of three is selected before row 1 is deleted. Two clip rows are left, so the expected
    // selection top of 2 is the old row clamped to the new last row.
    grid.selectionModel()->select(grid.gridModel()->viewIndex(1, 3), QItemSelectionModel::ClearAndSelect);
    grid.DeleteRow(1);  // another row: the rows below move up
    QCOMPARE(gridColumn(grid, 1), (QStringList{"b", "c"}));
    QCOMPARE(gridTags(grid), (QList<int>{101, 102}));
    QCOMPARE(grid.SelectionTop(), 2);  // the selection stays where it was, clamped

    grid.setCurrentIndex({});  // nothing current: the title row counts as current
    // With the title row treated as current, DeleteRow(1) removes nothing, as the unchanged column
    // shows.
    grid.DeleteRow(1);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"b", "c"}));
}

void TestPZStringGrid::exchangeIsAMove()
{
    TPZStringGrid grid;
    fillGrid(grid, {"1", "2", "3", "4", "5", "6"});
    // Row 5 moves up to row 2 and rows 2 to 4 move down by one; the reverse call moves row 2 back
    // to row 5 and restores the order.
    grid.ExchangeRows(5, 2);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"1", "5", "2", "3", "4", "6"}));
    grid.ExchangeRows(2, 5);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"1", "2", "3", "4", "5", "6"}));
    grid.ExchangeRows(3, 4);  // adjacent: the same as a swap
    QCOMPARE(gridColumn(grid, 1), (QStringList{"1", "2", "4", "3", "5", "6"}));
    // Once the two moves cancel out, only the adjacent swap of rows 3 and 4 shows in the tags, as
    // 103 before 102.
    QCOMPARE(gridTags(grid), (QList<int>{100, 101, 103, 102, 104, 105}));
    QVERIFY(grid.Modified());
}

// Each row sets a mode and the last row's text, presses a key on the last cell and gives how many
// rows should be added. In the not-empty mode the last row counts as empty only when both its
// title and its text are empty; a single space counts as content.
void TestPZStringGrid::newRowOnKeyDown_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("lastRowText");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("added");
    QTest::newRow("never") << int(TPZStringGrid::kdNever) << "x" << int(Qt::Key_Down) << 0;
    QTest::newRow("always, Down") << int(TPZStringGrid::kdAlways) << "" << int(Qt::Key_Down) << 1;
    QTest::newRow("always, Tab in the last column") << int(TPZStringGrid::kdAlways) << "" << int(Qt::Key_Tab) << 1;
    QTest::newRow("not empty: two empty cells") << int(TPZStringGrid::kdLastRowNotEmpty) << "" << int(Qt::Key_Down) << 0;
    QTest::newRow("not empty: one space") << int(TPZStringGrid::kdLastRowNotEmpty) << " " << int(Qt::Key_Down) << 1;
}

void TestPZStringGrid::newRowOnKeyDown()
{
    QFETCH(int, mode);
    QFETCH(QString, lastRowText);
    QFETCH(int, key);
    QFETCH(int, added);
    TPZStringGrid grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.NewRowOnKeyDown = TPZStringGrid::TOnKeyDown(mode);
    // Two clip rows plus the title row make 3 rows. The current cell (1, 2) is on the last row
    // and, with two columns, also in the last column, which the Tab case needs.
    fillGrid(grid, {"a", lastRowText});
    grid.SetCurrent(1, 2);
    QTest::keyClick(&grid, Qt::Key(key));
    QCOMPARE(grid.RowCount(), 3 + added);
    // When a row is added, the current cell moves onto it, at row 3.
    if (added)
        QCOMPARE(grid.Row(), 3);
}

// Only the CR LF pair becomes a space when EOL-to-space is on; a bare LF is kept as typed, and
// with the option off the CR LF is stored as it is.
void TestPZStringGrid::eolToSpaceAfterEdit_data()
{
    QTest::addColumn<bool>("eolToSpace");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("CR LF becomes a space") << true << "a\r\nb" << "a b";
    QTest::newRow("a lone LF stays") << true << "a\nb" << "a\nb";
    QTest::newRow("off keeps line breaks") << false << "a\r\nb" << "a\r\nb";
}

void TestPZStringGrid::eolToSpaceAfterEdit()
{
    QFETCH(bool, eolToSpace);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    TPZStringGrid grid;
    fillGrid(grid, {"old"});
    grid.SetEOLToSpace(eolToSpace);
    // An edit through the model's setData must update the cell, the row's record and Modified, and
    // emit cellEdited exactly once.
    QSignalSpy edited(grid.gridModel(), &PZGridModel::cellEdited);
    grid.gridModel()->setData(grid.gridModel()->viewIndex(1, 1), typed, Qt::EditRole);
    QCOMPARE(grid.Cell(1, 1), stored);
    QCOMPARE(grid.gridModel()->Record(1)->ClipText, stored);
    QVERIFY(grid.Modified());
    QCOMPARE(edited.size(), 1);
}

void TestPZStringGrid::multiLineEditKeepsLineBreaks()
{
    TPZStringGrid grid;
    grid.resize(400, 300);
    grid.SetEOLToSpace(false);
    grid.setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    fillGrid(grid, {"first\r\nsecond"});
    const QModelIndex index = grid.gridModel()->viewIndex(1, 1);
    // The CR LF stored in the cell is shown as a single ↵ in the display text.
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QString::fromUtf8("first↵second"));

    grid.edit(index);
    // The multi-line editor is found by its object name, and it shows each CR LF as a single LF.
    auto *editor = grid.findChild<QPlainTextEdit *>("MultiLineCellEditor");
    QVERIFY(editor);
    QCOMPARE(editor->toPlainText(), QString("first\nsecond"));
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText("\nthird");
    // setModelData turns every LF from the editor back into CR LF, so the typed third line is
    // stored as "\r\nthird".
    grid.itemDelegate()->setModelData(editor, grid.gridModel(), index);
    QCOMPARE(grid.Cell(1, 1), QString("first\r\nsecond\r\nthird"));
}

void TestPZStringGrid::shownTextFollowsEveryChange()
{
    // The grid shows a cached short form of each cell; every way a cell
    // changes must make it anew, and it must travel with its row.
    TPZStringGrid grid;
    fillGrid(grid, {"b\r\nsecond", "a"});
    PZGridModel &model = *grid.gridModel();
    const auto shown = [&](int col, int row) { return model.viewIndex(col, row).data(Qt::DisplayRole).toString(); };
    QCOMPARE(shown(1, 1), QString::fromUtf8("b↵second"));
    QCOMPARE(shown(1, 2), QString("a"));
    // After the sort, the cached short forms have moved with their rows.
    grid.Sort(1, true);
    QCOMPARE(shown(1, 1), QString("a"));
    QCOMPARE(shown(1, 2), QString::fromUtf8("b↵second"));
    // A lone LF set through SetCell is also shown as ↵.
    grid.SetCell(1, 1, "x\ny");
    QCOMPARE(shown(1, 1), QString::fromUtf8("x↵y"));
    model.ClearRow(1);
    QCOMPARE(shown(1, 1), QString());
    grid.SetCell(0, 2, "title");
    // Inserting column 0 shifts the title, with its shown form, to column 1 and leaves the new
    // column 0 blank; deleting the column shifts everything back.
    grid.InsertColumn(0);
    QCOMPARE(shown(1, 2), QString("title"));
    QCOMPARE(shown(0, 2), QString());
    grid.DeleteColumn(0);
    QCOMPARE(shown(0, 2), QString("title"));
    // The default grid turns CR LF into a space on an edit, so the shown form has a space where ↵
    // would otherwise appear.
    model.setData(model.viewIndex(1, 2), QString("edited\r\ntext"), Qt::EditRole);
    QCOMPARE(shown(1, 2), QString::fromUtf8("edited text"));
    // A 10 MB clip is shown by its start only.
    const QString huge = QString(10 * 1024 * 1024, QLatin1Char('z'));
    grid.SetCell(1, 2, huge);
    // The shown form is cut at GridDisplayLength characters and gets GridEllipsis appended, while
    // Cell still returns all 10485760 characters.
    QCOMPARE(shown(1, 2), QString(GridDisplayLength, QLatin1Char('z')) + QChar(GridEllipsis));
    QCOMPARE(grid.Cell(1, 2), huge);
}

void TestPZStringGrid::exportWritesUtf16WithQuotedFields()
{
    TPZStringGrid grid;
    // Row 2 has neither text nor title, and rows 3 to 5 have text only; row 0 receives header
    // cells below.
    fillGrid(grid, {"plain", "", " ", "two\r\nlines", "say \"hi\""}, {"t1", "", "", "", ""});
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    grid.SetCell(0, 0, "Title");
    grid.SetCell(1, 0, "Clip");
    grid.SetModified(false);
    // In the expected output the header row is unquoted and every non-empty field is quoted, with
    // inner quotes doubled. Empty fields are written as nothing, the all-empty row is left out,
    // and the CR LF inside a text stays within its quotes. Every row ends with CR LF.
    grid.ExportToCSV(path, true);
    QCOMPARE(readAll(path), utf16le("Title,Clip\r\n\"t1\",\"plain\"\r\n,\" \"\r\n,\"two\r\nlines\"\r\n,\"say \"hi\"\"\r\n"));
    // Modified was cleared before the export, so this check shows that writing a file does not set
    // it.
    QVERIFY(!grid.Modified());
    grid.ExportToFile(QString(), ',', false);  // no name: nothing written, no failure
}

void TestPZStringGrid::importReadsDelimitedText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The input holds a UTF-8 byte-order mark, a header line, a quoted field containing a comma,
    // an empty line, and an unquoted field with spaces around it.
    f.write("\xEF\xBB\xBFName,Text\r\n\"x, y\",z\r\n\r\n caf\xC3\xA9 ,\"quoted\"\r\n");
    f.close();

    TPZStringGrid grid;
    fillGrid(grid, {"old1", "old2", "old3", "old4", "old5"});
    grid.ImportFromCSV(dir.filePath("missing.csv"), false);
    QCOMPARE(grid.RowCount(), 6);  // a missing file changes nothing
    // fillGrid leaves Modified false, so this check shows that the failed import did not set it.
    QVERIFY(!grid.Modified());

    grid.ImportFromCSV(path, false);
    // The header line goes to row 0 and the empty line becomes an empty row. The spaces around the
    // unquoted field are stripped, and the imported rows carry no record, so each tag is -1.
    QCOMPARE(grid.Cell(0, 0), QString("Name"));
    QCOMPARE(grid.Cell(1, 0), QString("Text"));
    QCOMPARE(gridColumn(grid, 0), (QStringList{"x, y", "", QString::fromUtf8("café")}));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"z", "", "quoted"}));
    QCOMPARE(gridTags(grid), (QList<int>{-1, -1, -1}));
    QVERIFY(grid.Modified());

    // The four rows already present plus three data lines make 7. Row 4 holding "x, y" shows that
    // the header line is not appended as a data row.
    grid.ImportFromFile(path, ',', true, true);  // appended after the rows present
    QCOMPARE(grid.RowCount(), 7);
    QCOMPARE(grid.Cell(0, 4), QString("x, y"));
}

void TestPZStringGrid::copyAndPasteRow()
{
    TPZStringGrid grid;
    fillGrid(grid, {"text one", "other"}, {"title", ""});
    // CopyRow puts the row's cells on the clipboard joined by a tab, with the title first.
    grid.CopyRow(1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("title\ttext one"));
    // PasteRow splits the clipboard on tabs into columns starting at 0, and it also updates the
    // row record's name.
    grid.PasteRow(2);
    QCOMPARE(grid.Cell(0, 2), QString("title"));
    QCOMPARE(grid.Cell(1, 2), QString("text one"));
    QCOMPARE(grid.gridModel()->Record(2)->ClipName, QString("title"));
    QVERIFY(grid.Modified());

    grid.SetModified(false);
    QGuiApplication::clipboard()->setText("only the title");
    grid.PasteRow(2);  // a column without a field keeps its text
    QCOMPARE(grid.Cell(0, 2), QString("only the title"));
    QCOMPARE(grid.Cell(1, 2), QString("text one"));
    // An empty clipboard pastes nothing, and Modified stays false.
    QGuiApplication::clipboard()->clear();
    grid.SetModified(false);
    grid.PasteRow(2);
    QVERIFY(!grid.Modified());
}

void TestPZStringGrid::columnWidthsSaveAndLoad()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("widths.ini");
    TPZStringGrid grid;
    grid.setObjectName("StringGrid1");
    QSignalSpy changed(&grid, &TPZStringGrid::OnColWidthsChanged);
    grid.setColumnWidth(0, 77);
    grid.setColumnWidth(1, 211);
    // Each setColumnWidth call is expected to emit OnColWidthsChanged, so two calls give at least
    // two signals.
    QVERIFY(changed.size() >= 2);
    // The widths are saved under an INI group named after the grid's objectName, with one
    // ColWidth<n> key per column. A second grid with the same objectName reads them back.
    grid.SaveColWidths(ini);
    QCOMPARE(readAll(ini), QByteArray("[StringGrid1]\nColWidth0=77\nColWidth1=211\n"));

    TPZStringGrid other;
    other.setObjectName("StringGrid1");
    other.LoadColWidths(ini);
    QCOMPARE(other.columnWidth(0), 77);
    QCOMPARE(other.columnWidth(1), 211);
}

SNAPHOLD_TEST_MAIN(TestPZStringGrid)
#include "tst_pzstringgrid.moc"
