/*
 * Drives ClipGrid, a table widget over ClipGridModel addressed as (column, row). Row 0 holds the
 * column titles and the clip rows start at 1; column 0 holds titles and column 1 clip text. Each
 * clip row has a record whose tag must follow the row through every sort, insert, delete, move and
 * import. Going by the expected lists, filled rows are tagged from 100 in fill order and new or
 * imported rows carry -1. Tests that send mouse or key events show the grid and wait for it to be
 * exposed before clicking, since events sent to an unshown widget are not handled as a user's
 * would be.
 */
#include "GridFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/shell/GridText.h"
#include "document/ClipGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Clicks the middle of a header section. The x is the section's position in the header viewport
// plus half its width, and the event goes to the header's viewport, where QHeaderView takes mouse
// input.
void clickTitle(ClipGrid &grid, int col, Qt::MouseButton button = Qt::LeftButton)
{
    QHeaderView *header = grid.horizontalHeader();
    const int x = header->sectionViewportPosition(col) + header->sectionSize(col) / 2;
    QTest::mouseClick(header->viewport(), button, {}, QPoint(x, header->height() / 2));
}


// Builds the expected export bytes: an FF FE byte-order mark, then the string's UTF-16 code units
// as held in memory, two bytes per QChar.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

} // namespace

class TestClipGrid : public QObject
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

// The descending row keeps the blank row at the bottom: only the clip rows are reversed. The
// ascending order a, A, b turns into b, A, a, with the blank still last. In the second row the
// title "t" makes the empty-text row non-blank, so it sorts as the smallest text and stays first.
void TestClipGrid::sort_data()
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
    QTest::newRow("ascending, titled empty text stays first")
        << texts << QStringList{"", "t", "", ""} << true << QStringList{"", "a", "A", "b"}
        << QList<int>{101, 103, 102, 100};
    QTest::newRow("descending is the exact reverse")
        << texts << QStringList{} << false << QStringList{"b", "A", "a", ""} << QList<int>{100, 102, 103, 101};
    QTest::newRow("only blank rows: the last one comes first")
        << QStringList{" ", "\t", ""} << QStringList{} << true << QStringList{" ", "", "\t"} << QList<int>{100, 102, 101};
}

void TestClipGrid::sort()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, titles);
    QFETCH(bool, ascending);
    QFETCH(QStringList, sorted);
    QFETCH(QList<int>, tags);
    ClipGrid grid;
    fillGrid(grid, texts, titles);
    // Sorts by column 1, the clip text.
    grid.sortRows(1, ascending);
    QCOMPARE(gridColumn(grid, 1), sorted);
    QCOMPARE(gridTags(grid), tags);
    QVERIFY(grid.modified());
    // Records keep their titles and texts in step with the cells.
    for (int r = 1; r < grid.gridRowCount(); ++r)
        QCOMPARE(grid.gridModel()->record(r)->text, grid.cell(1, r));
}

void TestClipGrid::sortOneRowSetsModified()
{
    ClipGrid grid;
    fillGrid(grid, {"only"});
    // Even with nothing to reorder, a sort marks the grid modified.
    grid.sortRows(1, true);
    QCOMPARE(gridColumn(grid, 1), QStringList{"only"});
    QVERIFY(grid.modified());
}

void TestClipGrid::titleClicksSortBothWays()
{
    ClipGrid grid;
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid, Patience::deadline()));
    fillGrid(grid, {"b", "c", "a"}, {"2", "1", "3"});
    QVERIFY(!grid.horizontalHeader()->isSortIndicatorShown());

    // Cleared first, so the later check proves the title click itself selected nothing.
    grid.clearSelection();
    clickTitle(grid, 1);  // text column, ascending
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b", "c"}));
    QVERIFY(grid.selectionModel()->selectedIndexes().isEmpty());  // a title press selects nothing
    QCOMPARE(grid.sortColumn(), 1);
    QVERIFY(grid.horizontalHeader()->isSortIndicatorShown());
    QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), 1);

    // The grid keeps a single direction flag that flips on every title click, whatever the column,
    // so this second click sorts descending. Titles "3","2","1" give texts a, b, c, the same order
    // the text sort left.
    clickTitle(grid, 0);  // title column, descending: one direction flag for the grid
    QCOMPARE(gridColumn(grid, 0), (QStringList{"3", "2", "1"}));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b", "c"}));
    QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), 0);

    // A third click flips the flag back to ascending, and a right-button click still counts.
    clickTitle(grid, 1, Qt::RightButton);  // any button sorts; ascending again
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b", "c"}));

    // With fewer than three clip rows the indicator is not drawn.
    grid.setGridRowCount(3);
    QVERIFY(!grid.horizontalHeader()->isSortIndicatorShown());
    grid.resetSortIndicator();
    QCOMPARE(grid.sortColumn(), -1);
}

void TestClipGrid::clicksThatDoNotSort()
{
    ClipGrid grid;
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid, Patience::deadline()));
    fillGrid(grid, {"b", "a", "c"});
    QSignalSpy mouseDown(&grid, &ClipGrid::mousePressed);

    // A click on the cell at column 1, row 1, then one near the bottom-left of the viewport below
    // the last row. Neither may reorder anything.
    const QRect cell = grid.visualRect(grid.gridModel()->viewIndex(1, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(5, grid.viewport()->height() - 5));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"b", "a", "c"}));
    QCOMPARE(mouseDown.size(), 2);
    // Argument 3 of mousePressed carries the grid row: 1 for the cell, -1 below the rows, and 0
    // for a title click.
    QCOMPARE(mouseDown[0][3].toInt(), 1);   // row 1
    QCOMPARE(mouseDown[1][3].toInt(), -1);  // below the last row

    // With title sorting switched off, the click leaves the order alone but still emits
    // mousePressed.
    grid.sortOnTitleClick = ClipGrid::tcNone;
    clickTitle(grid, 1);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"b", "a", "c"}));
    QCOMPARE(mouseDown.last()[3].toInt(), 0);  // the owner still hears of it
}

void TestClipGrid::recordsTravelWithRows()
{
    ClipGrid grid;
    fillGrid(grid, {"a", "b", "c", "d"});
    // The inserted blank row has tag -1 and pushes the four records down one row each.
    grid.insertGridRow(1);
    QCOMPARE(gridTags(grid), (QList<int>{-1, 100, 101, 102, 103}));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"", "a", "b", "c", "d"}));
    grid.setCurrentCell(1, 2);
    // Row 3 now holds "b", so tag 101 disappears.
    grid.deleteGridRow(3);
    QCOMPARE(gridTags(grid), (QList<int>{-1, 100, 102, 103}));
    // Row 4 (tag 103) is taken out and put in at row 1, and the others shift down: -1,100,102,103
    // becomes 103,-1,100,102.
    grid.exchangeRows(4, 1);
    QCOMPARE(gridTags(grid), (QList<int>{103, -1, 100, 102}));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"d", "", "a", "c"}));
    grid.sortRows(1, true);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "c", "d", ""}));
    QCOMPARE(gridTags(grid), (QList<int>{100, 102, 103, -1}));
    grid.exchangeRows(4, 1);
    // Moving row 4 to row 1 brings the blank row (-1) to the top; moveBlankRowsToBottom puts it
    // last again without changing the clip order.
    grid.moveBlankRowsToBottom();
    QCOMPARE(gridTags(grid), (QList<int>{100, 102, 103, -1}));
}

void TestClipGrid::deleteRowCases()
{
    ClipGrid grid;
    fillGrid(grid, {"only"});
    grid.setCurrentCell(1, 1);
    // The grid never drops below one clip row. Deleting the only one clears its cells and record
    // instead, and leaves tag -1.
    grid.deleteGridRow(1);  // the only clip row: it stays, emptied
    QCOMPARE(grid.gridRowCount(), 2);
    QCOMPARE(gridColumn(grid, 1), QStringList{""});
    QCOMPARE(gridTags(grid), QList<int>{-1});
    QVERIFY(grid.modified());

    fillGrid(grid, {"a", "b", "c"});
    grid.setCurrentCell(1, 1);
    grid.deleteGridRow(3);  // the last row: one row fewer
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b"}));
    fillGrid(grid, {"a", "b", "c"});
    grid.setCurrentCell(1, 1);
    // The selection is on row 3; after row 1 goes only two rows remain, so its top is clamped to
    // row 2.
    grid.selectionModel()->select(grid.gridModel()->viewIndex(1, 3), QItemSelectionModel::ClearAndSelect);
    grid.deleteGridRow(1);  // another row: the rows below move up
    QCOMPARE(gridColumn(grid, 1), (QStringList{"b", "c"}));
    QCOMPARE(gridTags(grid), (QList<int>{101, 102}));
    QCOMPARE(grid.selectionTop(), 2);  // the selection stays where it was, clamped

    // With no current index nothing is deleted, since the title row counts as current.
    grid.setCurrentIndex({});  // nothing current: the title row counts as current
    grid.deleteGridRow(1);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"b", "c"}));
}

void TestClipGrid::exchangeIsAMove()
{
    ClipGrid grid;
    fillGrid(grid, {"1", "2", "3", "4", "5", "6"});
    // A move, not a swap: row 5 is inserted at row 2, and rows 2 to 4 shift down, giving
    // 1,5,2,3,4,6. The reverse call restores the order.
    grid.exchangeRows(5, 2);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"1", "5", "2", "3", "4", "6"}));
    grid.exchangeRows(2, 5);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"1", "2", "3", "4", "5", "6"}));
    grid.exchangeRows(3, 4);  // adjacent: the same as a swap
    QCOMPARE(gridColumn(grid, 1), (QStringList{"1", "2", "4", "3", "5", "6"}));
    QCOMPARE(gridTags(grid), (QList<int>{100, 101, 103, 102, 104, 105}));
    QVERIFY(grid.modified());
}

// The grid has two clip rows, "a" and the row under test. The title column is left empty, so "two
// empty cells" means both the title and the text are empty. A single space already counts as
// content.
void TestClipGrid::newRowOnKeyDown_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("lastRowText");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("added");
    QTest::newRow("never") << int(ClipGrid::kdNever) << "x" << int(Qt::Key_Down) << 0;
    QTest::newRow("always, Down") << int(ClipGrid::kdAlways) << "" << int(Qt::Key_Down) << 1;
    // With two columns, column 1 is the last one, so Tab there leaves the row as Down does.
    QTest::newRow("always, Tab in the last column") << int(ClipGrid::kdAlways) << "" << int(Qt::Key_Tab) << 1;
    QTest::newRow("not empty: two empty cells") << int(ClipGrid::kdLastRowNotEmpty) << "" << int(Qt::Key_Down) << 0;
    QTest::newRow("not empty: one space") << int(ClipGrid::kdLastRowNotEmpty) << " " << int(Qt::Key_Down) << 1;
}

void TestClipGrid::newRowOnKeyDown()
{
    QFETCH(int, mode);
    QFETCH(QString, lastRowText);
    QFETCH(int, key);
    QFETCH(int, added);
    ClipGrid grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid, Patience::deadline()));
    grid.newRowOnKeyDown = ClipGrid::OnKeyDown(mode);
    fillGrid(grid, {"a", lastRowText});
    grid.setCurrentCell(1, 2);
    QTest::keyClick(&grid, Qt::Key(key));
    // The grid starts with three rows (title plus two clips); an added row becomes the current row
    // 3.
    QCOMPARE(grid.gridRowCount(), 3 + added);
    if (added)
        QCOMPARE(grid.currentGridRow(), 3);
}

void TestClipGrid::eolToSpaceAfterEdit_data()
{
    QTest::addColumn<bool>("eolToSpace");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Only CR LF pairs are replaced; a lone LF survives even with the option on.
    QTest::newRow("CR LF becomes a space") << true << "a\r\nb" << "a b";
    QTest::newRow("a lone LF stays") << true << "a\nb" << "a\nb";
    QTest::newRow("off keeps line breaks") << false << "a\r\nb" << "a\r\nb";
}

void TestClipGrid::eolToSpaceAfterEdit()
{
    QFETCH(bool, eolToSpace);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ClipGrid grid;
    fillGrid(grid, {"old"});
    grid.setEolToSpace(eolToSpace);
    QSignalSpy edited(grid.gridModel(), &ClipGridModel::cellEdited);
    // The edit goes through the model's setData, the same path an editor's commit takes;
    // cellEdited must fire exactly once.
    grid.gridModel()->setData(grid.gridModel()->viewIndex(1, 1), typed, Qt::EditRole);
    QCOMPARE(grid.cell(1, 1), stored);
    QCOMPARE(grid.gridModel()->record(1)->text, stored);
    QVERIFY(grid.modified());
    QCOMPARE(edited.size(), 1);
}

void TestClipGrid::multiLineEditKeepsLineBreaks()
{
    ClipGrid grid;
    grid.resize(400, 300);
    // Line-break replacement is turned off so the CR LF text survives the edit.
    grid.setEolToSpace(false);
    grid.setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid, Patience::deadline()));
    fillGrid(grid, {"first\r\nsecond"});
    const QModelIndex index = grid.gridModel()->viewIndex(1, 1);
    // A line break is shown as a ↵ mark, so the row stays one line high.
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QString::fromUtf8("first↵second"));

    grid.edit(index);
    auto *editor = grid.findChild<QPlainTextEdit *>("MultiLineCellEditor");
    QVERIFY(editor);
    // The editor shows the lines split by LF only, and setModelData turns each LF back into CR LF
    // when it stores.
    QCOMPARE(editor->toPlainText(), QString("first\nsecond"));
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText("\nthird");
    grid.itemDelegate()->setModelData(editor, grid.gridModel(), index);
    QCOMPARE(grid.cell(1, 1), QString("first\r\nsecond\r\nthird"));
}

void TestClipGrid::shownTextFollowsEveryChange()
{
    // The grid shows a cached short form of each cell; every way a cell
    // changes must make it anew, and it must travel with its row.
    ClipGrid grid;
    fillGrid(grid, {"b\r\nsecond", "a"});
    ClipGridModel &model = *grid.gridModel();
    const auto shown = [&](int col, int row) { return model.viewIndex(col, row).data(Qt::DisplayRole).toString(); };
    QCOMPARE(shown(1, 1), QString::fromUtf8("b↵second"));
    QCOMPARE(shown(1, 2), QString("a"));
    grid.sortRows(1, true);
    QCOMPARE(shown(1, 1), QString("a"));
    QCOMPARE(shown(1, 2), QString::fromUtf8("b↵second"));
    grid.setCell(1, 1, "x\ny");
    QCOMPARE(shown(1, 1), QString::fromUtf8("x↵y"));
    model.clearRow(1);
    // clearRow must also clear the cached shown text, not just the stored one.
    QCOMPARE(shown(1, 1), QString());
    grid.setCell(0, 2, "title");
    // Inserting column 0 moves the title into column 1, and its shown form must follow; deleting
    // the column moves it back.
    grid.insertGridColumn(0);
    QCOMPARE(shown(1, 2), QString("title"));
    QCOMPARE(shown(0, 2), QString());
    grid.deleteGridColumn(0);
    QCOMPARE(shown(0, 2), QString("title"));
    model.setData(model.viewIndex(1, 2), QString("edited\r\ntext"), Qt::EditRole);
    // Edited through setData with the grid's default settings, the CR LF becomes a space, so the
    // shown text has no ↵.
    QCOMPARE(shown(1, 2), QString::fromUtf8("edited text"));
    // A 10 MB clip is shown by its start only.
    const QString huge = QString(10 * 1024 * 1024, QLatin1Char('z'));
    grid.setCell(1, 2, huge);
    // Only GridDisplayLength characters plus the GridEllipsis mark are shown, while the cell keeps
    // the full 10 MB text.
    QCOMPARE(shown(1, 2), QString(GridDisplayLength, QLatin1Char('z')) + QChar(GridEllipsis));
    QCOMPARE(grid.cell(1, 2), huge);
}

void TestClipGrid::exportWritesUtf16WithQuotedFields()
{
    ClipGrid grid;
    fillGrid(grid, {"plain", "", " ", "two\r\nlines", "say \"hi\""}, {"t1", "", "", "", ""});
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    grid.setCell(0, 0, "Title");
    grid.setCell(1, 0, "Clip");
    grid.setModified(false);
    grid.exportToCsv(path, true);
    // Title-row fields are written bare; other non-empty fields are quoted and empty ones left
    // out. Quotes and line breaks inside a field are written as they are. The row with both cells
    // empty is not written at all, so the output has four clip lines for five rows.
    QCOMPARE(readAll(path), utf16le("Title,Clip\r\n\"t1\",\"plain\"\r\n,\" \"\r\n,\"two\r\nlines\"\r\n,\"say \"hi\"\"\r\n"));
    // Exporting does not touch the modified flag.
    QVERIFY(!grid.modified());
    grid.exportToFile(QString(), ',', false);  // no name: nothing written, no failure
}

void TestClipGrid::importReadsDelimitedText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte-order mark, which must not end up in the first title. It
    // holds a quoted field with a comma, an empty line, and a padded unquoted field.
    f.write("\xEF\xBB\xBFName,Text\r\n\"x, y\",z\r\n\r\n caf\xC3\xA9 ,\"quoted\"\r\n");
    f.close();

    ClipGrid grid;
    fillGrid(grid, {"old1", "old2", "old3", "old4", "old5"});
    grid.importFromCsv(dir.filePath("missing.csv"), false);
    // Six rows are the title plus the five old clips; a failed import leaves them and the modified
    // flag untouched.
    QCOMPARE(grid.gridRowCount(), 6);  // a missing file changes nothing
    QVERIFY(!grid.modified());

    grid.importFromCsv(path, false);
    QCOMPARE(grid.cell(0, 0), QString("Name"));
    QCOMPARE(grid.cell(1, 0), QString("Text"));
    // The header line goes to row 0 and the three data lines replace all five old clips. The empty
    // line becomes an empty row, the padding around "café" is trimmed, and quotes are stripped.
    QCOMPARE(gridColumn(grid, 0), (QStringList{"x, y", "", QString::fromUtf8("café")}));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"z", "", "quoted"}));
    QCOMPARE(gridTags(grid), (QList<int>{-1, -1, -1}));
    QVERIFY(grid.modified());

    grid.importFromFile(path, ',', true, true);  // appended after the rows present
    // Appending adds the three data lines after the three present, 1 + 3 + 3 rows, without the
    // header, so row 4 holds the first appended line.
    QCOMPARE(grid.gridRowCount(), 7);
    QCOMPARE(grid.cell(0, 4), QString("x, y"));
}

void TestClipGrid::copyAndPasteRow()
{
    ClipGrid grid;
    fillGrid(grid, {"text one", "other"}, {"title", ""});
    grid.copyRow(1);
    // A copied row goes to the clipboard as its cells joined by a tab, title first.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("title\ttext one"));
    // Pasting splits at the tab into columns and updates the row's record as well as its cells.
    grid.pasteRow(2);
    QCOMPARE(grid.cell(0, 2), QString("title"));
    QCOMPARE(grid.cell(1, 2), QString("text one"));
    QCOMPARE(grid.gridModel()->record(2)->title, QString("title"));
    QVERIFY(grid.modified());

    grid.setModified(false);
    QGuiApplication::clipboard()->setText("only the title");
    grid.pasteRow(2);  // a column without a field keeps its text
    QCOMPARE(grid.cell(0, 2), QString("only the title"));
    QCOMPARE(grid.cell(1, 2), QString("text one"));
    QGuiApplication::clipboard()->clear();
    grid.setModified(false);
    // An empty clipboard changes nothing, so the grid stays unmodified.
    grid.pasteRow(2);
    QVERIFY(!grid.modified());
}

void TestClipGrid::columnWidthsSaveAndLoad()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("widths.ini");
    ClipGrid grid;
    grid.setObjectName("StringGrid1");
    QSignalSpy changed(&grid, &ClipGrid::columnWidthsChanged);
    grid.setColumnWidth(0, 77);
    grid.setColumnWidth(1, 211);
    // Each width change emits columnWidthsChanged, so two changes give at least two signals.
    QVERIFY(changed.size() >= 2);
    grid.saveColumnWidths(ini);
    // The widths go into a group named after the object name, one ColWidth key per column.
    QCOMPARE(readAll(ini), QByteArray("[StringGrid1]\nColWidth0=77\nColWidth1=211\n"));

    ClipGrid other;
    // The same object name is what lets a second grid find the saved group.
    other.setObjectName("StringGrid1");
    other.loadColumnWidths(ini);
    QCOMPARE(other.columnWidth(0), 77);
    QCOMPARE(other.columnWidth(1), 211);
}

SNAPHOLD_TEST_MAIN(TestClipGrid)
#include "tst_clipgrid.moc"
