#include "AppFixture.h"
#include "TestFiles.h"
#include "app/MainForm.h"
#include "cliplist/GridFixture.h"
#include "files/RecoveryJournal.h"
#include "shell/MessageBoxes.h"
#include "TestMain.h"

#include <QTest>

#include <sys/stat.h>

namespace {

int modeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// The recovery journal: records, torn records, its folder and file, and the
// question at start on a real main window.
class TestRecoveryJournal : public QObject
{
    Q_OBJECT
private slots:
    void tornLastRecordIsDropped();
    void appendClearRemoveAndPrivacy();
    void longJournalsStartAfresh();
    void oneCopyHoldsTheJournal();
    void startOffersTheClipsBack_data();
    void startOffersTheClipsBack();
    void changesReachTheJournalWithinASecond();
    void aSaveEmptiesTheJournalAfterItsPendingRecord();
    void aFailedSaveAtTheEndKeepsTheJournal();
};

void TestRecoveryJournal::tornLastRecordIsDropped()
{
    // A power cut can stop the last record at any byte: everything before it
    // is recovered, and never a part of it.
    const RecoveryJournal::Snapshot first{"/lists/a.clp", clipFile({"one"})};
    const RecoveryJournal::Snapshot second{"/lists/a.clp", clipFile({"one", "two"})};
    const QByteArray head = RecoveryJournal::encodeRecord(first);
    const QByteArray last = RecoveryJournal::encodeRecord(second);
    const QByteArray journal = head + last;
    QCOMPARE(RecoveryJournal::lastWholeRecord(journal)->clips, second.clips);
    for (qsizetype cut = head.size(); cut < journal.size(); ++cut) {
        const auto got = RecoveryJournal::lastWholeRecord(journal.left(cut));
        QVERIFY2(got.has_value(), qPrintable(QString::number(cut)));
        QCOMPARE(got->clips, first.clips);
        QCOMPARE(got->listFile, first.listFile);
    }
    for (qsizetype cut = 0; cut < head.size(); ++cut)
        QVERIFY(!RecoveryJournal::lastWholeRecord(journal.left(cut)).has_value());
    // A flipped byte in the last record fails its checksum.
    QByteArray flipped = journal;
    flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x20);
    QCOMPARE(RecoveryJournal::lastWholeRecord(flipped)->clips, first.clips);
    QVERIFY(!RecoveryJournal::lastWholeRecord(QByteArray(100, '\0')).has_value());
}

void TestRecoveryJournal::appendClearRemoveAndPrivacy()
{
    TestHome home;
    qputenv("XDG_STATE_HOME", (home.path() + "/state").toLocal8Bit());
    RecoveryJournal journal;
    QCOMPARE(journal.path(), home.path() + "/state/snaphold/journal");
    QCOMPARE(modeOf(home.path() + "/state/snaphold"), 0700);
    QVERIFY(journal.acquire());
    QVERIFY(!journal.recover().has_value());
    QString error;
    QVERIFY(journal.append({"", clipFile({"a"})}, &error));
    QVERIFY(journal.append({"/x.clp", clipFile({"a", "b"})}, &error));
    QCOMPARE(modeOf(journal.path()), 0600);
    QCOMPARE(journal.recover()->clips, clipFile({"a", "b"}));
    QCOMPARE(journal.recover()->listFile, QString("/x.clp"));
    journal.clear();
    QVERIFY(!journal.recover().has_value());
    QVERIFY(journal.append({"", clipFile({"c"})}, &error));  // appends again after clearing
    QCOMPARE(journal.recover()->clips, clipFile({"c"}));
    journal.remove();
    QVERIFY(!QFile::exists(journal.path()));
    qunsetenv("XDG_STATE_HOME");
}

void TestRecoveryJournal::longJournalsStartAfresh()
{
    QTemporaryDir dir;
    RecoveryJournal journal(dir.path() + "/journal");
    QString error;
    const QByteArray big = clipFile({QString(100 * 1024, 'x')});
    for (int i = 0; i < 40; ++i)
        QVERIFY(journal.append({"", big + QByteArray::number(i)}, &error));
    QVERIFY(QFileInfo(journal.path()).size() <= 4 * RecoveryJournal::encodeRecord({"", big + "39"}).size() + (1 << 20));
    QCOMPARE(journal.recover()->clips, big + "39");
}

void TestRecoveryJournal::oneCopyHoldsTheJournal()
{
    QTemporaryDir dir;
    RecoveryJournal mine(dir.path() + "/journal");
    QVERIFY(mine.acquire());
    // Held by a running program, it cannot be taken by another.
    RecoveryJournal second(dir.path() + "/journal");
    QVERIFY(!second.acquire());
}

void TestRecoveryJournal::startOffersTheClipsBack_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes puts them back") << true;
    QTest::newRow("No deletes the journal") << false;
}

void TestRecoveryJournal::startOffersTheClipsBack()
{
    QFETCH(bool, yes);
    AppFixture app;
    app.config.ClipRows = 4;  // three clip rows, fewer than the clips
    const QString list = app.config.ClipFolderLocation + "work.clp";
    writeFile(list, clipFile({"saved"}));
    app.config.LastUsedClipFile = list;
    {
        RecoveryJournal left;  // what a killed run left
        QString error;
        QVERIFY(left.append({list, clipFile({"one", "two", "three", "four", "five"})}, &error));
    }
    TSHMainForm form;
    QCOMPARE(form.StringGrid1->Cell(1, 1), QString("saved"));
    MessageBoxSeam::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
    form.StartRecoveryJournal();
    QCOMPARE(MessageBoxSeam::lastText(), QString("Snaphold did not close properly. Recover 5 clips?"));
    if (yes) {
        QCOMPARE(gridColumn(*form.StringGrid1, 1), (QStringList{"one", "two", "three", "four", "five"}));
        QVERIFY(form.bListChanged);
        QCOMPARE(app.config.LastUsedClipFile, list);
        QVERIFY(RecoveryJournal().recover().has_value());  // kept until the list is saved
        form.SaveClipList1Click();
        QCOMPARE(readAll(list), clipFile({"one", "two", "three", "four", "five"}));
        form.WaitForJournal();  // the journal is emptied on its own thread
        QVERIFY(!RecoveryJournal().recover().has_value());
    } else {
        QCOMPARE(form.StringGrid1->Cell(1, 1), QString("saved"));
        QVERIFY(!form.bListChanged);
        form.WaitForJournal();
        QVERIFY(!RecoveryJournal().recover().has_value());
    }
}

void TestRecoveryJournal::changesReachTheJournalWithinASecond()
{
    AppFixture app;
    app.config.PromptToSaveChangesOnClose = false;
    app.config.AutoSaveOnClose = false;
    app.config.MinimizeToTray = false;
    auto form = std::make_unique<TSHMainForm>();
    form->StartRecoveryJournal();
    for (const char *text : {"first", "second", "third"}) {
        form->StringGrid1->SetCell(1, 1, text);
        form->bListChanged = true;
    }
    QTRY_VERIFY_WITH_TIMEOUT(RecoveryJournal().recover().has_value(), 3000);
    QCOMPARE(RecoveryJournal().recover()->clips, clipFile({"third"}));
    // An orderly end without saving ("No"): nothing stays on the disk.
    form->close();
    QVERIFY(!QFile::exists(RecoveryJournal::DefaultPath()));
}

void TestRecoveryJournal::aSaveEmptiesTheJournalAfterItsPendingRecord()
{
    // A record still on its way when the list is saved is written first and
    // then cleared with the rest: a saved list leaves nothing to recover.
    // Records asked for in a row while the first waits are one record.
    AppFixture app;
    app.config.PromptToSaveChangesOnClose = false;
    app.config.AutoSaveOnClose = false;
    app.config.MinimizeToTray = false;
    app.config.LastUsedClipFile = app.config.ClipFolderLocation + "saved.clp";
    auto form = std::make_unique<TSHMainForm>();
    form->StartRecoveryJournal();
    for (const char *text : {"one", "two", "three"}) {
        form->StringGrid1->SetCell(1, 1, text);
        form->bListChanged = true;
        form->FlushJournal();
    }
    form->SaveClipList1Click();
    form->WaitForJournal();
    QCOMPARE(readAll(app.config.LastUsedClipFile), clipFile({"three"}));
    QVERIFY(!RecoveryJournal().recover().has_value());
    // A change after the save is journaled after the clear.
    form->StringGrid1->SetCell(1, 1, "four");
    form->bListChanged = true;
    form->FlushJournal();
    form->WaitForJournal();
    QCOMPARE(RecoveryJournal().recover()->clips, clipFile({"four"}));
}

void TestRecoveryJournal::aFailedSaveAtTheEndKeepsTheJournal()
{
    // The save at the end fails (its folder is a file): the list is not
    // lost with the journal, and the next start offers it back.
    AppFixture app;
    app.config.AutoSaveOnClose = true;
    app.config.MinimizeToTray = false;
    writeFile(app.config.ClipFolderLocation + "not-a-folder", "x");
    const QString list = app.config.ClipFolderLocation + "not-a-folder/list.clp";
    app.config.LastUsedClipFile = list;
    auto form = std::make_unique<TSHMainForm>();
    form->StartRecoveryJournal();
    form->StringGrid1->SetCell(1, 1, "kept");
    form->bListChanged = true;
    form->close();
    QVERIFY(!QFile::exists(list));
    const auto left = RecoveryJournal().recover();
    QVERIFY(left.has_value());
    QCOMPARE(left->clips, clipFile({"kept"}));
    QCOMPARE(left->listFile, list);
}

SNAPHOLD_TEST_MAIN(TestRecoveryJournal)
#include "tst_recoveryjournal.moc"
