/*
 * Sets up a five-row list file holding four clips, then opens a main window that loads it through
 * LastUsedClipFile. makeForm() checks that loading alone leaves the list unchanged. The three exit
 * tests get the same fourteen edit names from editingPaths(). editFor() turns each name into a
 * lambda that drives the window. Results are checked by comparing the file's bytes with the bytes
 * written in init() and with an encoding of the live grid, or by comparing rows() before and after
 * a recovery. The remaining tests each build their own window and drive it through actions,
 * dialogs, seams, keys or a helper process.
 */
#include "AppFixture.h"
#include "GridFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/shell/ColorDialog.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/MessageBoxes.h"
#include "document/ClipList.h"
#include "document/GridListFile.h"
#include "features/capture/CaptureCommands.h"
#include "features/editing/EditCommands.h"
#include "features/editing/GridMouse.h"
#include "features/find/FindReplaceDialog.h"
#include "features/lists/ListCommands.h"
#include "features/lists/ListRecovery.h"
#include "features/lists/TextFileCommands.h"
#include "features/options/OptionsCommand.h"
#include "features/options/OptionsDialog.h"
#include "features/zoom/ZoomCommands.h"
#include "storage/ClipListFormat.h"
#include "storage/RecoveryJournal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

// Every way of editing the list reaches the list's changed state: the edit
// is saved at exit with auto-save on, asked about with the prompt on, and
// recovered after a run that ended without closing. The zoom editor keeps to
// the clip it was opened on; the options never cut the list; the open list
// follows its folder; the hidden title column is never edited.
class TestEditsKept : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // Each of the three exit tests takes its rows from editingPaths(), so every edit path runs
    // under auto-save, the prompt and recovery alike.
    void savedAtExit_data() { editingPaths(); }
    void savedAtExit();
    void askedAboutAtExit_data() { editingPaths(); }
    void askedAboutAtExit();
    void recoveredAfterAKill_data() { editingPaths(); }
    void recoveredAfterAKill();
    void zoomEditorFollowsItsClip_data();
    void zoomEditorFollowsItsClip();
    void optionsNeverDropAClip_data();
    void optionsNeverDropAClip();
    void openListFollowsAMovedClipFolder();
    void hiddenTitleColumnIsNeverCurrent();
    void arrowKeysMoveTheCurrentClip();
    void endWithoutQuestionsClosesTheOpenQuestion();
    void aChangeJustBeforeTheProcessExitsIsJournaled();

private:
    using Edit = std::function<void(TestEditsKept &)>;
    static void editingPaths();
    static Edit editFor(const QString &path);
    void makeForm();
    FindReplaceDialog *replaceDialog(const QString &find, const QString &replace);
    // Encodes the live grid the same way init() encodes the original, so a file on disk can be
    // compared byte for byte with what the window holds now.
    QByteArray listBytes() const { return EncodeClipList(*m_form->document().grid().gridModel()); }
    // The list's rows up to the last one holding anything, with their
    // records: what a save or a recovery must give back.
    static QStringList rows(const ClipGrid &grid);

    // Owns the configuration the window reads; cleanup() resets it only after the window is gone.
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
    // The list file in the fixture's clip folder, named work.clp, which the window opens at start.
    QString m_list;
    // The bytes init() wrote; a save must produce different bytes, and an unanswered question must
    // leave exactly these.
    QByteArray m_original;
    // rows() of the list as written, used to prove that a recovered list really holds the edit.
    QStringList m_originalRows;
};

void TestEditsKept::init()
{
    m_app = std::make_unique<AppFixture>();
    // Five grid rows take the four clips below, with room to spare for an insert.
    m_app->config.ClipRows = 5;
    m_app->config.minimizeToTray = false;
    m_list = m_app->config.ClipFolderLocation + "work.clp";
    ClipGrid grid;
    SetUpClipRows(*grid.gridModel(), 5);
    // The text "apple" appears twice, at rows 2 and 4, so that remove duplicates and replace all
    // each have something to change.
    fillGrid(grid, {"pear", "apple", "fig", "apple"}, {"p", "a", "f", "a2"});
    m_original = EncodeClipList(*grid.gridModel());
    m_originalRows = rows(grid);
    writeFile(m_list, m_original);
    // Setting this makes every window built later open the list just written.
    m_app->config.LastUsedClipFile = m_list;
}

void TestEditsKept::cleanup()
{
    // The window is destroyed first, while the fixture it was built under still exists; the colour
    // seam is cleared so that a colour queued by one row does not reach the next.
    m_form.reset();
    ColorDialogSeam::reset();
    m_app.reset();
}

void TestEditsKept::makeForm()
{
    m_form = std::make_unique<MainWindow>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
    // The first row of clips is the heading row, so clip rows start at 1: "pear" is row 1, "apple"
    // row 2, "fig" row 3, "apple" row 4.
    QCOMPARE(gridColumn(m_form->document().grid(), 1), (QStringList{"pear", "apple", "fig", "apple"}));
    QVERIFY(!m_form->document().listChanged());
}

QStringList TestEditsKept::rows(const ClipGrid &grid)
{
    QStringList shown;
    // Starts at fixedRows() so the heading is skipped; each row reads title|text|type|colour, e.g.
    // "p|pear|…" for row 1, and a row with no record gets type 0 and clWindow.
    for (int r = grid.fixedRows(); r < grid.gridRowCount(); ++r) {
        const ClipRecord *record = grid.gridModel()->record(r);
        shown << QStringLiteral("%1|%2|%3|%4")
                     .arg(grid.cell(0, r), grid.cell(1, r))
                     .arg(record ? record->type : 0)
                     .arg(record ? record->color : clWindow);
    }
    // A row whose title and text are both empty starts with "||"; only such rows at the end are
    // dropped, so an empty row between clips still counts.
    while (!shown.isEmpty() && shown.last().startsWith(QLatin1String("||")))
        shown.removeLast();
    return shown;
}

FindReplaceDialog *TestEditsKept::replaceDialog(const QString &find, const QString &replace)
{
    // Opens the replace dialog through the menu action and fills both fields; a null return makes
    // press() fail its QVERIFY instead of clicking.
    m_form->action("FindandReplace1")->trigger();
    auto *dialog = m_form->findChild<FindReplaceDialog *>("ReplaceDialog1");
    if (!dialog)
        return nullptr;
    dialog->findChild<QLineEdit *>("edtFind")->setText(find);
    dialog->findChild<QLineEdit *>("edtReplace")->setText(replace);
    return dialog;
}

void TestEditsKept::editingPaths()
{
    QTest::addColumn<QString>("path");
    // The row names here must match the keys in editFor() exactly; an unknown name gets an empty
    // std::function back.
    for (const char *path : {"cell edit", "title", "zoom left open", "zoom finished", "replace", "replace all",
                             "colour", "load into clip", "drop", "insert", "delete", "move", "sort",
                             "remove duplicates"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

TestEditsKept::Edit TestEditsKept::editFor(const QString &path)
{
    // Row 2 column 1 is the first "apple"; the zoom editor is opened on it and " zoomed" appended
    // at its end, and the editor is left open.
    auto zoomInto = [](TestEditsKept &t) {
        t.m_form->document().setCurrentRow(2);
        t.m_form->document().setCurrentColumn(1);
        t.m_form->features().zoom->toggleZoom();
        QTextCursor cursor(t.m_form->document().textEditor().document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(" zoomed");
    };
    // Records a failure if the dialog was not found, then clicks the named button.
    auto press = [](FindReplaceDialog *dialog, const char *button) {
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(button)->click();
    };
    // Built once on first use and shared by every test row.
    static const QHash<QString, Edit> edits = {
        {"cell edit",
         [](TestEditsKept &t) {
             // What the in-place editor does at every keystroke.
             ClipGridModel &model = *t.m_form->document().grid().gridModel();
             // viewIndex(1, 1) is the text cell of row 1, "pear".
             model.setData(model.viewIndex(1, 1), "pear edited", Qt::EditRole);
         }},
        {"title",
         [](TestEditsKept &t) {
             ClipGridModel &model = *t.m_form->document().grid().gridModel();
             // viewIndex(0, 3) is the title cell of row 3, the "f" over "fig".
             model.setData(model.viewIndex(0, 3), "new title", Qt::EditRole);
         }},
        {"zoom left open", zoomInto},
        {"zoom finished",
         [zoomInto](TestEditsKept &t) {
             zoomInto(t);
             // The second toggle closes the editor, so here the text reaches the clip when the
             // zoom ends, whereas in "zoom left open" the exit or the journal must collect it.
             t.m_form->features().zoom->toggleZoom();
         }},
        {"replace",
         [press](TestEditsKept &t) {
             // Row 1 holds "pear", so the first "apple" lies below the row the replace starts on.
             t.m_form->document().setCurrentRow(1);
             t.m_form->document().setCurrentColumn(1);
             press(t.replaceDialog("apple", "plum"), "btnReplace");
         }},
        {"replace all",
         [press](TestEditsKept &t) {
             t.m_form->document().setCurrentRow(1);
             t.m_form->document().setCurrentColumn(1);
             // Replace all works from row 1 down, so both "apple" rows, 2 and 4, become "plum".
             press(t.replaceDialog("apple", "plum"), "btnReplaceAll");
         }},
        {"colour",
         [](TestEditsKept &t) {
             t.m_form->document().setCurrentRow(3);
             // The seam hands changeClipColor this colour in place of a real dialog; row 3 is
             // "fig".
             ColorDialogSeam::setNextColor(QColor(0, 128, 255));
             t.m_form->features().editing->changeClipColor();
         }},
        {"load into clip",
         [](TestEditsKept &t) {
             const QString text = t.m_app->home.path() + "/loaded.txt";
             writeFile(text, "loaded from a file");
             t.m_form->document().grid().selectRow(1);
             // The seam supplies the file name, so the load runs without an open-file dialog.
             FileDialogSeam::setNextFileName(text);
             t.m_form->features().textFiles->loadTextFileIntoClip();
         }},
        {"drop",
         [](TestEditsKept &t) {
             t.m_form->document().setCurrentRow(2);
             MessageBoxSeam::setNextAnswer(QMessageBox::Yes);  // replace the clip
             t.m_form->features().gridMouse->dropText("dropped");
         }},
        {"insert",
         [](TestEditsKept &t) {
             // An empty clip is not kept by the list files: the inserted
             // row is written in.
             t.m_form->document().setCurrentRow(2);
             t.m_form->features().editing->insertClip();
             ClipGridModel &model = *t.m_form->document().grid().gridModel();
             // The empty clip was inserted at row 2, so viewIndex(1, 2) is that new row and the
             // first "apple" is now row 3.
             model.setData(model.viewIndex(1, 2), "inserted", Qt::EditRole);
         }},
        {"delete",
         [](TestEditsKept &t) {
             t.m_form->document().setCurrentRow(2);
             t.m_form->document().grid().selectRow(1);
             t.m_form->features().editing->deleteClips();
         }},
        {"move",
         [](TestEditsKept &t) {
             t.m_form->document().setCurrentRow(1);
             // Moves "pear" from row 1 below "apple".
             t.m_form->features().editing->moveClipDown();
         }},
        {"sort", [](TestEditsKept &t) { t.m_form->features().editing->sortAscending(); }},
        {"remove duplicates", [](TestEditsKept &t) { t.m_form->features().editing->removeDuplicates(); }},
    };
    return edits.value(path);
}

void TestEditsKept::savedAtExit()
{
    QFETCH(QString, path);
    m_app->config.AutoSaveOnClose = true;
    m_app->config.PromptToSaveChangesOnClose = false;
    makeForm();
    editFor(path)(*this);
    // A zoom editor left open has not yet handed its text to the list, so being zoomed is accepted
    // in place of listChanged().
    QVERIFY(m_form->document().listChanged() || m_form->features().zoom->isZoomed());
    m_form->action("Exit1")->trigger();
    QVERIFY(!m_form->isVisible());
    const QByteArray saved = readAll(m_list);
    // The file must differ from the original and match the live grid exactly, so the exit wrote
    // what the window held, including text from an open zoom editor.
    QVERIFY(saved != m_original);
    QCOMPARE(saved, listBytes());
    // Auto-save writes without asking, so no question about saving may be the last box shown.
    QCOMPARE(MessageBoxSeam::lastText().contains("Save"), false);
}

void TestEditsKept::askedAboutAtExit()
{
    QFETCH(QString, path);
    m_app->config.AutoSaveOnClose = false;
    m_app->config.PromptToSaveChangesOnClose = true;
    makeForm();
    editFor(path)(*this);
    // Some edits, such as the drop, already answered a box through the seam, so the count is taken
    // here; exactly one more box at exit means only the save question was asked.
    const int asked = MessageBoxSeam::shownCount();
    MessageBoxSeam::setNextAnswer(QMessageBox::Save);
    m_form->action("Exit1")->trigger();
    QCOMPARE(MessageBoxSeam::shownCount(), asked + 1);
    QCOMPARE(MessageBoxSeam::lastText(), QString("Save Clipboard List?"));
    const QByteArray saved = readAll(m_list);
    QVERIFY(saved != m_original);
    QCOMPARE(saved, listBytes());
}

void TestEditsKept::recoveredAfterAKill()
{
    QFETCH(QString, path);
    m_app->config.AutoSaveOnClose = false;
    m_app->config.PromptToSaveChangesOnClose = true;
    makeForm();
    // The journal starts after the list has loaded, so whatever it records comes from the edit
    // alone.
    m_form->features().recovery->startRecoveryJournal();
    editFor(path)(*this);
    // Nothing but the edit itself makes the record, within the journal's
    // batching second.
    TRY_VERIFY(RecoveryJournal().recover().has_value());
    m_form->features().recovery->waitForJournal();
    // rows() carries each clip's type and colour as well as its text, so the colour edit shows in
    // this comparison too.
    const QStringList edited = rows(m_form->document().grid());
    QVERIFY(edited != m_originalRows);
    // The run ends without closing, as a kill would end it; the next start
    // offers the list back.
    m_form.reset();
    // The last-used path is set again so that the next window opens the same list and checks it
    // against the journal.
    m_app->config.LastUsedClipFile = m_list;
    auto next = std::make_unique<MainWindow>();
    // Yes accepts the list the journal offers back.
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    next->features().recovery->startRecoveryJournal();
    QVERIFY(MessageBoxSeam::lastText().startsWith("Snaphold did not close properly."));
    QCOMPARE(rows(next->document().grid()), edited);
}

void TestEditsKept::zoomEditorFollowsItsClip_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    // "banana" (row 2) is open in the zoom editor with " split" typed at its end.
    QTest::newRow("a capture above it") << "capture" << QStringList{"new", "zucchini", "banana split", "apple"};
    // The empty inserted clip sits at row 1 above banana and keeps the empty string, because
    // trailing empties alone are trimmed.
    QTest::newRow("an insert above it") << "insert" << QStringList{"", "zucchini", "banana split", "apple", "cherry"};
    QTest::newRow("a sort") << "sort" << QStringList{"apple", "banana split", "cherry", "zucchini"};
    // Banana goes from row 2 down twice, to row 4, and carries its typed text with it.
    QTest::newRow("a move") << "move" << QStringList{"zucchini", "apple", "cherry", "banana split"};
    // Find moves the current row to "apple" at row 3, but the editor keeps writing to banana.
    QTest::newRow("find next") << "find" << QStringList{"zucchini", "banana split", "apple", "cherry"};
    // After banana is deleted, closing the editor gives its text back as the first clip, ahead of
    // the three left.
    QTest::newRow("its deletion") << "delete" << QStringList{"banana split", "zucchini", "apple", "cherry"};
    // The edit was taken in (by a journal record) before captures pushed
    // the clip off the full list.
    QTest::newRow("pushed out after a take-in")
        << "captures" << QStringList{"banana split", "new 3", "new 2", "new 1", "zucchini"};
}

void TestEditsKept::zoomEditorFollowsItsClip()
{
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    // Four clips leave free rows for one capture or insert; the three captures overflow the list
    // and push "banana" off its end.
    m_app->config.ClipRows = 6;
    // No list is loaded, so the grid is filled directly below.
    m_app->config.LastUsedClipFile.clear();
    m_form = std::make_unique<MainWindow>();
    fillGrid(m_form->document().grid(), {"zucchini", "banana", "apple", "cherry"});
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
    ClipGrid &grid = m_form->document().grid();
    m_form->document().setCurrentRow(2);
    m_form->document().setCurrentColumn(1);
    grid.selectRow(1);
    m_form->features().zoom->toggleZoom();
    // The editor opens on the current cell, banana's text.
    QCOMPARE(m_form->document().textEditor().toPlainText(), QString("banana"));
    QTextCursor cursor(m_form->document().textEditor().document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(" split");

    if (change == "capture") {
        m_form->features().capture->archiveClipboardText("new");
        QCOMPARE(grid.selectionTop(), 1);  // the new clip is selected
    } else if (change == "insert") {
        m_form->document().setCurrentRow(1);
        m_form->features().editing->insertClip();
    } else if (change == "sort") {
        m_form->features().editing->sortAscending();
    } else if (change == "move") {
        m_form->document().setCurrentRow(2);
        m_form->features().editing->moveClipDown();
        m_form->features().editing->moveClipDown();
    } else if (change == "find") {
        m_form->document().setCurrentRow(1);
        m_form->action("Find1")->trigger();
        auto *find = m_form->findChild<FindReplaceDialog *>("FindDialog1");
        QVERIFY(find);
        find->findChild<QLineEdit *>("edtFind")->setText("apple");
        find->findChild<QPushButton *>("btnFindNext")->click();
        // Find Next starts below row 1 and stops at "apple" on row 3.
        QCOMPARE(m_form->document().currentRow(), 3);
    } else if (change == "captures") {
        // This writes the editor's text into banana's clip before the captures push that clip off
        // the full list.
        m_form->document().takeInOpenEditors();
        for (const char *text : {"new 1", "new 2", "new 3"})
            m_form->features().capture->archiveClipboardText(text);
    } else if (change == "delete") {
        m_form->document().setCurrentRow(2);
        grid.selectRow(1);
        m_form->features().editing->deleteClips();
    }
    m_form->features().zoom->toggleZoom();  // the editor is left: its text goes to its clip
    QStringList texts = gridColumn(grid, 1);
    // Trailing empty rows are dropped so that each expected list names only the clips.
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    QCOMPARE(texts, expected);
    // Every change, the typed text included, leaves the list marked changed.
    QVERIFY(m_form->document().listChanged());
}

void TestEditsKept::optionsNeverDropAClip_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("chosenRows");
    QTest::newRow("Cancel") << false << 5;
    QTest::newRow("OK with the same rows") << true << 5;
    QTest::newRow("OK with more rows") << true << 40;
}

void TestEditsKept::optionsNeverDropAClip()
{
    QFETCH(bool, ok);
    QFETCH(int, chosenRows);
    // A list of 30 clips opened where the settings say 5 rows.
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QStringLiteral("clip %1").arg(i);
    ClipGrid source;
    fillGrid(source, thirty);
    // Written over the list from init(), so the window opens thirty clips while the settings still
    // say 5 rows.
    writeFile(m_list, EncodeClipList(*source.gridModel()));
    m_form = std::make_unique<MainWindow>();
    // Thirty clips plus the heading row: the list's size wins over the configured 5.
    QCOMPARE(m_form->document().grid().gridRowCount(), 31);
    // A zero timer runs once showOptions() is inside the modal dialog's loop; it finds the dialog
    // as the active modal widget, types the row count and presses OK or Cancel.
    QTimer::singleShot(0, this, [ok, chosenRows] {
        auto *dialog = qobject_cast<OptionsDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>("edtRows")->setText(QString::number(chosenRows));
        dialog->findChild<QPushButton *>(ok ? "bitbtnOK" : "bitbtnCancel")->click();
    });
    m_form->features().options->showOptions();
    QStringList kept = gridColumn(m_form->document().grid(), 1);
    QCOMPARE(kept.mid(0, 30), thirty);
    // The row count never falls below the 31 the list needs: choosing 5 keeps 31, choosing 40
    // grows the grid to 40.
    QCOMPARE(m_form->document().grid().gridRowCount(), std::max(31, chosenRows));
    // The setting changes only when OK is pressed.
    QCOMPARE(m_app->config.ClipRows, ok ? chosenRows : 5);
    // Only growing past 31 rows, the case with 40, counts as a change to save.
    QCOMPARE(m_form->document().listChanged(), chosenRows > 31);
    m_form->features().listFiles->saveClipList();
    ClipGrid saved;
    saved.setGridRowCount(100);
    ClipGridModel &model = *saved.gridModel();
    // The saved file is decoded into a 100-row grid from row 1, so all thirty clips fit and can be
    // checked against the ones written.
    ApplyParsedClips(model, 1, DecodeClipList(readAll(m_list), 100));
    QCOMPARE(gridColumn(saved, 1).mid(0, 30), thirty);
}

void TestEditsKept::openListFollowsAMovedClipFolder()
{
    makeForm();
    const QString newFolder = m_app->home.path() + "/Moved/";
    QDir().mkpath(newFolder);
    // The handler points the clip folder at the new path and queues Yes for the question about
    // moving the lists.
    QTimer::singleShot(0, this, [newFolder] {
        auto *dialog = qobject_cast<OptionsDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>("edtClipFolderLocation")->setText(newFolder);
        MessageBoxSeam::setNextAnswer(QMessageBox::Yes);  // move the lists along
        dialog->findChild<QPushButton *>("bitbtnOK")->click();
    });
    m_form->features().options->showOptions();
    // Both the folder setting and the open list's path follow the move, and the old file is gone.
    QCOMPARE(m_app->config.ClipFolderLocation, newFolder);
    QCOMPARE(m_app->config.LastUsedClipFile, newFolder + "work.clp");
    QVERIFY(!QFile::exists(m_list));
    // setCell takes the column first, so this is the text of row 1.
    m_form->document().grid().setCell(1, 1, "after the move");
    m_form->features().listFiles->saveClipList();
    QVERIFY(!QFile::exists(m_list));  // never created again in the old folder
    QVERIFY(readAll(newFolder + "work.clp").contains("after the move"));
}

void TestEditsKept::hiddenTitleColumnIsNeverCurrent()
{
    m_app->config.ShowClipTitles = false;
    makeForm();
    ClipGrid &grid = m_form->document().grid();
    // With titles off, column 0 has zero width.
    QCOMPARE(grid.columnWidth(0), 0);
    QCOMPARE(grid.currentGridColumn(), 1);
    grid.setCurrentCell(0, 2);  // the title column, by whatever means
    QCOMPARE(grid.currentGridColumn(), 1);
    // Editing never opens in the hidden column.
    grid.setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid.setFocus();
    TRY_VERIFY(grid.hasFocus());
    // Left from column 1 would reach the hidden title column, but the current column stays 1.
    QTest::keyClick(&grid, Qt::Key_Left);
    QCOMPARE(grid.currentGridColumn(), 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    QVERIFY(grid.isEditingCell());
    QCOMPARE(grid.currentIndex().column(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape closed the editor without writing, and the title of row 2 is still "a".
    QCOMPARE(grid.cell(0, 2), QString("a"));
}

void TestEditsKept::arrowKeysMoveTheCurrentClip()
{
    makeForm();
    ClipGrid &grid = m_form->document().grid();
    grid.setFocus();
    TRY_VERIFY(grid.hasFocus());
    // Grid cell and document row both start on row 1, "pear".
    grid.setCurrentCell(1, 1);
    m_form->document().setCurrentRow(1);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Down);
    // Two presses of Down from row 1 reach row 3, and the document's current row follows the grid.
    QCOMPARE(grid.currentGridRow(), 3);
    QCOMPARE(m_form->document().currentRow(), 3);
    // The row commands act on the row the user sees highlighted; the new
    // empty row is highlighted then.
    m_form->features().editing->insertClip();
    // The empty clip goes in at row 3, where "fig" was, and "fig" moves down to row 4.
    QCOMPARE(gridColumn(grid, 1).mid(0, 5), (QStringList{"pear", "apple", "", "fig", "apple"}));
    QCOMPARE(grid.currentGridRow(), 3);
    QCOMPARE(grid.selectionTop(), 3);
    m_form->features().editing->deleteClips();
    // Deleting the highlighted empty row brings the first four clips back as they were.
    QCOMPARE(gridColumn(grid, 1).mid(0, 4), (QStringList{"pear", "apple", "fig", "apple"}));
}

void TestEditsKept::endWithoutQuestionsClosesTheOpenQuestion()
{
    // The save question is open (a real box) when a termination signal
    // comes: it closes unanswered, nothing is written, and the list stays in
    // the journal for the next start.
    m_app->config.AutoSaveOnClose = false;
    m_app->config.PromptToSaveChangesOnClose = true;
    makeForm();
    m_form->features().recovery->startRecoveryJournal();
    m_form->document().grid().setCell(1, 1, "unsaved");
    // The timer is parented to the window and runs inside the message box's own loop; it waits
    // until the box is modal and then ends the window from there.
    QTimer::singleShot(0, m_form.get(), [this] {
        TRY_VERIFY(QApplication::activeModalWidget());
        m_form->endWithoutQuestions();
    });
    MessageBoxSeam::reset();
    m_form->action("Exit1")->trigger();  // asks for real: no answer is queued
    TRY_VERIFY(!m_form->isVisible());
    // The unanswered question saved nothing: the file still holds the bytes from init().
    QCOMPARE(readAll(m_list), m_original);
    const auto left = RecoveryJournal().recover();
    // The journal still holds the list with the unsaved text, ready for the next start.
    QVERIFY(left.has_value());
    QVERIFY(std::any_of(left->clips.begin(), left->clips.end(),
                        [](const ParsedClip &clip) { return clip.text == "unsaved"; }));
}

void TestEditsKept::aChangeJustBeforeTheProcessExitsIsJournaled()
{
    // The toolkit ends the program with exit() when the X server goes away;
    // a change made a moment before is in the journal all the same.
    QTemporaryDir appFolder;
    // Runs the helper with the given arguments and the temporary folder, and returns its exit
    // code, or -1 if it did not finish in time or did not exit normally.
    auto probe = [&](const QStringList &args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(SNAPHOLD_HELPERS "/save_probe"), args + QStringList{appFolder.path()});
        return p.waitForFinished(Patience::deadline()) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // Three separate processes share one folder: the first prepares it, the second makes the
    // change and exits with the helper's code 1, and the third expects the journaled change.
    QCOMPARE(probe({"prepare"}), 0);
    QCOMPARE(probe({"exit-unjournaled"}), 1);
    QCOMPARE(probe({"recover-check", "journaled"}), 0);
}

SNAPHOLD_TEST_MAIN(TestEditsKept)
#include "tst_editskept.moc"
