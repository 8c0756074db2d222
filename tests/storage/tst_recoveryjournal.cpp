#include "AppFixture.h"
#include "GridFixture.h"
#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"
#include "features/lists/ListCommands.h"
#include "features/lists/ListRecovery.h"
#include "storage/RecoveryJournal.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

int modeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Clip rows as the grid gives them to the journal, each with its record.
std::vector<ClipRowCopy> rowsOf(const QStringList &texts)
{
    std::vector<ClipRowCopy> rows;
    for (const QString &text : texts)
        rows.push_back({text, ClipRecord{QString(), text, 1, clWindow}});
    return rows;
}

QStringList textsOf(const std::optional<RecoveryJournal::Snapshot> &snapshot)
{
    QStringList texts;
    if (snapshot) {
        for (const ParsedClip &clip : snapshot->clips)
            texts << clip.text;
    }
    return texts;
}

} // namespace

// The recovery journal: records, torn records, its folder and file, and the
// question at start on a real main window.
class TestRecoveryJournal : public QObject
{
    Q_OBJECT
private slots:
    void tornLastRecordIsDropped();
    void textsComeBackExactly();
    void appendClearRemoveAndPrivacy();
    void longJournalsStartAfresh();
    void aFullDiskKeepsTheNewestRecord();
    void plantedFilesAreRefused();
    void stateFolderOfAnotherUserIsNotUsed();
    void oneCopyHoldsTheJournal();
    void startOffersTheClipsBack_data();
    void startOffersTheClipsBack();
    void aDamagedJournalIsOfferedUpToTheDamage();
    void changesReachTheJournalWithinASecond();
    void aSaveEmptiesTheJournalAfterItsPendingRecord();
    void aFailedSaveAtTheEndKeepsTheJournal();
    void saveAsAfterAFailedSaveAtTheEnd();
};

void TestRecoveryJournal::tornLastRecordIsDropped()
{
    // A power cut can stop the last record at any byte: everything before it
    // is recovered, and never a part of it.
    const QByteArray head = RecoveryJournal::encodeRecord("/lists/a.clp", rowsOf({"one"}), 1);
    const QByteArray last = RecoveryJournal::encodeRecord("/lists/a.clp", rowsOf({"one", "two"}), 2);
    const QByteArray journal = head + last;
    QCOMPARE(textsOf(RecoveryJournal::lastWholeRecord(journal)), (QStringList{"one", "two"}));
    for (qsizetype cut = head.size(); cut < journal.size(); ++cut) {
        const auto got = RecoveryJournal::lastWholeRecord(journal.left(cut));
        QVERIFY2(got.has_value(), qPrintable(QString::number(cut)));
        QCOMPARE(textsOf(got), QStringList{"one"});
        QCOMPARE(got->listFile, QString("/lists/a.clp"));
    }
    for (qsizetype cut = 0; cut < head.size(); ++cut)
        QVERIFY(!RecoveryJournal::lastWholeRecord(journal.left(cut)).has_value());
    // A flipped byte in the last record fails its checksum.
    QByteArray flipped = journal;
    flipped[flipped.size() - 3] = char(flipped[flipped.size() - 3] ^ 0x20);
    QCOMPARE(textsOf(RecoveryJournal::lastWholeRecord(flipped)), QStringList{"one"});
    QVERIFY(!RecoveryJournal::lastWholeRecord(QByteArray(100, '\0')).has_value());
    // A damaged place hides nothing after it, and the highest number is the
    // newest whatever its place (a record written over older ones).
    QCOMPARE(textsOf(RecoveryJournal::lastWholeRecord(QByteArray("junk") + head.left(20) + last)),
             (QStringList{"one", "two"}));
    QCOMPARE(textsOf(RecoveryJournal::lastWholeRecord(last + head.mid(5) + head)), (QStringList{"one", "two"}));
}

void TestRecoveryJournal::textsComeBackExactly()
{
    // Every text exactly as it was: line ends of both kinds, a lone CR,
    // tabs, a leading blank line, a trailing newline, a form feed line and
    // byte 1 that a list file reads as its own marks; titles, types and
    // colours too. Blank rows are no clips.
    const QStringList texts = {"shell\ncommand\n", "two\r\nlines", "\n\nleading", "a\tb\rc",
                               "x\r\n\x0c\r\ny", "\x01not metadata", "ends\r\n\n", QString::fromUtf8("ünï 😀")};
    std::vector<ClipRowCopy> rows = rowsOf(texts);
    rows[1].meta->title = "a \"title\"\twith a tab";
    rows[1].meta->type = 7;
    rows[1].meta->color = 0x123456;
    rows[2].meta.reset();
    rows.insert(rows.begin() + 3, ClipRowCopy{"  \r\n", std::nullopt});
    rows.push_back({QString(), std::nullopt});
    const auto got = RecoveryJournal::lastWholeRecord(RecoveryJournal::encodeRecord("/l.clp", rows, 1));
    QCOMPARE(textsOf(got), texts);
    QCOMPARE(got->clips[1].meta->title, QString("a \"title\"\twith a tab"));
    QCOMPARE(got->clips[1].meta->type, quint16(7));
    QCOMPARE(got->clips[1].meta->color, qint32(0x123456));
    QVERIFY(!got->clips[2].meta.has_value());

    // A journal an older version left (the list in the list file's bytes) is
    // still offered back.
    QByteArray payload = QByteArray("\x06\0\0\0/o.clp", 10) + clipFile({"old", "kind"});
    QByteArray old = QByteArray("SHJ1") + QByteArray(8, '\0') + payload;
    qToLittleEndian(quint32(payload.size()), old.data() + 4);
    qToLittleEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(payload.constData()), uInt(payload.size()))),
                    old.data() + 8);
    QCOMPARE(textsOf(RecoveryJournal::lastWholeRecord(old)), (QStringList{"old", "kind"}));
    QCOMPARE(RecoveryJournal::lastWholeRecord(old)->listFile, QString("/o.clp"));
    // Records of this version after it are newer.
    QCOMPARE(textsOf(RecoveryJournal::lastWholeRecord(old + RecoveryJournal::encodeRecord("", rowsOf({"new"}), 1))),
             QStringList{"new"});
}

void TestRecoveryJournal::appendClearRemoveAndPrivacy()
{
    TestHome home;
    qputenv("XDG_STATE_HOME", (home.path() + "/state").toLocal8Bit());
    RecoveryJournal journal;
    QCOMPARE(journal.path(), home.path() + "/state/snaphold/journal");
    QCOMPARE(modeOf(home.path() + "/state/snaphold"), 0700);
    QVERIFY(journal.acquire());
    QCOMPARE(modeOf(journal.path() + ".lock"), 0600);
    QVERIFY(!journal.recover().has_value());
    QString error;
    QVERIFY(journal.append("", rowsOf({"a"}), &error));
    QVERIFY(journal.append("/x.clp", rowsOf({"a", "b"}), &error));
    QCOMPARE(modeOf(journal.path()), 0600);
    QCOMPARE(textsOf(journal.recover()), (QStringList{"a", "b"}));
    QCOMPARE(journal.recover()->listFile, QString("/x.clp"));
    journal.clear();
    QVERIFY(!journal.recover().has_value());
    QVERIFY(journal.append("", rowsOf({"c"}), &error));  // appends again after clearing
    QCOMPARE(textsOf(journal.recover()), QStringList{"c"});
    journal.remove();
    QVERIFY(!QFile::exists(journal.path()));
    qunsetenv("XDG_STATE_HOME");
}

void TestRecoveryJournal::longJournalsStartAfresh()
{
    QTemporaryDir dir;
    RecoveryJournal journal(dir.path() + "/journal");
    QString error;
    const QString big(100 * 1024, 'x');
    for (int i = 0; i < 40; ++i)
        QVERIFY(journal.append("", rowsOf({big + QString::number(i)}), &error));
    QVERIFY(QFileInfo(journal.path()).size() <= 4 * RecoveryJournal::encodeRecord("", rowsOf({big + "39"}), 1).size() + (1 << 20));
    QCOMPARE(textsOf(journal.recover()), QStringList{big + "39"});
    // A later run goes on after what this one left, numbered after it.
    RecoveryJournal later(dir.path() + "/journal");
    QVERIFY(later.append("", rowsOf({"later"}), &error));
    QCOMPARE(textsOf(later.recover()), QStringList{"later"});
}

void TestRecoveryJournal::aFullDiskKeepsTheNewestRecord()
{
    // The journal's disk fills up: older records make room for the newest
    // state; when even that is not enough, the journal keeps the newest
    // record it holds and says why; with room again, it goes on.
    QTemporaryDir dir;
    SmallDisk disk(dir.path(), 256 * 1024);
    if (!disk.mounted())
        QSKIP("a small file system cannot be mounted here (mounting needs root)");
    RecoveryJournal journal(dir.path() + "/journal");
    QVERIFY(journal.acquire());
    QString error;
    const QString older(60 * 1024, 'o');
    QVERIFY(journal.append("", rowsOf({older}), &error));
    QVERIFY(journal.append("", rowsOf({"second"}), &error));
    const QString filler = disk.fill();

    const QString third = "third " + QString(40 * 1024, '3');
    QVERIFY2(journal.append("", rowsOf({third, "second"}), &error), qPrintable(error));
    QCOMPARE(textsOf(journal.recover()), (QStringList{third, "second"}));
    QVERIFY(QFileInfo(journal.path()).size() < 50 * 1024);  // the older records went

    // No older record is left to make room: the newest one stays.
    const QString fourth(100 * 1024, '4');
    QVERIFY(!journal.append("", rowsOf({fourth, third, "second"}), &error));
    QVERIFY2(error.startsWith("Cannot write " + journal.path()), qPrintable(error));
    QCOMPARE(textsOf(journal.recover()), (QStringList{third, "second"}));

    QVERIFY(QFile::remove(filler));
    QVERIFY(journal.append("", rowsOf({fourth, third, "second"}), &error));
    QCOMPARE(textsOf(journal.recover()), (QStringList{fourth, third, "second"}));
}

void TestRecoveryJournal::plantedFilesAreRefused()
{
    // A state folder others could write into: a journal or lock another user
    // could have planted is neither offered nor obeyed.
    TestHome home;
    RecoveryJournal journal;
    const QString path = journal.path();
    {
        RecoveryJournal left;  // a journal of this user's own
        QString error;
        QVERIFY(left.append("", rowsOf({"mine"}), &error));
    }
    QCOMPARE(textsOf(RecoveryJournal().recover()), QStringList{"mine"});
    // Readable by others: not this user's private file.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    QVERIFY(!RecoveryJournal().recover().has_value());
    // A lock and a journal of another user (only root can make them here).
    if (::geteuid() == 0) {
        writeFile(path + ".lock", "1\nsnaphold\nhost\n");
        QVERIFY(::chown(QFile::encodeName(path + ".lock").constData(), 65534, 65534) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0600) == 0);
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        QVERIFY(!RecoveryJournal().recover().has_value());
        QVERIFY(journal.acquire());  // the planted lock does not switch recovery off
        QVERIFY(!QFile::exists(path));  // nor does the planted journal stay to be written into
        QString error;
        QVERIFY(journal.append("", rowsOf({"new"}), &error));
        struct stat st = {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(modeOf(path), 0600);
    }
}

void TestRecoveryJournal::stateFolderOfAnotherUserIsNotUsed()
{
    // XDG_STATE_HOME names a shared folder where another user already made
    // the program's folder (here a link to it): a private one stands in, and
    // the start says so.
    TestHome home;
    const QString shared = home.path() + "/shared";
    QVERIFY(QDir().mkpath(shared + "/elsewhere"));
    QVERIFY(QFile::link(shared + "/elsewhere", shared + "/snaphold"));
    qputenv("XDG_STATE_HOME", shared.toLocal8Bit());
    QCOMPARE(RecoveryJournal::DefaultPath(), home.path() + "/.local/state/snaphold/journal");
    QCOMPARE(modeOf(home.path() + "/.local/state/snaphold"), 0700);
    const auto replaced = StateFolderReplaced();
    QVERIFY(replaced.has_value());
    QCOMPARE(replaced->first, shared + "/snaphold");
    if (::geteuid() == 0) {
        // A real folder of another user.
        QVERIFY(QFile::remove(shared + "/snaphold"));
        QVERIFY(QDir().mkpath(shared + "/snaphold"));
        QVERIFY(::chown(QFile::encodeName(shared + "/snaphold").constData(), 65534, 65534) == 0);
        writeFile(shared + "/snaphold/journal", "planted");
        QCOMPARE(RecoveryJournal::DefaultPath(), home.path() + "/.local/state/snaphold/journal");
    }
    // A folder of the user's own is used, made private.
    qputenv("XDG_STATE_HOME", (home.path() + "/own").toLocal8Bit());
    QCOMPARE(RecoveryJournal::DefaultPath(), home.path() + "/own/snaphold/journal");
    QVERIFY(!StateFolderReplaced().has_value());
    qputenv("XDG_STATE_HOME", (home.path() + "/.local/state").toLocal8Bit());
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
    QTest::addColumn<QString>("answer");
    QTest::newRow("Yes puts them back") << "Yes";
    QTest::newRow("No keeps them in a list") << "No";
    QTest::newRow("Escape keeps them in a list") << "Escape";
    QTest::newRow("No, and the list cannot be written: put back") << "No, unwritable";
}

void TestRecoveryJournal::startOffersTheClipsBack()
{
    QFETCH(QString, answer);
    AppFixture app;
    app.config.ClipRows = 4;  // three clip rows, fewer than the clips
    const QString list = app.config.ClipFolderLocation + "work.clp";
    writeFile(list, clipFile({"saved"}));
    app.config.LastUsedClipFile = list;
    const QStringList left{"one", "two", "three", "four", "five"};
    {
        RecoveryJournal journal;  // what a killed run left
        QString error;
        QVERIFY(journal.append(list, rowsOf(left), &error));
    }
    MainWindow form;
    QCOMPARE(form.document().grid().cell(1, 1), QString("saved"));
    if (answer == "Escape") {
        // The real box, answered with the key.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
                poll.stop();
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        poll.start();
        form.features().recovery->startRecoveryJournal();
    } else {
        if (answer == "No, unwritable") {
            // The clip folder's place is taken by a file.
            writeFile(app.home.path() + "/taken", "x");
            app.config.ClipFolderLocation = app.home.path() + "/taken/clips/";
        }
        MessageBoxSeam::setNextAnswer(answer == "Yes" ? QMessageBox::Yes : QMessageBox::No);
        form.features().recovery->startRecoveryJournal();
    }
    QCOMPARE(MessageBoxSeam::lastText(), QString("Snaphold did not close properly. Recover 5 clips?"));
    if (answer == "Yes" || answer == "No, unwritable") {
        QCOMPARE(gridColumn(form.document().grid(), 1), left);
        QVERIFY(form.document().listChanged());
        QCOMPARE(app.config.LastUsedClipFile, list);
        if (answer != "Yes")
            QVERIFY2(form.statusText().contains("could not be kept in a list"), qPrintable(form.statusText()));
        QVERIFY(RecoveryJournal().recover().has_value());  // kept until the list is saved
        form.features().listFiles->saveClipList();
        QCOMPARE(readAll(list), clipFile(left));
        form.features().recovery->waitForJournal();  // the journal is emptied on its own thread
        QVERIFY(!RecoveryJournal().recover().has_value());
    } else {
        // Declined: the list stays as it was, and the clips are a list of
        // the clip folder that the status panel names.
        QCOMPARE(form.document().grid().cell(1, 1), QString("saved"));
        QVERIFY(!form.document().listChanged());
        const QStringList kept = QDir(app.config.ClipFolderLocation).entryList({"Recovered clips *.clp"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString path = app.config.ClipFolderLocation + kept.first();
        QCOMPARE(readAll(path), clipFile(left));
        QCOMPARE(form.statusText(), "The clips not recovered are kept in the list " + path);
        QCOMPARE(app.config.LastUsedClipFile, list);
        form.features().recovery->waitForJournal();
        QVERIFY(!RecoveryJournal().recover().has_value());
    }
}

void TestRecoveryJournal::aDamagedJournalIsOfferedUpToTheDamage()
{
    // A record in the middle fails its checksum: the start offers the list
    // as it was before that record, and says that later changes are lost.
    AppFixture app;
    qint64 damagedAt = 0;
    {
        RecoveryJournal left;
        QString error;
        QVERIFY(left.append("", rowsOf({"one", "two"}), &error));
        QVERIFY(left.appendEdits("", {ListEdit::ofText(ListEdit::Text, 0, "first change")}, &error));
        damagedAt = QFileInfo(left.path()).size() - 3;
        QVERIFY(left.appendEdits("", {ListEdit::ofText(ListEdit::Text, 1, "second change")}, &error));
    }
    QByteArray bytes = readAll(RecoveryJournal::DefaultPath());
    bytes[damagedAt] = char(bytes[damagedAt] ^ 0x01);
    QFile file(RecoveryJournal::DefaultPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    MainWindow form;
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    form.features().recovery->startRecoveryJournal();
    QCOMPARE(MessageBoxSeam::lastText(),
             QString("Snaphold did not close properly. Recover 2 clips?\n\nThe recovery journal is damaged: the clips "
                     "are the list as it was before the damage, and later changes are lost."));
    QCOMPARE(gridColumn(form.document().grid(), 1).mid(0, 2), (QStringList{"one", "two"}));
}

void TestRecoveryJournal::changesReachTheJournalWithinASecond()
{
    AppFixture app;
    app.config.PromptToSaveChangesOnClose = false;
    app.config.AutoSaveOnClose = false;
    app.config.minimizeToTray = false;
    auto form = std::make_unique<MainWindow>();
    form->features().recovery->startRecoveryJournal();
    for (const char *text : {"first", "second", "third"}) {
        form->document().grid().setCell(1, 1, text);
        form->document().setListChanged(true);
    }
    TRY_VERIFY(RecoveryJournal().recover().has_value());
    QCOMPARE(textsOf(RecoveryJournal().recover()), QStringList{"third"});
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
    app.config.minimizeToTray = false;
    app.config.LastUsedClipFile = app.config.ClipFolderLocation + "saved.clp";
    auto form = std::make_unique<MainWindow>();
    form->features().recovery->startRecoveryJournal();
    for (const char *text : {"one", "two", "three"}) {
        form->document().grid().setCell(1, 1, text);
        form->document().setListChanged(true);
        form->features().recovery->flushJournal();
    }
    form->features().listFiles->saveClipList();
    form->features().recovery->waitForJournal();
    QCOMPARE(readAll(app.config.LastUsedClipFile), clipFile({"three"}));
    QVERIFY(!RecoveryJournal().recover().has_value());
    // A change after the save is journaled after the clear.
    form->document().grid().setCell(1, 1, "four");
    form->document().setListChanged(true);
    form->features().recovery->flushJournal();
    form->features().recovery->waitForJournal();
    QCOMPARE(textsOf(RecoveryJournal().recover()), QStringList{"four"});
}

void TestRecoveryJournal::aFailedSaveAtTheEndKeepsTheJournal()
{
    // The save at the end fails (its folder is a file): the user is told and
    // may stay (Cancel). A run that ends anyway (the session's end) leaves
    // the list in the journal, and the next start offers it back.
    AppFixture app;
    app.config.AutoSaveOnClose = true;
    app.config.minimizeToTray = false;
    writeFile(app.config.ClipFolderLocation + "not-a-folder", "x");
    const QString list = app.config.ClipFolderLocation + "not-a-folder/list.clp";
    app.config.LastUsedClipFile = list;
    auto form = std::make_unique<MainWindow>();
    form->features().recovery->startRecoveryJournal();
    form->show();
    form->document().grid().setCell(1, 1, "kept");
    form->document().setListChanged(true);
    QSignalSpy closed(form.get(), &MainWindow::closed);

    MessageBoxSeam::setNextAnswer(QMessageBox::Cancel);
    QVERIFY(!form->close());
    QVERIFY2(MessageBoxSeam::lastText().startsWith("The clip list could not be saved:\nCannot write " + list),
             qPrintable(MessageBoxSeam::lastText()));
    QVERIFY(form->isVisible());
    QCOMPARE(closed.size(), 0);
    TRY_COMPARE(textsOf(RecoveryJournal().recover()), QStringList{"kept"});

    // The session ends: no question, and the journal keeps the list.
    const int asked = MessageBoxSeam::shownCount();
    QCOMPARE(quitFromEventLoop(), 0);
    QCOMPARE(closed.size(), 1);
    QCOMPARE(MessageBoxSeam::shownCount(), asked);
    QVERIFY(!QFile::exists(list));
    const auto left = RecoveryJournal().recover();
    QCOMPARE(textsOf(left), QStringList{"kept"});
    QCOMPARE(left->listFile, list);
}

void TestRecoveryJournal::saveAsAfterAFailedSaveAtTheEnd()
{
    // Save in the question after the failed save: the list goes under the
    // name chosen, the program ends, and nothing is left to recover.
    AppFixture app;
    app.config.AutoSaveOnClose = true;
    app.config.minimizeToTray = false;
    writeFile(app.config.ClipFolderLocation + "not-a-folder", "x");
    app.config.LastUsedClipFile = app.config.ClipFolderLocation + "not-a-folder/list.clp";
    auto form = std::make_unique<MainWindow>();
    form->features().recovery->startRecoveryJournal();
    form->show();
    form->document().grid().setCell(1, 1, "saved elsewhere");
    form->document().setListChanged(true);
    const QString other = app.config.ClipFolderLocation + "other.clp";
    MessageBoxSeam::setNextAnswer(QMessageBox::Save);
    FileDialogSeam::setNextFileName(other);
    QVERIFY(form->close());
    QCOMPARE(readAll(other), clipFile({"saved elsewhere"}));
    QVERIFY(!QFile::exists(RecoveryJournal::DefaultPath()));
}

SNAPHOLD_TEST_MAIN(TestRecoveryJournal)
#include "tst_recoveryjournal.moc"
