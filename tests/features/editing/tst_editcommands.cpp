#include "AppFixture.h"
#include "GridFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/MessageBoxes.h"
#include "features/editing/EditCommands.h"
#include "features/lists/ListCommands.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

// The main window's layout, option display and clip editing commands.
class TestEditCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void toolbarButtons_data();
    void toolbarButtons();
    void everyCommandIsThereAndOnlyWorkingOnesAreEnabled();
    void titleColumnAndClipColumnFit();
    void gridEditsOffSelectsWholeRows();
    void insertClip();
    void deleteSelectedClips();
    void removeDuplicates();
    void movesAtBothEnds();
    void sortKeepsRecordsWithTheirTexts();
    void clearList();
    void changesAreKnownAtOnce();
    void inPlaceTitleEditIsSaved();
    void caretGoesBeforeTrailingBlanks();
    void inPlaceEditingLosesNothing_data();
    void inPlaceEditingLosesNothing();

private:
    void makeForm(const QStringList &texts, const QStringList &titles = {});
    QStringList clips() const { return gridColumn(m_form->document().grid(), 1); }

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
};

void TestEditCommands::init()
{
    m_app = std::make_unique<AppFixture>();
}

void TestEditCommands::cleanup()
{
    m_form.reset();
    m_app.reset();
}

void TestEditCommands::makeForm(const QStringList &texts, const QStringList &titles)
{
    if (!texts.isEmpty())
        m_app->config.ClipRows = int(texts.size()) + 1;
    m_form = std::make_unique<MainWindow>();
    ClipGridModel &model = *m_form->document().grid().gridModel();
    for (int i = 0; i < texts.size(); ++i) {
        model.setClipType(i + 1, quint16(100 + i));  // a tag that follows the row
        model.setCell(1, i + 1, texts[i]);
        if (i < titles.size())
            model.setCell(0, i + 1, titles[i]);
    }
    m_form->document().grid().setModified(false);
}

void TestEditCommands::toolbarButtons_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("visible");
    const QStringList all{"btnNew",    "btnOpen",   "btnSave",    "btnExportClip",       "btnZoom",
                          "btnInsert", "btnDelete", "btnOptions", "btnSuspendArchiving", "btnAppendMode"};
    QTest::newRow("2") << 2 << QStringList{"btnNew"};
    QTest::newRow("2046") << 2046 << all;
    QTest::newRow("0") << 0 << QStringList{};
    QTest::newRow("1006")
        << 1006
        << QStringList{"btnNew", "btnOpen", "btnSave", "btnZoom", "btnInsert", "btnDelete", "btnOptions", "btnSuspendArchiving"};
}

void TestEditCommands::toolbarButtons()
{
    QFETCH(int, mask);
    QFETCH(QStringList, visible);
    m_app->config.VisibleToolBarButtons = quint16(mask);
    makeForm({});
    QStringList shown;
    for (QAction *a : m_form->findChild<QToolBar *>("ToolBar1")->actions())
        if (!a->isSeparator() && a->isVisible())
            shown << a->objectName();
    QCOMPARE(shown, visible);
    QCOMPARE(m_form->action("btnInsert")->toolTip(), QString("Insert Clip"));
    QVERIFY(!m_form->action("btnSave")->icon().isNull());
}

void TestEditCommands::everyCommandIsThereAndOnlyWorkingOnesAreEnabled()
{
    makeForm({});
    const QStringList working{"NewClipList1", "OpenClipList1", "SaveClipList1", "SaveAs1", "EditClipList1",
                              "AppendClipList1", "Exit1", "InsertClip1", "Delete1", "RemoveDuplicates1",
                              "SelectClip1", "SelectAll1", "MoveDown1", "MoveUp1", "SortClips1",
                              "SortDescending1", "AppendMode1", "SuspendClipArchiving1", "Minimize1",
                              "ImportTextFile1", "ExportCliptoFile1", "BackupClipLists1", "Contents1", "About1",
                              "CheckforNewVersion1", "Options1", "Find1", "FindandReplace1", "Expand1", "ZoomIn1",
                              "btnZoom", "ChangeColor1"};
    const QStringList later{"Contract1"};  // Zoom Out: only while the zoom editor is open
    for (const QString &name : working) {
        QVERIFY2(m_form->action(name), qPrintable(name));
        QVERIFY2(m_form->action(name)->isEnabled(), qPrintable(name));
    }
    for (const QString &name : later) {
        QVERIFY2(m_form->action(name), qPrintable(name));
        QVERIFY2(!m_form->action(name)->isEnabled(), qPrintable(name));
    }
    QCOMPARE(m_form->action("SelectAll1")->text(), QString("Copy &All Clips to Clipboard"));
    QCOMPARE(m_form->action("SelectAll1")->shortcut(), QKeySequence("Ctrl+Shift+A"));
    QCOMPARE(m_form->action("MoveUp1")->shortcut(), QKeySequence("Ctrl+Shift+U"));
    QVERIFY(!m_form->action("ClearClipList1")->isVisible());
    QCOMPARE(m_form->findChild<QMenu *>("popupTray")->defaultAction(), m_form->action("Restore2"));
}

void TestEditCommands::titleColumnAndClipColumnFit()
{
    m_app->config.ShowClipTitles = true;
    m_app->config.ClipTitleLength = 100;
    makeForm({"a"});
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
    ClipGrid &grid = m_form->document().grid();
    QCOMPARE(grid.columnWidth(0), 100);
    QCOMPARE(grid.columnWidth(1), grid.viewport()->width() - 100);
    m_form->resize(m_form->width() + 80, m_form->height());
    TRY_COMPARE(grid.columnWidth(1), grid.viewport()->width() - 100);

    grid.setColumnWidth(0, 140);  // the user drags the border
    QCOMPARE(m_app->config.ClipTitleLength, quint16(140));
    grid.setColumnWidth(0, 0);  // dragged shut: the stored width stays
    QCOMPARE(m_app->config.ClipTitleLength, quint16(140));
    QCOMPARE(grid.columnWidth(1), grid.viewport()->width());
}

void TestEditCommands::gridEditsOffSelectsWholeRows()
{
    makeForm({"a", "b", "c"});
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
    ClipGrid &grid = m_form->document().grid();
    const QRect cell = grid.visualRect(grid.gridModel()->viewIndex(1, 2));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid.selectionModel()->selectedIndexes().size(), 2);  // both columns
    const QRect other = grid.visualRect(grid.gridModel()->viewIndex(1, 3));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, other.center());
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 2);

    m_app->config.GridEdits = true;
    m_form->refreshOptions();
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectItems);
    QVERIFY(grid.editTriggers() & QAbstractItemView::DoubleClicked);
    m_app->config.GridEdits = false;
    m_form->refreshOptions();
    QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestEditCommands::insertClip()
{
    makeForm({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    m_form->document().setCurrentRow(3);
    m_form->action("InsertClip1")->trigger();
    QCOMPARE(m_form->document().grid().gridRowCount(), 12);  // 11 clip rows
    QCOMPARE(clips().mid(0, 5), (QStringList{"1", "2", "", "3", "4"}));
    const ClipRecord *record = m_form->document().grid().gridModel()->record(3);
    QVERIFY(record);
    QCOMPARE(record->type, quint16(1));
    QCOMPARE(record->color, clWindow);
    QCOMPARE(m_form->document().grid().gridModel()->record(4)->type, quint16(102));
    QCOMPARE(m_form->document().currentRow(), 3);
    QVERIFY(m_form->document().listChanged());

    for (int r : {-1, 0}) {
        m_form->document().setCurrentRow(r);
        m_form->features().editing->insertClip();
        QCOMPARE(m_form->document().grid().gridRowCount(), 12);
    }
}

void TestEditCommands::deleteSelectedClips()
{
    makeForm({"1", "2", "3", "4", "5", "6"});
    ClipGrid &grid = m_form->document().grid();
    grid.selectionModel()->select(QItemSelection(grid.gridModel()->viewIndex(0, 2), grid.gridModel()->viewIndex(1, 4)),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_form->document().setCurrentRow(1);
    m_form->action("Delete1")->trigger();
    QCOMPARE(clips(), (QStringList{"1", "5", "6", "", "", ""}));
    QCOMPARE(gridTags(grid), (QList<int>{100, 104, 105, -1, -1, -1}));
    QVERIFY(m_form->document().listChanged());
    QCOMPARE(m_form->document().currentRow(), 1);

    m_form->document().setCurrentRow(-1);  // no current clip: nothing is deleted
    grid.selectRow(0);
    m_form->features().editing->deleteClips();
    QCOMPARE(clips().first(), QString("1"));
}

void TestEditCommands::removeDuplicates()
{
    makeForm({"a", "A", "a", "", ""});
    m_form->action("RemoveDuplicates1")->trigger();
    QCOMPARE(clips(), (QStringList{"a", "A", "", "", ""}));
    QCOMPARE(gridTags(m_form->document().grid()), (QList<int>{100, 101, 103, 104, -1}));
    QVERIFY(m_form->document().listChanged());
}

void TestEditCommands::movesAtBothEnds()
{
    makeForm({"1", "2", "3"});
    m_form->document().setCurrentRow(1);
    m_form->action("MoveUp1")->trigger();  // the first row cannot go up
    QCOMPARE(clips(), (QStringList{"1", "2", "3"}));
    m_form->action("MoveDown1")->trigger();
    QCOMPARE(clips(), (QStringList{"2", "1", "3"}));
    QCOMPARE(m_form->document().currentRow(), 2);
    m_form->document().setCurrentRow(3);
    m_form->action("MoveDown1")->trigger();  // the last row cannot go down
    QCOMPARE(clips(), (QStringList{"2", "1", "3"}));
    m_form->action("MoveUp1")->trigger();
    QCOMPARE(clips(), (QStringList{"2", "3", "1"}));
    QCOMPARE(gridTags(m_form->document().grid()), (QList<int>{101, 102, 100}));
    m_form->document().setCurrentRow(0);  // the title row
    m_form->action("MoveDown1")->trigger();
    QCOMPARE(clips(), (QStringList{"2", "3", "1"}));
}

void TestEditCommands::sortKeepsRecordsWithTheirTexts()
{
    makeForm({"pear", "apple", "fig"}, {"p", "a", "f"});
    m_form->document().grid().gridModel()->setClipColor(2, 0x0000FF);
    m_form->action("SortClips1")->trigger();
    QCOMPARE(clips(), (QStringList{"apple", "fig", "pear"}));
    QCOMPARE(gridColumn(m_form->document().grid(), 0), (QStringList{"a", "f", "p"}));
    QCOMPARE(gridTags(m_form->document().grid()), (QList<int>{101, 102, 100}));
    QCOMPARE(m_form->document().grid().gridModel()->record(1)->color, 0x0000FF);
    QCOMPARE(m_form->document().grid().sortColumn(), -1);  // the indicator is not moved
    m_form->action("SortDescending1")->trigger();
    QCOMPARE(clips(), (QStringList{"pear", "fig", "apple"}));
}

void TestEditCommands::clearList()
{
    makeForm({"1", "2"});
    m_app->config.LastUsedClipFile = "/somewhere/list.clp";
    MessageBoxSeam::setNextAnswer(QMessageBox::No);
    m_form->features().editing->clearClipList();
    QCOMPARE(clips(), (QStringList{"1", "2"}));
    QCOMPARE(MessageBoxSeam::lastText(), QString("Are you sure you want to clear the clip list?"));
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    m_form->features().editing->clearClipList();
    QCOMPARE(clips(), (QStringList{"", ""}));
    QVERIFY(m_app->config.LastUsedClipFile.isEmpty());
    QVERIFY(!m_form->document().listChanged());
}

void TestEditCommands::changesAreKnownAtOnce()
{
    makeForm({"b", "a"});
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
    m_form->document().grid().setFocus();
    TRY_VERIFY(m_form->document().grid().hasFocus());
    m_form->document().setCurrentRow(1);
    QTest::keyClick(&m_form->document().grid(), Qt::Key_Insert);  // the Insert key inserts
    QCOMPARE(clips(), (QStringList{"", "b", "a"}));
    // Known at once, while the grid still has the focus.
    QVERIFY(m_form->document().listChanged());
}

void TestEditCommands::inPlaceTitleEditIsSaved()
{
    m_app->config.GridEdits = true;
    makeForm({"text"});
    ClipGridModel &model = *m_form->document().grid().gridModel();
    model.setData(model.viewIndex(0, 1), QString("My title"), Qt::EditRole);  // what the editor stores
    QCOMPARE(model.record(1)->title, QString("My title"));
    const QString file = m_app->config.ClipFolderLocation + "titled.clp";
    FileDialogSeam::setNextFileName(file);
    m_form->features().listFiles->saveClipList();
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("\x01My title\t100\t-16777211\t\r\ntext\r\n"));
}

void TestEditCommands::caretGoesBeforeTrailingBlanks()
{
    m_app->config.GridEdits = true;
    makeForm({"abc  "});
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
    ClipGrid &grid = m_form->document().grid();
    grid.edit(grid.gridModel()->viewIndex(1, 1));
    QLineEdit *editor = grid.findChild<QLineEdit *>();
    QVERIFY(editor);
    TRY_COMPARE(editor->cursorPosition(), 3);
    QVERIFY(!editor->hasSelectedText());
}

void TestEditCommands::inPlaceEditingLosesNothing_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("deleteFirst");      // Delete the first clip, then edit the row Delete appends
    QTest::addColumn<QStringList>("edits");     // "column:keys": the cell's editor opened, the keys typed
    QTest::addColumn<QString>("then");          // leave (the focus goes elsewhere), save or exit
    QTest::addColumn<QStringList>("expected");  // the clip texts afterwards
    QTest::addColumn<QByteArray>("saved");      // the file written by save or exit

    QString longClip;
    for (int i = 0; i < 4000; ++i)
        longClip += "0123456789";
    const QString marked = "a\u00a0b\r\nc\u2028d\r\n";
    const QString oneLine = "p\u00a0q\u2029r\u2028s";
    QTest::newRow("a 40,000-character clip opened and left")
        << QStringList{longClip} << false << QStringList{"1:"} << "leave" << QStringList{longClip} << QByteArray();
    QTest::newRow("U+00A0 and U+2028 in a multi-line clip opened and left")
        << QStringList{marked} << false << QStringList{"1:"} << "leave" << QStringList{marked} << QByteArray();
    QTest::newRow("U+00A0, U+2029 and U+2028 in a one-line clip opened and left")
        << QStringList{oneLine} << false << QStringList{"1:"} << "leave" << QStringList{oneLine} << QByteArray();
    QTest::newRow("a character typed among them keeps them")
        << QStringList{marked} << false << QStringList{"1:z"} << "leave"
        << QStringList{"a\u00a0b\r\nc\u2028dz\r\n"} << QByteArray();
    QTest::newRow("Save with the editor open")
        << QStringList{"old"} << false << QStringList{"1:new"} << "save" << QStringList{"oldnew"}
        << QByteArray("\x01\t100\t-16777211\t\r\noldnew\r\n\x0c\r\n");
    QTest::newRow("Exit with the editor open")
        << QStringList{"old"} << false << QStringList{"1:new"} << "exit" << QStringList{"oldnew"}
        << QByteArray("\x01\t100\t-16777211\t\r\noldnew\r\n\x0c\r\n");
    QTest::newRow("a title typed on a row appended by Delete")
        << QStringList{"a", "b"} << true << QStringList{"1:new", "0:Title"} << "save" << QStringList{"b", "new"}
        << QByteArray("\x01\t101\t-16777211\t\r\nb\r\n\x0c\r\n\x01Title\t1\t-16777211\t\r\nnew\r\n\x0c\r\n");
}

void TestEditCommands::inPlaceEditingLosesNothing()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, deleteFirst);
    QFETCH(QStringList, edits);
    QFETCH(QString, then);
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, saved);
    m_app->config.GridEdits = true;
    m_app->config.minimizeToTray = false;
    m_app->config.ShowClipTitles = true;  // titles are typed where they can be seen
    makeForm(texts);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get(), Patience::deadline()));
    ClipGrid &grid = m_form->document().grid();
    ClipGridModel &model = *grid.gridModel();
    grid.setFocus();
    int row = 1;
    if (deleteFirst) {
        grid.selectionModel()->select(model.viewIndex(1, 1), QItemSelectionModel::ClearAndSelect);
        m_form->features().editing->deleteClips();
        row = int(texts.size());
        QVERIFY(!model.record(row));
    }
    for (const QString &edit : edits) {
        const QModelIndex index = model.viewIndex(edit.section(':', 0, 0).toInt(), row);
        grid.setCurrentIndex(index);  // closes the editor of the previous cell
        grid.edit(index);
        QWidget *editor = grid.indexWidget(index);
        QVERIFY(editor);
        QCoreApplication::processEvents();  // the caret is placed
        QTest::keyClicks(editor, edit.section(':', 1));
    }

    const QString file = m_app->config.ClipFolderLocation + "edited.clp";
    if (then == "leave") {
        m_form->document().textEditor().show();
        m_form->document().textEditor().setFocus();
        TRY_VERIFY(!grid.indexWidget(grid.currentIndex()));
        QCOMPARE(m_form->document().listChanged(), expected != texts);
    } else if (then == "save") {
        FileDialogSeam::setNextFileName(file);
        m_form->features().listFiles->saveClipList();
    } else {
        m_app->config.AutoSaveOnClose = true;
        m_app->config.LastUsedClipFile = file;
        m_form->action("Exit1")->trigger();
    }
    QCOMPARE(clips().mid(0, int(expected.size())), expected);
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        if (grid.cell(1, r).isEmpty())
            continue;
        QVERIFY(model.record(r));
        QCOMPARE(model.record(r)->text, grid.cell(1, r));
        QCOMPARE(model.record(r)->title, grid.cell(0, r));
    }
    if (!saved.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
    }
}

SNAPHOLD_TEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
