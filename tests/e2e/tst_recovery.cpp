#include "SmallDisk.h"
#include "TestFiles.h"
#include "TestHome.h"
#include "TestMain.h"
#include "e2e/ClipboardTools.h"
#include "e2e/JournalClips.h"
#include "e2e/WindowManager.h"
#include "e2e/XdoTool.h"
#include "storage/RecoveryJournal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

// The real program under Xvfb, killed with SIGKILL after capturing: the next
// start offers the clips back, and Yes restores them in order.
class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedRunIsRecovered();
    void killedAtRandomMomentsWhileCapturing();
    void aFullDiskLosesNoClipShownBeforeIt();
    void terminationNeverAsks_data();
    void terminationNeverAsks();

private:
    WindowManager m_windowManager;
};

void TestRecovery::initTestCase()
{
    // A window manager, so that the question box can take the focus.
    QVERIFY(m_windowManager.start());
}

namespace {

QByteArray clipboardFromOutside()
{
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    xclip.waitForFinished(Patience::deadline());
    return xclip.readAllStandardOutput();
}

} // namespace

void TestRecovery::killedRunIsRecovered()
{
    TestHome home;
    writeFile(home.dataFolder() + "Snaphold.Ini", "[Options]\nAutoSaveOnExit=1\n");
    const QString journal = home.path() + "/.local/state/snaphold/journal";
    auto journalHolds = [&](const QString &text) { return JournalHoldsClip(journal, text); };
    // Line ends of both kinds, tabs, a leading blank line and a trailing
    // newline all come back byte for byte.
    const QStringList texts = {"captured 1", "shell\ncommand\n", "two\r\nlines", "\nafter a blank line",
                               "a\tb\r\nc\nd", "ends with both\r\n\n"};

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(first.waitForStarted());
    QVERIFY(!waitForWindows("Snaphold").isEmpty());
    for (const QString &text : texts) {
        ExternalClipboard::copyText(text);
        TRY_VERIFY(journalHolds(text));
    }
    QTest::qWait(2000);
    first.kill();
    QVERIFY(first.waitForFinished(Patience::deadline()));

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(second.waitForStarted());
    const QList<QByteArray> boxes = waitForWindows("Confirmation");
    QVERIFY(!boxes.isEmpty());
    QVERIFY(!xdo({"windowfocus", "--sync", boxes.first()}).isNull());
    QVERIFY(!xdo({"key", "y"}).isNull());
    QVERIFY(!waitForWindows("Snaphold").isEmpty());

    // Newest first: row 1 holds the last text copied.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString row = QString::number(texts.size() - i);
        QProcess copy;
        copy.start(QStringLiteral(SNAPHOLD_BINARY), {"--copy-row", row});
        QVERIFY(copy.waitForFinished(Patience::deadline()));
        QCOMPARE(copy.exitCode(), 0);
        QCOMPARE(clipboardFromOutside(), texts.at(i).toUtf8());
    }

    // The recovered list is changed: the orderly end saves it, each text as
    // it is, and the journal goes.
    second.terminate();
    QVERIFY(second.waitForFinished(Patience::deadline()));
    QCOMPARE(second.exitCode(), 0);
    const QByteArray saved = readAll(home.dataFolder() + "snph0001.Clp");
    for (const QString &text : texts)
        QVERIFY2(saved.contains(text.toUtf8() + "\r\n\x0c\r\n"), qPrintable(text));
    QVERIFY(!QFile::exists(journal));
}

void TestRecovery::killedAtRandomMomentsWhileCapturing()
{
    // Killed at any moment of a run of captures: the journal gives back a
    // list the program held, with the first capture and without damage,
    // whatever record was on its way.
    QRandomGenerator rng(28);
    for (int run = 0; run < 4; ++run) {
        TestHome home;
        writeFile(home.dataFolder() + "Snaphold.Ini", "[Options]\nAutoSaveOnExit=1\n");
        const QString journal = home.path() + "/.local/state/snaphold/journal";
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SNAPHOLD_CAPTURE_SETTLE_MS", "0");
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(SNAPHOLD_BINARY), {});
        QVERIFY(program.waitForStarted());
        QVERIFY(!waitForWindows("Snaphold").isEmpty());
        QStringList texts;
        const int copies = 3 + int(rng.bounded(8));
        for (int i = 0; i < copies; ++i) {
            texts << QStringLiteral("run %1 copy %2").arg(run).arg(i) + (i % 3 == 0 ? "\r\nCR LF\nLF\n" : "");
            ExternalClipboard::copyText(texts.last());
            if (i == 0)
                TRY_VERIFY(JournalHoldsClip(journal, texts.first()));
            QTest::qWait(int(rng.bounded(300)));
        }
        program.kill();
        QVERIFY(program.waitForFinished(Patience::deadline()));

        const auto left = RecoveryJournal::lastWholeRecord(readAll(journal));
        QVERIFY(left.has_value());
        QVERIFY(!left->damaged);
        // Newest first: the copies in reverse, some perhaps not yet captured
        // or journaled, the first one always.
        qsizetype before = texts.size();
        for (const ParsedClip &clip : left->clips) {
            const qsizetype at = before > 0 ? texts.lastIndexOf(clip.text, before - 1) : -1;
            QVERIFY2(at >= 0, qPrintable(clip.text));
            before = at;
        }
        QCOMPARE(before, 0);
    }
}

void TestRecovery::aFullDiskLosesNoClipShownBeforeIt()
{
    // The clip folder and the state folder are on a disk that fills up while
    // the program captures: the exit says that the list could not be saved
    // and offers to stay; a run killed then still gives back every clip it
    // showed before the disk was full, once there is room again.
    TestHome home;
    const QString disk = home.path() + "/disk";
    QVERIFY(QDir().mkpath(disk));
    SmallDisk small(disk, 1024 * 1024);
    if (!small.mounted())
        QSKIP("a small file system cannot be mounted here (mounting needs root)");
    QVERIFY(QDir().mkpath(disk + "/clips"));
    qputenv("XDG_STATE_HOME", (disk + "/state").toLocal8Bit());
    writeFile(home.dataFolder() + "Snaphold.Ini",
              "[Defaults]\nShowTips=0\n[Options]\nSplash=0\nAutoSaveOnExit=1\nTray=0\nClipFolderLocation=" + disk.toUtf8()
                  + "/clips/\n");
    const QString journal = disk + "/state/snaphold/journal";
    auto journalHolds = [&](const QString &text) { return JournalHoldsClip(journal, text); };

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(first.waitForStarted());
    const QList<QByteArray> windows = waitForWindows("Snaphold");
    QVERIFY(!windows.isEmpty());
    QStringList shown;
    for (int i = 1; i <= 5; ++i) {
        const QString clip = QStringLiteral("before the disk filled %1 ").arg(i) + QString(20000, QChar('a' + i));
        ExternalClipboard::copyText(clip);
        TRY_VERIFY(journalHolds(clip));
        shown << clip;
    }
    const QString filler = small.fill();
    for (int i = 1; i <= 3; ++i) {
        ExternalClipboard::copyText(QStringLiteral("on the full disk %1 ").arg(i) + QString(30000, 'z'));
        QTest::qWait(1500);
    }

    // File > Exit: the save fails, and the program says so and stays.
    QVERIFY(!xdo({"windowfocus", "--sync", windows.first()}).isNull());
    QVERIFY(!xdo({"key", "alt+f", "x"}).isNull());
    const QList<QByteArray> boxes = waitForWindows("Warning");
    QVERIFY(!boxes.isEmpty());
    QVERIFY(!xdo({"windowfocus", "--sync", boxes.first()}).isNull());
    QVERIFY(!xdo({"key", "Escape"}).isNull());
    QTest::qWait(1000);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished(Patience::deadline()));

    QVERIFY(QFile::remove(filler));
    for (const QString &clip : std::as_const(shown))
        QVERIFY2(journalHolds(clip), qPrintable(clip.left(30)));
}

void TestRecovery::terminationNeverAsks_data()
{
    QTest::addColumn<bool>("questionOpen");
    QTest::newRow("unsaved clips") << false;
    QTest::newRow("during the save question") << true;
}

void TestRecovery::terminationNeverAsks()
{
    // With "Prompt to Save" on, a termination signal (a log-out, a service
    // stop) ends the program at once without a question, also when the save
    // question is already open; the clips stay in the journal for the next
    // start, which offers them back.
    QFETCH(bool, questionOpen);
    TestHome home;
    writeFile(home.dataFolder() + "Snaphold.Ini",
              "[Options]\nSplash=0\nPromptSave=1\nAutoSaveOnExit=0\nTray=0\nAutoUpdate=0\n[Defaults]\nShowTips=0\n");
    const QString journal = home.path() + "/.local/state/snaphold/journal";
    auto journalHolds = [&](const QString &text) { return JournalHoldsClip(journal, text); };

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(first.waitForStarted());
    const QList<QByteArray> windows = waitForWindows("Snaphold");
    QVERIFY(!windows.isEmpty());
    ExternalClipboard::copyText("unsaved clip");
    TRY_VERIFY(journalHolds("unsaved clip"));
    if (questionOpen) {
        // The window's close button: the save question opens and waits.
        QVERIFY(!xdo({"windowactivate", "--sync", windows.first()}).isNull());
        QVERIFY(!xdo({"key", "--clearmodifiers", "alt+F4"}).isNull());
        QVERIFY(!waitForWindows("Confirmation").isEmpty());
    }
    QElapsedTimer ending;
    ending.start();
    first.terminate();
    QVERIFY2(first.waitForFinished(Patience::deadline()), "the program waited for an answer");
    qInfo("ended %lld ms after the signal", ending.elapsed());
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(journalHolds("unsaved clip"));
    QVERIFY(!QFile::exists(home.dataFolder() + "snph0001.Clp"));  // nothing was saved unasked

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(second.waitForStarted());
    QVERIFY(!waitForWindows("Confirmation").isEmpty());  // "Recover 1 clips?"
    // A signal while that question is open ends the run too, and the
    // journal stays for the start after it.
    second.terminate();
    QVERIFY2(second.waitForFinished(Patience::deadline()), "the program waited for an answer");
    QVERIFY(journalHolds("unsaved clip"));
}

SNAPHOLD_TEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
