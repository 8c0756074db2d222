#include "AppFixture.h"
#include "GridFixture.h"
#include "StandInWindow.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "document/ClipGrid.h"
#include "document/ClipList.h"
#include "document/ClipListDocument.h"
#include "features/lists/AutoSave.h"
#include "features/lists/ListCommands.h"
#include "features/lists/ListRecovery.h"

#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// The list file features as the window makes them, around a grid and an
// editor of their own.
struct ListFiles {
    ListFiles()
        : document(grid, editor),
          recovery(document, window, [] { return false; }),
          commands(document, window, lists, recovery, [] {}),
          autoSave(document, window, commands, [] { return false; })
    {
    }

    // Clips of the list, from its first row on, as captures leave them.
    void setClips(const QStringList &texts)
    {
        SetUpClipRows(*grid.gridModel(), 5);
        for (int i = 0; i < texts.size(); ++i) {
            EnsureClipRecord(*grid.gridModel(), grid.fixedRows() + i);
            grid.setCell(1, grid.fixedRows() + i, texts[i]);
        }
    }

    StandInWindow window;
    ClipGrid grid;
    QPlainTextEdit editor;
    ClipListDocument document;
    QMenu lists;
    ListRecovery recovery;
    ListCommands commands;
    AutoSave autoSave;
};

} // namespace

// The list file commands, the save at the end and the Lists menu need no
// main window: the clip list document and the window's door are enough.
class TestListFilesAlone : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failedSaveAtTheEndOffersSaveAs_data();
    void failedSaveAtTheEndOffersSaveAs();
    void listsMenuOpensIntoTheDocument();

private:
    std::unique_ptr<AppFixture> m_app;
    QString m_clips;  // the clip folder
};

void TestListFilesAlone::init()
{
    m_app = std::make_unique<AppFixture>();
    m_clips = m_app->config.ClipFolderLocation;
}

void TestListFilesAlone::cleanup()
{
    m_app.reset();
}

void TestListFilesAlone::failedSaveAtTheEndOffersSaveAs_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ending");
    QTest::addColumn<bool>("closes");  // what the Save As offer returns
    QTest::newRow("Save") << int(QMessageBox::Save) << false << true;
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("cut short by the end of the run") << int(QMessageBox::Cancel) << true << true;
}

void TestListFilesAlone::failedSaveAtTheEndOffersSaveAs()
{
    QFETCH(int, answer);
    QFETCH(bool, ending);
    QFETCH(bool, closes);
    ListFiles files;
    files.window.ending = ending;
    files.setClips({"one", "two"});
    files.document.setListChanged(true);
    // The list's name is taken by a folder: the save cannot write it.
    const QString blocked = m_clips + "blocked.clp";
    QVERIFY(QDir().mkpath(blocked));
    m_app->config.LastUsedClipFile = blocked;
    m_app->config.AutoSaveOnClose = true;

    QCOMPARE(files.autoSave.saveListOnClose(), AutoSave::CloseOutcome::Failed);
    QVERIFY(files.document.listChanged());
    const QString reason = files.window.statusText();
    QVERIFY(reason.contains("blocked.clp"));

    const QString elsewhere = m_clips + "elsewhere.clp";
    MessageBoxSeam::setNextAnswer(QMessageBox::StandardButton(answer));
    FileDialogSeam::setNextFileName(elsewhere);
    QCOMPARE(files.autoSave.saveAsAfterFailedSave(), closes);
    // The question names why the save failed.
    QVERIFY2(MessageBoxSeam::lastText().contains(reason), qPrintable(MessageBoxSeam::lastText()));
    const bool saved = answer == QMessageBox::Save;
    QCOMPARE(readAll(elsewhere), saved ? clipFile({"one", "two"}) : QByteArray());
    QCOMPARE(files.document.listChanged(), !saved);
    QCOMPARE(m_app->config.LastUsedClipFile, saved ? elsewhere : blocked);
}

void TestListFilesAlone::listsMenuOpensIntoTheDocument()
{
    ListFiles files;
    files.setClips({"old 1", "old 2"});
    files.document.setListChanged(false);
    writeFile(m_clips + "a.clp", clipFile({"from a"}));
    files.commands.refreshLists();
    QCOMPARE(files.lists.actions().size(), 1);
    files.lists.actions().first()->trigger();
    QCOMPARE(gridColumn(files.grid, 1).first(), QString("from a"));
    QCOMPARE(m_app->config.LastUsedClipFile, m_clips + "a.clp");
    QVERIFY(!files.document.listChanged());

    // A list saved outside the program shows when the menu opens.
    writeFile(m_clips + "b.clp", clipFile({"from b"}));
    emit files.lists.aboutToShow();
    QCOMPARE(files.lists.actions().size(), 2);
    QCOMPARE(files.lists.actions().last()->text(), QString("b.clp"));
}

SNAPHOLD_TEST_MAIN(TestListFilesAlone)
#include "tst_listfilesalone.moc"
