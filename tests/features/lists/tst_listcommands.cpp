/*
 * Tests the list commands of the main window against real files in the fixture's clip folder:
 * save, open, append, the Lists menu, edit as text, auto-save and exit files, the close and exit
 * questions, loading at start, and refusing files that are not clip lists. Before each command, a
 * test queues its answers. File dialogs get them through FileDialogSeam and questions through
 * MessageBoxSeam, or a real question box is answered by a polling timer from answerOnTheBox. Each
 * test gets a fresh AppFixture in init and changes its config before makeForm builds the window,
 * because the window takes those settings when it is built. cleanup removes any polling timer left
 * unused, then the window, then the fixture.
 */
#include "AppFixture.h"
#include "GridFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"
#include "features/capture/CaptureCommands.h"
#include "features/editing/EditCommands.h"
#include "features/lists/AutoSave.h"
#include "features/lists/ListCommands.h"
#include "features/lists/ListsMenu.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Answers the next question on its real box, once the box is up: with a key,
// a click or its close button. `visible` gets whether the main window was
// shown while the question was asked.
void answerOnTheBox(const std::function<void(QMessageBox &)> &answer, QWidget *window = nullptr,
                    bool *visible = nullptr)
{
    // The timer belongs to the application, not to a window, so it outlives windows a test
    // destroys and cleanup can find it by name. It polls every 10 ms because the box appears
    // during the command's own call, and only code that the running event loop dispatches can
    // reach it while it waits.
    auto *poll = new QTimer(qApp);
    // cleanup deletes timers by this name, so a poll that no question ever stopped cannot answer a
    // box in the next test.
    poll->setObjectName("answerOnTheBox");
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, window, visible] {
        // Only a visible QMessageBox that is the active modal widget counts. No modal widget,
        // another kind of widget, or a box not yet shown all leave the timer polling for the next
        // tick.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopping first means each poll answers exactly one question. deleteLater keeps the timer
        // alive until this timeout slot has returned.
        poll->stop();
        poll->deleteLater();
        // Read while the question is still up and before it is answered. The window counts as
        // shown only if it is non-null, visible and not minimized, so a null window gives false.
        if (visible)
            *visible = window && window->isVisible() && !window->isMinimized();
        answer(*box);
    });
    poll->start();
}

// The ways of answering a question on unsaved clips: on the real box, or
// through the seam.
void answerSaveQuestion(const QString &how, QWidget *window = nullptr, bool *visible = nullptr)
{
    // Both Escape and the close button go through the box's escape handling, and the check below
    // requires that to be the Cancel button, so both are expected to act as Cancel.
    if (how == "Escape") {
        answerOnTheBox([](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); }, window, visible);
    } else if (how == "close button") {
        answerOnTheBox([](QMessageBox &box) { box.close(); }, window, visible);
    } else {
        // Any word other than "Cancel" or "Don't Save" picks Save, so "Save, dialog cancelled" and
        // similar variants all click Save. "Don't Save" maps to QMessageBox::Discard.
        const auto button = how == "Cancel" ? QMessageBox::Cancel
                          : how == "Don't Save" ? QMessageBox::Discard
                                                : QMessageBox::Save;
        answerOnTheBox([button](QMessageBox &box) {
            // The real box: its buttons, in the words the question asks in.
            QCOMPARE(box.windowTitle(), QString("Confirmation"));
            QVERIFY(box.button(QMessageBox::Save));
            QVERIFY(box.button(QMessageBox::Cancel));
            // The "&" before "n" marks the mnemonic, so the box shows "Don't Save" with n as its
            // access key.
            QCOMPARE(box.button(QMessageBox::Discard)->text(), QString("Do&n't Save"));
            QCOMPARE(box.escapeButton(), box.button(QMessageBox::Cancel));
            // The answer is a real click on the box's own button, so the box returns its result
            // the way it would for a user.
            box.button(button)->click();
        }, window, visible);
    }
}

} // namespace

// The list commands of the main window on real files, with the dialogs and
// questions answered through their seams.
class TestListCommands : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveNewListAsksForAName();
    void saveWritesAVanishedFileAgain();
    void saveOfATemporaryListMovesIt();
    void openFailuresLeaveTheListAlone_data();
    void openFailuresLeaveTheListAlone();
    void openCancelledKeepsTheList();
    void appendAddsAfterTheLastClip();
    void listsMenu();
    void editAsTextAndSave();
    void autoSaveAndExitFiles();
    void saveOnCloseChoices_data();
    void saveOnCloseChoices();
    void commandLineAndLastListAtStart();
    void fullDiskKeepsTheOldFile();
    void hostileFilesOpenWithoutHarm_data();
    void hostileFilesOpenWithoutHarm();
    void binaryFilesAreNeitherOpenedNorWrittenOver_data();
    void binaryFilesAreNeitherOpenedNorWrittenOver();
    void replacingCommandsKeepAChangedList_data();
    void replacingCommandsKeepAChangedList();
    void exitQuestionAnswers_data();
    void exitQuestionAnswers();
    void restartShowsTheLastRunsClips_data();
    void restartShowsTheLastRunsClips();
    void editAsTextKeepsEveryCharacter();
    void savedListStaysUnchangedAfterFocusOut_data();
    void savedListStaysUnchangedAfterFocusOut();
    void longerListComesBackWhole_data();
    void longerListComesBackWhole();
    void saveOntoTheTemporaryFileKeepsIt_data();
    void saveOntoTheTemporaryFileKeepsIt();
    void captureDuringEditAsTextSurvivesExit_data();
    void captureDuringEditAsTextSurvivesExit();
    void oldTemporaryListMovesToTheStateFolder();
    void saveAsOfTheTextKeepsTheList();

private:
    // Sets the row count first, because the window is built with it. One row is not a clip row, so
    // makeForm(5) gives four clips.
    void makeForm(int rows = 6);
    // Column 1 of the grid, one entry per clip row; after makeForm(5) it holds four strings, empty
    // ones included.
    QStringList clips() const { return gridColumn(m_form->document().grid(), 1); }
    // Writes the texts into rows 1, 2, … and marks the list changed.
    void setClips(const QStringList &texts);

    // The fixture owns the settings as config. Every test changes them before makeForm, and some
    // also change them afterwards.
    std::unique_ptr<AppFixture> m_app;
    // Held by pointer so a test can destroy and rebuild the window partway through, as a restart
    // would.
    std::unique_ptr<MainWindow> m_form;
    QString m_clips;  // the clip folder
};

void TestListCommands::init()
{
    // A new fixture for every test, so no settings or files carry over from the previous test.
    m_app = std::make_unique<AppFixture>();
    // File names are built by appending a name to this path, so the path has to end with a
    // separator.
    m_clips = m_app->config.ClipFolderLocation;
    // Off, so closing a window asks nothing unless the test turns the question on.
    m_app->config.PromptToSaveChangesOnClose = false;
}

void TestListCommands::cleanup()
{
    // Runs first, so a pending poll cannot fire while the window is destroyed or during the next
    // test.
    qDeleteAll(qApp->findChildren<QTimer *>("answerOnTheBox"));  // an answer no question took
    // The window goes before the fixture that holds the settings it was built from.
    m_form.reset();
    m_app.reset();
}

void TestListCommands::makeForm(int rows)
{
    m_app->config.ClipRows = rows;
    m_form = std::make_unique<MainWindow>();
}

void TestListCommands::setClips(const QStringList &texts)
{
    // Text i goes to row i + 1 because clips start at row 1. Rows past the given texts keep what
    // they held.
    for (int i = 0; i < texts.size(); ++i)
        m_form->document().grid().setCell(1, i + 1, texts[i]);
    // Marked changed explicitly, so the save, open and close paths treat these clips as unsaved.
    m_form->document().setListChanged(true);
}

void TestListCommands::saveNewListAsksForAName()
{
    makeForm();
    setClips({"one", "two"});
    const QString target = m_clips + "Saved.clp";
    // The seam returns this name in place of showing a dialog, and records the title it was asked
    // with.
    FileDialogSeam::setNextFileName(target);
    // Triggered through the menu action, so the checks cover the command as a user reaches it,
    // dialog title included.
    m_form->action("SaveClipList1")->trigger();
    QCOMPARE(FileDialogSeam::lastTitle(), QString("Save Clip List"));  // titled after its command
    QCOMPARE(readAll(target), clipFile({"one", "two"}));
    QCOMPARE(m_app->config.LastUsedClipFile, target);
    QVERIFY(!m_form->document().listChanged());
    // After a save, the status line shows the full path of the file.
    QCOMPARE(m_form->statusText(), target);
    QMenu *lists = m_form->menuBar()->findChild<QMenu *>("Lists1");
    // The Lists menu is rebuilt after the save and now holds the one file in the clip folder.
    QCOMPARE(lists->actions().size(), 1);
    QCOMPARE(lists->actions().first()->text(), QString("Saved.clp"));
    // The last file reaches the user ini file at once, not only at exit.
    QVERIFY(readAll(m_app->config.UserIniFile).contains("LastFile=" + target.toUtf8()));
}

void TestListCommands::saveWritesAVanishedFileAgain()
{
    makeForm();
    setClips({"kept"});
    m_app->config.LastUsedClipFile = m_clips + "gone.clp";
    // If this queued name is still unused afterwards, no dialog was shown: Save rewrites the file
    // the list already names, even though that file was deleted.
    FileDialogSeam::setNextFileName(m_clips + "wrong.clp");  // must not be asked
    m_form->features().listFiles->saveClipList();
    QCOMPARE(readAll(m_clips + "gone.clp"), clipFile({"kept"}));
    QVERIFY(!QFile::exists(m_clips + "wrong.clp"));
}

void TestListCommands::saveOfATemporaryListMovesIt()
{
    makeForm();
    setClips({"captured"});
    // Auto-saving a list that has no file writes the first temporary name, TempFileName("_TC", 1),
    // makes it the list's file and clears the changed mark.
    m_form->features().autoSave->autoSaveList();
    const QString temporary = TempFileName("_TC", 1);
    QCOMPARE(m_app->config.LastUsedClipFile, temporary);
    QCOMPARE(readAll(temporary), clipFile({"captured"}));
    QVERIFY(!m_form->document().listChanged());

    const QString target = m_clips + "Named.clp";
    FileDialogSeam::setNextFileName(target);
    // Because the list's file is temporary, Save asks for a real name, writes the list there and
    // removes the temporary file.
    m_form->features().listFiles->saveClipList();
    QCOMPARE(readAll(target), clipFile({"captured"}));
    QVERIFY(!QFile::exists(temporary));
    QCOMPARE(m_app->config.LastUsedClipFile, target);
}

void TestListCommands::openFailuresLeaveTheListAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Each row makes one kind of unopenable file and gives the words the status line must contain.
    QTest::newRow("a folder named like a list") << "folder" << "It is a folder";
    // The two record lines differ only in the second and third fields, which the row names tie to
    // the type and the colour. Both values lie far outside the int range.
    QTest::newRow("a type that overflows") << "type" << "not a valid clip type";
    QTest::newRow("a colour that overflows") << "colour" << "not a valid integer";
    QTest::newRow("missing") << "missing" << "Cannot open file";
    QTest::newRow("a FIFO") << "fifo" << "It is not a regular file";
    QTest::newRow("a device") << "device" << "It is not a regular file";
    // qint64(2) << 30 is 2,147,483,648 bytes, far past the 256 MB limit in the message. resize
    // extends the empty file without writing data.
    QTest::newRow("a 2 GB sparse file") << "sparse" << "It is larger than 256 MB";
}

void TestListCommands::openFailuresLeaveTheListAlone()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QString bad = m_clips + "bad.clp";
    if (kind == "device") {
        // /dev/zero is a character device, not a regular file, and reading it never ends.
        bad = "/dev/zero";
    } else if (kind == "fifo") {
        // A named pipe with mode 0600; opening it for reading would block until a writer appears.
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    } else if (kind == "sparse") {
        writeFile(bad, {});
        QVERIFY(QFile::resize(bad, qint64(2) << 30));
    } else if (kind == "folder")
        QDir().mkpath(bad);
    else if (kind == "type")
        writeFile(bad, "new\r\n\x0c\r\n\x01T\t99999999999\t255\t\r\nx\r\n\x0c\r\n");
    else if (kind == "colour")
        writeFile(bad, "new\r\n\x0c\r\n\x01T\t1\t-99999999999\t\r\nx\r\n\x0c\r\n");

    makeForm();
    setClips({"mine", "ours"});
    m_app->config.LastUsedClipFile = m_clips + "current.clp";
    // The list is changed, so opening first asks about it; Discard goes on without saving.
    MessageBoxSeam::setNextAnswer(QMessageBox::Discard);  // do not save first
    FileDialogSeam::setNextFileName(bad);
    m_form->features().listFiles->openClipList();
    // QVERIFY2 prints the actual status text when the check fails.
    QVERIFY2(m_form->statusText().contains(message), qPrintable(m_form->statusText()));
    // Only the two clips set are compared; the other rows are empty.
    QCOMPARE(clips().mid(0, 2), (QStringList{"mine", "ours"}));
    QCOMPARE(m_app->config.LastUsedClipFile, m_clips + "current.clp");
    // A failed open replaces nothing: the list stays changed and stays tied to current.clp.
    QVERIFY(m_form->document().listChanged());
}

void TestListCommands::openCancelledKeepsTheList()
{
    makeForm();
    setClips({"mine"});
    MessageBoxSeam::setNextAnswer(QMessageBox::Discard);
    // An empty name means the Open dialog was cancelled.
    FileDialogSeam::setNextFileName(QString());
    m_form->features().listFiles->openClipList();
    // The save question comes before the dialog, so it is asked even though the dialog is then
    // cancelled.
    QCOMPARE(MessageBoxSeam::lastText(), QString("Would you like to save your changes?"));
    QCOMPARE(clips().first(), QString("mine"));
    QVERIFY(m_form->document().listChanged());
}

void TestListCommands::appendAddsAfterTheLastClip()
{
    // Written before the window exists; append does not depend on the Lists menu.
    writeFile(m_clips + "more.clp", clipFile({"x", "y", "z"}));
    makeForm(5);  // four clip rows
    FileDialogSeam::setNextFileName(m_clips + "more.clp");
    // On an empty list the clips fill rows 1–3, and row 4 stays empty.
    m_form->features().listFiles->appendClipList();  // into an empty list
    QCOMPARE(clips(), (QStringList{"x", "y", "z", ""}));
    QVERIFY(m_form->document().listChanged());
    QCOMPARE(m_app->config.LastUsedClipFile, m_clips + "more.clp");

    FileDialogSeam::setNextFileName(m_clips + "more.clp");
    // The last clip is in row 3, so appending starts at row 4. Three clips need three rows and
    // only one is left, so the list grows to six clips.
    m_form->features().listFiles->appendClipList();  // one row left: the list grows for the rest
    QCOMPARE(clips(), (QStringList{"x", "y", "z", "x", "y", "z"}));
    // The setting stays 5; only the list on screen is longer.
    QCOMPARE(m_app->config.ClipRows, 5);
}

void TestListCommands::listsMenu()
{
    writeFile(m_clips + "a.clp", clipFile({"from a"}));
    writeFile(m_clips + "B.clp", clipFile({"from B"}));
    writeFile(m_clips + "b.clp", clipFile({"from b"}));  // another file here, not the same one
    writeFile(m_clips + "Work/x.clp", clipFile({"from x"}));
    writeFile(m_clips + "My Lists/y.clp", clipFile({"y"}));
    writeFile(m_clips + "my_lists/z.clp", clipFile({"z"}));
    QDir().mkpath(m_clips + "Empty");
    writeFile(m_clips + "R&D.clp", clipFile({"from R&D"}));

    const QList<ListsMenuEntry> entries = CollectListsMenu(m_clips);
    QStringList captions;
    // Each caption is the entry's own, plus "/" and its first child's caption for a folder.
    for (const ListsMenuEntry &e : entries)
        captions << e.caption + (e.children.isEmpty() ? "" : "/" + e.children.first().caption);
    // Files come before the one folder that shows; the empty folder adds nothing, and neither "My
    // Lists" nor "my_lists" appears.
    QCOMPARE(captions, (QStringList{"a.clp", "B.clp", "b.clp", "R&D.clp", "Work/x.clp"}));
    // Only the "SMWork" prefix of the sub-menu's object name is fixed; the rest is compared with
    // itself.
    QCOMPARE(entries[4].objectName, QString("SMWork%1").arg(entries[4].objectName.mid(6)));

    makeForm();
    QMenu *lists = m_form->menuBar()->findChild<QMenu *>("Lists1");
    QCOMPARE(lists->actions().size(), 5);
    // Index 2 is the lowercase b.clp, which shows that B.clp and b.clp open different files.
    lists->actions()[2]->trigger();
    QCOMPARE(clips().first(), QString("from b"));
    // Qt reads a single "&" in menu text as a mnemonic marker, so the caption doubles it to show
    // one.
    QCOMPARE(lists->actions()[3]->text(), QString("R&&D.clp"));  // shown as "R&D.clp"
    lists->actions()[3]->trigger();
    QCOMPARE(clips().first(), QString("from R&D"));
    QCOMPARE(m_app->config.LastUsedClipFile, m_clips + "R&D.clp");
    QMenu *work = lists->actions()[4]->menu();
    QVERIFY(work);
    work->actions().first()->trigger();
    QCOMPARE(clips().first(), QString("from x"));
    // Opening a list from the menu leaves it unchanged, even after three opens.
    QVERIFY(!m_form->document().listChanged());

    // Rebuilding the menu leaves one sub-menu per folder, not one more each time.
    for (int i = 0; i < 3; ++i)
        m_form->features().listFiles->refreshLists();
    // Delivers deferred deletions, so any sub-menu whose deletion was deferred is gone before
    // counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Direct children only: only the Work sub-menu should be left.
    QCOMPARE(lists->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

void TestListCommands::editAsTextAndSave()
{
    // A list saved as UTF-16 by an editor opens as text and is written back
    // in the list encoding, without a byte-order mark.
    const QString text = "\x01T\t1\t255\t\r\ncaf\u00e9\r\n\x0c\r\nsecond\r\n\x0c\r\n";
    // FF FE is the little-endian UTF-16 byte-order mark. The code units follow in host byte order,
    // which matches the mark on a little-endian host.
    QByteArray utf16("\xFF\xFE");
    // Two bytes for each UTF-16 code unit, so 2 × size() bytes.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const QString file = m_clips + "edited.clp";
    writeFile(file, utf16);

    // With always-on-top set, the window must keep that flag and stay shown after opening a list
    // as text.
    m_app->config.AlwaysOnTop = true;
    makeForm();
    m_form->show();
    FileDialogSeam::setNextFileName(file);
    m_form->features().listFiles->editClipListAsText();
    QVERIFY(m_form->isVisible());  // back on top, and still shown
    QVERIFY(m_form->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(m_form->document().editingListText());
    // Whenever the window is shown, the text editor is shown with it.
    QVERIFY(m_form->document().textEditor().isVisible() || !m_form->isVisible());
    // The editor holds the decoded text, with each "\r\n" turned into "\n".
    QCOMPARE(m_form->document().textEditor().toPlainText(), QString(text).replace("\r\n", "\n"));
    // While a file is being edited as text, Save writes the editor's text to that file without a
    // dialog and ends editing.
    m_form->features().listFiles->saveClipList();  // no dialog while editing as text
    QVERIFY(!m_form->document().editingListText());
    // Written back as UTF-8 with "\r\n" line ends and no mark, so the bytes equal text.toUtf8().
    QCOMPARE(readAll(file), text.toUtf8());

    FileDialogSeam::setNextFileName(file);
    m_form->features().listFiles->openClipList();
    QCOMPARE(clips().mid(0, 2), (QStringList{QString::fromUtf8("café"), "second"}));
    // The record for row 1 takes its colour, 255, from the record line before the clip.
    QCOMPARE(m_form->document().grid().gridModel()->record(1)->color, 255);
}

void TestListCommands::autoSaveAndExitFiles()
{
    // With 0001 and 0003 taken, the lowest free number gives snph0002.Clp.
    writeFile(m_clips + "snph0001.Clp", "");
    writeFile(m_clips + "snph0003.Clp", "");
    makeForm();
    QCOMPARE(m_form->features().autoSave->newTempClipFileName(), m_clips + "snph0002.Clp");
    // Fills 0002 through 9999, padded to four digits (7 becomes "0007"). With every four-digit
    // name taken, the next request returns an empty name and sets the status.
    for (int n = 2; n <= 9999; ++n)
        writeFile(m_clips + QString("snph%1.Clp").arg(n, 4, 10, QChar('0')), "");
    QCOMPARE(m_form->features().autoSave->newTempClipFileName(), QString());
    QCOMPARE(m_form->statusText(), QString("File Not Saved: too many temp clip lists."));
}

void TestListCommands::saveOnCloseChoices_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("written");  // file expected in the clip folder
    // Row by row: auto-save without a question writes the first exit file; a question answered
    // Save on a list without a file writes the name given in the dialog; with neither, nothing is
    // written; an unchanged list writes nothing.
    QTest::newRow("save silently into an exit file") << true << false << true << "snph0001.Clp";
    QTest::newRow("ask, answer Yes, name it") << false << true << true << "Asked.clp";
    QTest::newRow("neither: lost without a question") << false << false << true << "";
    QTest::newRow("unchanged: nothing") << true << true << false << "";
}

void TestListCommands::saveOnCloseChoices()
{
    QFETCH(bool, autoSave);
    QFETCH(bool, prompt);
    QFETCH(bool, changed);
    QFETCH(QString, written);
    m_app->config.AutoSaveOnClose = autoSave;
    m_app->config.PromptToSaveChangesOnClose = prompt;
    // Off, so close really ends the window instead of hiding it to the tray.
    m_app->config.minimizeToTray = false;
    makeForm();
    setClips({"bye"});
    // Sets the changed mark left by setClips to the row's value, which is false only for the
    // unchanged row.
    m_form->document().setListChanged(changed);
    // Both answers are queued for every row; rows that ask nothing leave them unused.
    MessageBoxSeam::setNextAnswer(QMessageBox::Save);
    FileDialogSeam::setNextFileName(m_clips + "Asked.clp");
    m_form->close();
    // Without QDir::CaseSensitive the "*.clp" filter also matches "snph0001.Clp".
    const QStringList files = QDir(m_clips).entryList({"*.clp"}, QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    // Whichever way the file was written, it holds exactly the one clip.
    if (!written.isEmpty())
        QCOMPARE(readAll(m_clips + written), clipFile({"bye"}));
    // A list without a file keeps the file it was saved in at the end.
    if (!written.isEmpty())
        QCOMPARE(m_app->config.LastUsedClipFile, m_clips + written);
}

void TestListCommands::commandLineAndLastListAtStart()
{
    writeFile(m_clips + "last.clp", clipFile({"from last"}));
    // Set before the window is built, because the last list is loaded while the window starts.
    m_app->config.LoadLastClipOnStart = true;
    m_app->config.LastUsedClipFile = m_clips + "last.clp";
    makeForm();
    QCOMPARE(clips().first(), QString("from last"));
    QVERIFY(!m_form->document().listChanged());

    writeFile(m_clips + "arg.clp", clipFile({"from argument"}));
    const QString started = QDir::currentPath();
    // The relative name resolves against the current folder. It is set back right away, with no
    // check in between that could return early.
    QDir::setCurrent(m_clips);
    m_form->features().listFiles->autoOpenFile("arg.clp");  // named relative to the folder the program started in
    QDir::setCurrent(started);
    QCOMPARE(clips().first(), QString("from argument"));
    QCOMPARE(m_app->config.LastUsedClipFile, m_clips + "arg.clp");

    // A folder named like a list can be neither read as a file nor opened.
    QDir().mkpath(m_clips + "locked.clp");  // cannot be read
    m_form->features().listFiles->autoOpenFile(m_clips + "locked.clp");
    QCOMPARE(m_form->statusText(),
             "Failed to open File: Cannot open file \"" + m_clips + "locked.clp\". It is a folder.");
    QCOMPARE(clips().first(), QString("from argument"));
    QCOMPARE(m_app->config.LastUsedClipFile, m_clips + "arg.clp");
    // /dev/zero would never reach end of file, so it must be refused before being read.
    m_form->features().listFiles->autoOpenFile("/dev/zero");
    QCOMPARE(m_form->statusText(),
             QString("Failed to open File: Cannot open file \"/dev/zero\". It is not a regular file."));
    QCOMPARE(clips().first(), QString("from argument"));
    // A missing list is named in the status line; the list shown stays
    // and stays tied to its own file, and nothing - not the save at the
    // end either - writes under the missing name.
    m_form->features().listFiles->autoOpenFile(m_clips + "missing.clp");
    QCOMPARE(m_form->statusText(), "The list " + m_clips + "missing.clp does not exist; it was not opened.");
    QCOMPARE(clips().first(), QString("from argument"));
    QCOMPARE(m_app->config.LastUsedClipFile, m_clips + "arg.clp");
    // Auto-save on close with the window really closing: the list's own file, arg.clp, gets the
    // save, and the missing name gets nothing.
    m_app->config.AutoSaveOnClose = true;
    m_app->config.minimizeToTray = false;
    setClips({"changed after"});
    m_form->document().setListChanged(true);
    m_form->close();
    QVERIFY(!QFileInfo::exists(m_clips + "missing.clp"));
    QCOMPARE(readAll(m_clips + "arg.clp"), clipFile({"changed after"}));
}

void TestListCommands::fullDiskKeepsTheOldFile()
{
    // A small file system of its own that fills up during the save.
    QTemporaryDir mountPoint;
    // Mounting needs privilege, so the test is skipped when mount fails. The tmpfs holds only 64
    // KB.
    if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no permission to mount a small file system here");
    // The destructor runs however the test returns, including a failed QCOMPARE. Declared after
    // mountPoint, it unmounts before the temporary folder is removed. MNT_DETACH detaches even
    // while something still uses the mount.
    struct Unmount {
        QString path;
        ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{mountPoint.path()};

    const QString list = mountPoint.path() + "/list.clp";
    writeFile(list, clipFile({"old clip"}));
    // A 40 KB filler leaves less than 24 KB free, less than the first clip needs.
    writeFile(mountPoint.path() + "/filler", QByteArray(40 * 1024, 'f'));
    makeForm();
    // 30 × 1024 'n' characters, which is 30,720 bytes in UTF-8.
    setClips({QString(30 * 1024, 'n'), "second"});
    m_app->config.LastUsedClipFile = list;
    m_form->features().listFiles->saveClipList();
    // The failed save leaves the old contents byte for byte and keeps the list marked changed.
    QCOMPARE(readAll(list), clipFile({"old clip"}));
    QVERIFY(m_form->document().listChanged());
    QVERIFY(m_form->statusText().contains("list.clp"));
    // Two files: list.clp and the filler. No partly written file is left behind.
    QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files).size(), 2);  // no partial file left

    QFile::remove(mountPoint.path() + "/filler");
    // With the filler gone, the 30 KB clip fits and the save clears the changed mark.
    m_form->features().listFiles->saveClipList();  // the next save succeeds
    QVERIFY(!m_form->document().listChanged());
    QVERIFY(readAll(list).contains("second"));
}

void TestListCommands::hostileFilesOpenWithoutHarm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("firstClipLength");  // -1: the file is not opened as a list
    // An empty file opens as a list whose first clip is empty.
    QTest::newRow("empty") << QByteArray() << 0;
    // The size 10 keeps only the first ten bytes, so the file ends partway into its second clip.
    // The first clip, "abc", has 3 characters.
    QTest::newRow("truncated in a character") << QByteArray("abc\r\n\x0c\r\ncaf\xC3", 10) << 3;
    QTest::newRow("binary garbage") << QByteArray::fromHex("00ff13370a0cfe0d0a1a00") << -1;
    // The explicit size is needed: built from a char pointer alone, the array would stop at the
    // first NUL, after one byte.
    QTest::newRow("utf-16 without a mark") << QByteArray("a\0b\0\r\0\n\0\x0c\0\r\0\n\0", 14) << -1;
    // What a terminal copies is text, with its escapes and backspaces.
    QTest::newRow("a terminal's escape sequences") << QByteArray("\x1b[1mbold\x1b[0m\b!\r\n\x0c\r\n") << 14;
    // 104,857,600 bytes stays under the 256 MB limit; the first clip keeps every character.
    QByteArray huge(100 * 1024 * 1024, 'x');
    huge += "\r\n\x0c\r\n";
    QTest::newRow("a single 100 MB line") << huge << 100 * 1024 * 1024;
}

void TestListCommands::hostileFilesOpenWithoutHarm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, firstClipLength);
    const QString file = m_clips + "hostile.clp";
    writeFile(file, bytes);
    makeForm();
    FileDialogSeam::setNextFileName(file);
    m_form->features().listFiles->openClipList();
    // A file taken as a list becomes the last file; a refused one leaves the last file empty.
    QCOMPARE(m_app->config.LastUsedClipFile, firstClipLength >= 0 ? file : QString());
    // Six rows either way, even when the first clip is a 100 MB line.
    QCOMPARE(m_form->document().grid().gridRowCount(), 6);
    // A refused file names the reason in the status line.
    if (firstClipLength >= 0)
        QCOMPARE(m_form->document().grid().cell(1, 1).size(), firstClipLength);
    else
        QVERIFY2(m_form->statusText().contains("does not look like a clip list"), qPrintable(m_form->statusText()));
    // Opening only reads: the file keeps its size in every row.
    QCOMPARE(readAll(file).size(), bytes.size());  // the file itself is never touched by opening
}

void TestListCommands::binaryFilesAreNeitherOpenedNorWrittenOver_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray random(20000, '\0');
    // A fixed seed gives the same 20,000 bytes on every run.
    QRandomGenerator generator(39);
    // size() / 4 gives 5,000 32-bit words, which fill all 20,000 bytes.
    generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    QTest::newRow("20,000 random bytes") << random;
    QTest::newRow("a picture") << readAll(QStringLiteral(SNAPHOLD_SOURCE_DIR "/resources/screenshots/about.png"));
    // Few control characters, but a NUL: a program's data file.
    QTest::newRow("a NUL among text") << QByteArray("name=value\r\n\0\r\nmore text\r\n", 26);
}

void TestListCommands::binaryFilesAreNeitherOpenedNorWrittenOver()
{
    QFETCH(QByteArray, bytes);
    // A row whose bytes were not read, such as a picture that could not be found, fails here and
    // not later.
    QVERIFY(bytes.size() > 20);
    const QString binary = m_clips + "binary.clp";
    writeFile(binary, bytes);
    const QString list = m_clips + "mine.clp";
    writeFile(list, clipFile({"mine"}));
    m_app->config.LastUsedClipFile = list;
    m_app->config.minimizeToTray = false;
    m_app->config.AutoSaveOnClose = true;
    makeForm();

    // Open, the Lists menu, Append and the command line say so and keep the list.
    const auto refused = [&] {
        QVERIFY2(m_form->statusText().contains("The file \"" + binary + "\" does not look like a clip list"),
                 qPrintable(m_form->statusText()));
        QCOMPARE(clips().first(), QString("mine"));
        QCOMPARE(m_app->config.LastUsedClipFile, list);
        m_form->showStatus(QString());
    };
    FileDialogSeam::setNextFileName(binary);
    m_form->features().listFiles->openClipList();
    refused();
    QMenu *lists = m_form->menuBar()->findChild<QMenu *>("Lists1");
    // Emitted as opening the menu would emit it, before its first item is used.
    emit lists->aboutToShow();
    // "binary.clp" sorts before "mine.clp", so it is the first item.
    lists->actions().first()->trigger();  // binary.clp comes first
    refused();
    FileDialogSeam::setNextFileName(binary);
    m_form->features().listFiles->appendClipList();
    refused();
    // A refused append changes nothing in the list.
    QVERIFY(!m_form->document().listChanged());
    m_form->features().listFiles->autoOpenFile(binary);
    refused();
    // Edit Clip List opens no editor over it, so no save writes text into it.
    FileDialogSeam::setNextFileName(binary);
    m_form->features().listFiles->editClipListAsText();
    refused();
    // No file is recorded as being edited, so a later Save has no text to write into it.
    QVERIFY(m_form->document().editedListFile().isEmpty());

    // A save goes to the list that was open.
    setClips({"changed"});
    // The list was marked changed by setClips, and the save goes to mine.clp, the last list.
    m_form->features().listFiles->saveClipList();
    QCOMPARE(readAll(list), clipFile({"changed"}));

    // Named as the last list at start: the list starts without a file, and
    // the save at the end does not go into the binary file.
    m_form.reset();
    m_app->config.LastUsedClipFile = binary;
    makeForm();
    QVERIFY2(m_form->statusText().contains("does not look like a clip list"), qPrintable(m_form->statusText()));
    // The refused file is dropped as the last list, so the list starts without a file.
    QVERIFY(m_app->config.LastUsedClipFile.isEmpty());
    setClips({"captured"});
    // close returns true here: with the tray off and auto-save on, the list goes to the first exit
    // file.
    QVERIFY(m_form->close());
    QCOMPARE(readAll(m_clips + "snph0001.Clp"), clipFile({"captured"}));
    // The binary file still holds exactly its original bytes.
    QCOMPARE(readAll(binary), bytes);
}

void TestListCommands::editAsTextKeepsEveryCharacter()
{
    // No-break spaces and line and paragraph separators are text, not
    // layout: a list edited as text and saved unchanged comes back whole.
    const QByteArray bytes = QString("\x01T\t1\t255\t\r\na\u00a0b\u2028c\u2029d\r\n\x0c\r\n").toUtf8();
    const QString file = m_clips + "marked.clp";
    writeFile(file, bytes);
    makeForm();
    FileDialogSeam::setNextFileName(file);
    m_form->features().listFiles->editClipListAsText();
    // Saving the text unchanged reproduces the file byte for byte.
    m_form->features().listFiles->saveClipList();
    QCOMPARE(readAll(file), bytes);

    FileDialogSeam::setNextFileName(file);
    m_form->features().listFiles->editClipListAsText();
    QTextCursor cursor(m_form->document().textEditor().document());
    cursor.movePosition(QTextCursor::End);
    // Inserted at the end of the editor; the typed "\n" is written to the file as "\r\n".
    cursor.insertText("more\n");  // a clip typed at the end
    m_form->features().listFiles->saveClipList();
    QCOMPARE(readAll(file), bytes + "more\r\n");
}

void TestListCommands::savedListStaysUnchangedAfterFocusOut_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save") << "SaveClipList1";
    QTest::newRow("Save As") << "SaveAs1";
    QTest::newRow("auto-save") << "AutoSaveTimer";
}

void TestListCommands::savedListStaysUnchangedAfterFocusOut()
{
    QFETCH(QString, command);
    makeForm();
    m_form->show();
    m_form->activateWindow();
    // Waits until the window is active, since focus changes only reach an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get(), Patience::deadline()));
    setClips({"b", "a"});
    m_form->document().grid().setFocus();
    // Sorting changes the grid itself, so the file must hold a, b.
    m_form->action("SortClips1")->trigger();  // a change of the grid itself
    // Save and auto-save use this file; Save As takes the same name from the dialog.
    m_app->config.LastUsedClipFile = m_clips + "sorted.clp";
    FileDialogSeam::setNextFileName(m_clips + "sorted.clp");
    // Auto-save is called directly instead of waiting for its timer.
    if (command == "AutoSaveTimer")
        m_form->features().autoSave->autoSaveList();
    else
        m_form->action(command)->trigger();
    QCOMPARE(readAll(m_clips + "sorted.clp"), clipFile({"a", "b"}));
    QVERIFY(!m_form->document().listChanged());
    m_form->document().textEditor().show();
    m_form->document().textEditor().setFocus();  // the grid loses the focus
    // TRY_VERIFY retries until the focus change has arrived.
    TRY_VERIFY(!m_form->document().grid().hasFocus());
    // Losing the focus after a save must not mark the saved list changed again.
    QVERIFY(!m_form->document().listChanged());
}

void TestListCommands::longerListComesBackWhole_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("before");  // clips in the list it is read into
    QTest::addColumn<bool>("changed");
    QTest::newRow("at start") << "start" << QStringList{} << false;
    QTest::newRow("Open") << "OpenClipList1" << QStringList{} << false;
    QTest::newRow("Lists menu") << "Lists1" << QStringList{} << false;
    QTest::newRow("command line") << "command line" << QStringList{} << false;
    QTest::newRow("Append") << "AppendClipList1" << QStringList{"mine"} << true;
}

void TestListCommands::longerListComesBackWhole()
{
    QFETCH(QString, how);
    QFETCH(QStringList, before);
    QFETCH(bool, changed);
    // ClipRows + 5 clips: five clips inserted into a full list of five.
    makeForm(6);
    // Five clips fill the five clip rows that makeForm(6) gives.
    setClips({"1", "2", "3", "4", "5"});
    QStringList saved{"1", "2", "3", "4", "5"};
    // Row 1 is current, and each insert puts an empty row there. Inserting e, d, c, b, a in turn
    // leaves a, b, c, d, e, 1 … 5.
    m_form->document().setCurrentRow(1);
    for (const char *text : {"e", "d", "c", "b", "a"}) {
        m_form->features().editing->insertClip();
        m_form->document().grid().setCell(1, 1, text);
        // saved follows the same order: ten clips, a to e, then 1 to 5.
        saved.prepend(text);
    }
    const QString file = m_clips + "long.clp";
    FileDialogSeam::setNextFileName(file);
    m_form->features().listFiles->saveClipList();
    // All ten clips reach the file, although the setting allows five.
    QCOMPARE(readAll(file), clipFile(saved));

    m_form.reset();
    // Only the "start" row names the file as the last list, so only that row loads it while the
    // window is built.
    m_app->config.LastUsedClipFile = how == "start" ? file : QString();
    makeForm(6);
    setClips(before);
    // Cleared, so that only the read itself decides the changed mark.
    m_form->document().setListChanged(false);
    FileDialogSeam::setNextFileName(file);
    // Every path takes the file from the queued name or from the list's own entry; the Lists item
    // is the only list in the folder.
    if (how == "Lists1")
        m_form->menuBar()->findChild<QMenu *>("Lists1")->actions().first()->trigger();
    else if (how == "command line")
        m_form->features().listFiles->autoOpenFile(file);
    else if (how != "start")
        m_form->action(how)->trigger();
    // The open rows show the ten saved clips; Append puts them after "mine", giving eleven.
    QCOMPARE(clips(), before + saved);
    // Append changes the list; every other path opens a list that is unchanged.
    QCOMPARE(m_form->document().listChanged(), changed);
    QCOMPARE(m_app->config.ClipRows, 6);  // the setting stays; the list is longer until it changes
    // Every row's record in the model has the text shown in its cell, including rows past the
    // setting's five.
    for (int r = 1; r < m_form->document().grid().gridRowCount(); ++r)
        QCOMPARE(m_form->document().grid().gridModel()->record(r)->text, m_form->document().grid().cell(1, r));
}

void TestListCommands::saveOntoTheTemporaryFileKeepsIt_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save As") << "SaveAs1";
    QTest::newRow("Save") << "SaveClipList1";
}

void TestListCommands::saveOntoTheTemporaryFileKeepsIt()
{
    QFETCH(QString, command);
    makeForm();
    setClips({"captured"});
    m_form->features().autoSave->autoSaveList();
    const QString temporary = TempFileName("_TC", 1);
    QCOMPARE(m_app->config.LastUsedClipFile, temporary);
    setClips({"changed"});
    // The Save As dialog, or the Save of a temporary list, returns the temporary file itself.
    FileDialogSeam::setNextFileName(temporary);  // the user picks the temporary file itself
    m_form->action(command)->trigger();
    QCOMPARE(readAll(temporary), clipFile({"changed"}));
    // Saving onto it keeps that file as the list's file and does not remove it.
    QCOMPARE(m_app->config.LastUsedClipFile, temporary);
    QVERIFY(!m_form->document().listChanged());
}

void TestListCommands::captureDuringEditAsTextSurvivesExit_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Save of the text, then exit") << "save";
    QTest::newRow("auto-save of the text, then exit") << "auto-save";
    QTest::newRow("exit question answered Yes") << "ask";
}

void TestListCommands::captureDuringEditAsTextSurvivesExit()
{
    QFETCH(QString, how);
    const QString list = m_clips + "list.clp";
    const QString text = m_clips + "text.clp";
    writeFile(list, clipFile({"old"}));
    writeFile(text, clipFile({"t"}));
    m_app->config.LastUsedClipFile = list;
    m_app->config.minimizeToTray = false;
    // Only the "ask" row asks at close; the other rows auto-save on close.
    m_app->config.AutoSaveOnClose = how != "ask";
    m_app->config.PromptToSaveChangesOnClose = how == "ask";
    makeForm();
    // text.clp is opened as text, while list.clp stays the clip list.
    FileDialogSeam::setNextFileName(text);
    m_form->features().listFiles->editClipListAsText();
    // The capture goes into the clip list while the text is being edited.
    m_form->features().capture->archiveClipboardText("captured");
    // The cursor starts at position 0, so "edited " lands at the start of the text.
    QTextCursor(m_form->document().textEditor().document()).insertText("edited ");
    // Saving or auto-saving the text writes text.clp only.
    if (how == "save")
        m_form->features().listFiles->saveClipList();
    else if (how == "auto-save")
        m_form->features().autoSave->autoSaveList();
    // The list is still changed, so the capture is still unsaved at close.
    QVERIFY(m_form->document().listChanged());
    // Only the "ask" row uses this answer. The list has a file, so no dialog follows.
    MessageBoxSeam::setNextAnswer(QMessageBox::Save);
    m_form->close();
    // The captured clip comes first, with the old clip after it.
    QCOMPARE(readAll(list), clipFile({"captured", "old"}));
    QVERIFY(readAll(text).startsWith("edited "));
}

void TestListCommands::oldTemporaryListMovesToTheStateFolder()
{
    // Where an older version auto-saved a list without a file.
    const QString old = m_app->home.path() + "/.cache/snaphold/tmp/_TC1.tmp";
    // The old temporary list is the last list, so starting has to find it there.
    writeFile(old, clipFile({"unsaved"}));
    m_app->config.LastUsedClipFile = old;
    makeForm();
    const QString moved = m_app->home.path() + "/.local/state/snaphold/_TC1.tmp";
    // The temporary name now points into the state folder.
    QCOMPARE(TempFileName("_TC", 1), moved);
    QCOMPARE(m_app->config.LastUsedClipFile, moved);
    QCOMPARE(clips().first(), QString("unsaved"));
    QCOMPARE(readAll(moved), clipFile({"unsaved"}));
    QVERIFY(!QFileInfo::exists(old));
    // The old tmp folder is removed along with the file.
    QVERIFY(!QFileInfo::exists(QFileInfo(old).path()));
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(moved).path()).constData(), &st), 0);
    // The state folder is readable and writable by its owner only: mode 0700.
    QCOMPARE(st.st_mode & 0777, 0700u);

    // Still the temporary list: Save asks for a name and removes it.
    FileDialogSeam::setNextFileName(m_clips + "kept.clp");
    m_form->features().listFiles->saveClipList();
    QCOMPARE(readAll(m_clips + "kept.clp"), clipFile({"unsaved"}));
    QVERIFY(!QFileInfo::exists(moved));
}

void TestListCommands::saveAsOfTheTextKeepsTheList()
{
    // Save As while a file is open as text writes the text under the new
    // name; the clip list keeps its own (temporary) file and name.
    makeForm();
    setClips({"captured"});
    // Gives the list a temporary file before a text file is opened.
    m_form->features().autoSave->autoSaveList();
    const QString temporary = TempFileName("_TC", 1);
    const QString text = m_clips + "text.clp";
    writeFile(text, clipFile({"t"}));
    FileDialogSeam::setNextFileName(text);
    m_form->features().listFiles->editClipListAsText();
    FileDialogSeam::setNextFileName(m_clips + "copy.clp");
    // While text is being edited, Save As writes the editor's text under the new name and ends
    // editing.
    m_form->features().listFiles->saveListAs();
    QCOMPARE(readAll(m_clips + "copy.clp"), clipFile({"t"}));
    QVERIFY(!m_form->document().editingListText());
    QCOMPARE(readAll(temporary), clipFile({"captured"}));
    // The clip list keeps its temporary file and its clips.
    QCOMPARE(m_app->config.LastUsedClipFile, temporary);
}

void TestListCommands::replacingCommandsKeepAChangedList_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    // Four commands times seven answers gives 28 rows, each named "command, answer".
    const char *const commands[] = {"NewClipList1", "OpenClipList1", "Lists1", "ImportTextFile1"};
    const char *const answers[] = {"Escape", "close button", "Cancel", "Save, dialog cancelled", "Save, write fails",
                                   "Save, saved", "Don't Save"};
    for (const char *command : commands) {
        // addRow formats the row name from the two strings.
        for (const char *answer : answers)
            QTest::addRow("%s, %s", command, answer) << QString(command) << QString(answer);
    }
}

void TestListCommands::replacingCommandsKeepAChangedList()
{
    // New, Open, a Lists item and Import replace the list only when the
    // changed list was saved or given up (Don't Save); on Escape, the close
    // button, Cancel, or a save that did not happen they stop.
    QFETCH(QString, command);
    QFETCH(QString, answer);
    writeFile(m_clips + "other.clp", clipFile({"other"}));
    writeFile(m_clips + "three.txt", "a\nb\nc\n");
    makeForm();
    setClips({"mine", "ours"});
    // A list without a file asks for a name; one whose folder was removed
    // cannot be written.
    const QString named = answer == "Save, write fails" ? m_clips + "removed/list.clp"
                          : answer == "Save, saved"     ? m_clips + "mine.clp"
                                                        : QString();
    // An empty name makes a Save ask for a file name. A name inside a folder that does not exist
    // makes the write fail.
    m_app->config.LastUsedClipFile = named;
    const QString source = command == "ImportTextFile1" ? m_clips + "three.txt" : m_clips + "other.clp";
    // Every "Save, …" answer clicks Save; the real box is checked as well.
    answerSaveQuestion(answer.startsWith("Save") ? "Save" : answer);
    // This name answers the next file dialog: the save dialog when the list has no file, otherwise
    // the Open or Import dialog.
    FileDialogSeam::setNextFileName(answer == "Save, dialog cancelled" ? QString() : source);
    // The one list in the folder, other.clp, is the first Lists item.
    if (command == "Lists1")
        m_form->menuBar()->findChild<QMenu *>("Lists1")->actions().first()->trigger();
    else
        m_form->action(command)->trigger();
    // All four commands ask the same question about the changed list.
    QCOMPARE(MessageBoxSeam::lastText(), QString("Would you like to save your changes?"));

    if (answer == "Don't Save" || answer == "Save, saved") {
        // The save refreshed the Lists menu under the item that was chosen:
        // the command still opens what that item named.
        const QString first = command == "NewClipList1" ? "" : command == "ImportTextFile1" ? "a" : "other";
        QCOMPARE(clips().first(), first);
        // "Save, saved" wrote both clips to mine.clp before the list was replaced.
        if (answer == "Save, saved")
            QCOMPARE(readAll(named), clipFile({"mine", "ours"}));
        return;
    }
    QCOMPARE(clips().mid(0, 2), (QStringList{"mine", "ours"}));
    QVERIFY(m_form->document().listChanged());
    // A stopped command keeps the list's file, whatever the answer.
    QCOMPARE(m_app->config.LastUsedClipFile, named);
    if (answer != "Save, dialog cancelled")
        QVERIFY(FileDialogSeam::hasAnswer() || command == "NewClipList1" || command == "Lists1");  // no dialog shown
    // A failed write names the file it could not write in the status line.
    if (answer == "Save, write fails")
        QVERIFY2(m_form->statusText().contains(named), qPrintable(m_form->statusText()));
    // No .clp file was written; three.txt does not match the filter.
    QCOMPARE(QDir(m_clips).entryList({"*.clp"}, QDir::Files), QStringList{"other.clp"});
}

void TestListCommands::exitQuestionAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("saveDialog");  // the name chosen in the save dialog; empty: cancelled
    QTest::addColumn<bool>("ends");
    QTest::newRow("Escape") << "Escape" << "" << false;
    QTest::newRow("the close button") << "close button" << "" << false;
    QTest::newRow("Cancel") << "Cancel" << "" << false;
    QTest::newRow("Save, dialog cancelled") << "Save" << "" << false;
    QTest::newRow("Save, named") << "Save" << "Named.clp" << true;
    QTest::newRow("Don't Save") << "Don't Save" << "" << true;
}

void TestListCommands::exitQuestionAnswers()
{
    // File > Exit with "Run From Tray" (the default) while the window is
    // hidden: the window comes up for the question; only Save (done) and
    // Don't Save end the program.
    QFETCH(QString, answer);
    QFETCH(QString, saveDialog);
    QFETCH(bool, ends);
    m_app->config.PromptToSaveChangesOnClose = true;
    m_app->config.AutoSaveOnClose = false;
    // The fixture starts with minimizeToTray on; the test depends on that.
    QVERIFY(m_app->config.minimizeToTray);
    makeForm();
    m_form->show();
    setClips({"unsaved"});
    // Hides the window, so Exit has to bring it back for the question.
    m_form->minimizeToTray();
    QVERIFY(!m_form->isVisible());
    // Counts closed signals: one when the program ends, none when it goes on.
    QSignalSpy closed(m_form.get(), &MainWindow::closed);
    bool shownForTheQuestion = false;
    // The poll records whether the window was shown when the box came up.
    answerSaveQuestion(answer, m_form.get(), &shownForTheQuestion);
    FileDialogSeam::setNextFileName(saveDialog.isEmpty() ? QString() : m_clips + saveDialog);
    m_form->action("Exit1")->trigger();
    // The exit question uses its own text, not the one for replacing a list.
    QCOMPARE(MessageBoxSeam::lastText(), QString("Save Clipboard List?"));
    QVERIFY(shownForTheQuestion);
    QCOMPARE(closed.size(), ends ? 1 : 0);
    // Only a save with a name writes a file; every other answer writes none.
    QCOMPARE(QDir(m_clips).entryList({"*.clp"}, QDir::Files),
             saveDialog.isEmpty() ? QStringList() : QStringList{saveDialog});
    if (ends)
        return;
    // The program goes on, its window shown, the list as it was; the close
    // button hides the window again rather than ending the program.
    QVERIFY(m_form->isVisible());
    QVERIFY(m_form->document().listChanged());
    QCOMPARE(clips().first(), QString("unsaved"));
    // With the tray on, close returns false and hides the window.
    QVERIFY(!m_form->close());
    QVERIFY(!m_form->isVisible());
    QCOMPARE(closed.size(), 0);
}

void TestListCommands::restartShowsTheLastRunsClips_data()
{
    QTest::addColumn<bool>("autoSaveOnExit");
    QTest::newRow("asked, Save, named") << false;
    QTest::newRow("saved at the end into a new list") << true;
}

void TestListCommands::restartShowsTheLastRunsClips()
{
    // With the default settings (and "Auto Save On Close" on), the clips of
    // a list that never had a name are there again at the next start.
    QFETCH(bool, autoSaveOnExit);
    m_app->config.PromptToSaveChangesOnClose = true;
    m_app->config.AutoSaveOnClose = autoSaveOnExit;
    makeForm();
    setClips({"kept 1", "kept 2"});
    // Save, with the dialog giving Named.clp to the row that asks for a name.
    MessageBoxSeam::setNextAnswer(QMessageBox::Save);
    FileDialogSeam::setNextFileName(m_clips + "Named.clp");
    m_form->action("Exit1")->trigger();
    QVERIFY(m_form->isClosed());
    m_form.reset();
    // OpenLast=1 in the ini file makes the next start load the last list.
    QVERIFY(readAll(m_app->config.UserIniFile).contains("\nOpenLast=1\n"));

    // A fresh Config read from the fixture's app folder, as the next start would read it.
    Config next;  // the next start: the settings as the file has them
    next.Initialize(m_app->appFolder.path(), QString());
    // Tips, update and backup are off, so this start runs no extra actions.
    next.ShowTips = false;
    next.AutoUpdate = false;
    next.AutoBackup = false;
    // The global config points at the new settings, so the window below is built from them.
    AppConfig = &next;
    {
        // Scoped, so the window is destroyed before the global config is set back.
        MainWindow form;
        QCOMPARE(gridColumn(form.document().grid(), 1).mid(0, 2), (QStringList{"kept 1", "kept 2"}));
        // Row 1 saved to the name from the dialog; row 2 auto-saved into the first exit file.
        QCOMPARE(next.LastUsedClipFile, m_clips + (autoSaveOnExit ? "snph0001.Clp" : "Named.clp"));
        QVERIFY(!form.document().listChanged());
    }
    AppConfig = &m_app->config;
}

SNAPHOLD_TEST_MAIN(TestListCommands)
#include "tst_listcommands.moc"
