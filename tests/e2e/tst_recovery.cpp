#include "TestFiles.h"
#include "TestHome.h"
#include "e2e/ClipboardTools.h"
#include "e2e/WindowManager.h"
#include "e2e/XdoTool.h"
#include "files/RecoveryJournal.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

// The real program under Xvfb, killed with SIGKILL after capturing: the next
// start offers the clips back, and Yes restores them in order.
class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void killedRunIsRecovered();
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

void TestRecovery::killedRunIsRecovered()
{
    TestHome home;
    writeFile(home.dataFolder() + "Snaphold.Ini", "[Options]\nAutoSaveOnExit=1\n");
    const QString journal = home.path() + "/.local/state/snaphold/journal";
    auto journalClips = [&] {
        const auto last = RecoveryJournal::lastWholeRecord(readAll(journal));
        return last ? last->clips : QByteArray();
    };

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(first.waitForStarted());
    QVERIFY(!waitForWindows("Snaphold").isEmpty());
    for (int i = 1; i <= 5; ++i) {
        const QString clip = QStringLiteral("captured %1").arg(i);
        ExternalClipboard::copyText(clip);
        QTRY_VERIFY_WITH_TIMEOUT(journalClips().contains(clip.toUtf8()), 10000);
    }
    const QByteArray before = journalClips();
    QTest::qWait(2000);
    first.kill();
    QVERIFY(first.waitForFinished(10000));

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(second.waitForStarted());
    const QList<QByteArray> boxes = waitForWindows("Confirmation");
    QVERIFY(!boxes.isEmpty());
    QVERIFY(!xdo({"windowfocus", "--sync", boxes.first()}).isNull());
    QVERIFY(!xdo({"key", "y"}).isNull());
    QVERIFY(!waitForWindows("Snaphold").isEmpty());

    // The recovered list is changed: the orderly end saves it, and the
    // journal goes.
    second.terminate();
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(readAll(home.dataFolder() + "snph0001.Clp"), before);
    QVERIFY(!QFile::exists(journal));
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
              "[Options]\nPromptSave=1\nAutoSaveOnExit=0\nTray=0\nAutoUpdate=0\n[Defaults]\nShowTips=0\n");
    const QString journal = home.path() + "/.local/state/snaphold/journal";
    auto journalClips = [&] {
        const auto last = RecoveryJournal::lastWholeRecord(readAll(journal));
        return last ? last->clips : QByteArray();
    };

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(first.waitForStarted());
    const QList<QByteArray> windows = waitForWindows("Snaphold");
    QVERIFY(!windows.isEmpty());
    ExternalClipboard::copyText("unsaved clip");
    QTRY_VERIFY_WITH_TIMEOUT(journalClips().contains("unsaved clip"), 10000);
    if (questionOpen) {
        // The window's close button: the save question opens and waits.
        QVERIFY(!xdo({"windowactivate", "--sync", windows.first()}).isNull());
        QVERIFY(!xdo({"key", "--clearmodifiers", "alt+F4"}).isNull());
        QVERIFY(!waitForWindows("Confirmation").isEmpty());
    }
    QElapsedTimer ending;
    ending.start();
    first.terminate();
    QVERIFY2(first.waitForFinished(10000), "the program waited for an answer");
    qInfo("ended %lld ms after the signal", ending.elapsed());
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    QVERIFY(journalClips().contains("unsaved clip"));
    QVERIFY(!QFile::exists(home.dataFolder() + "snph0001.Clp"));  // nothing was saved unasked

    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(second.waitForStarted());
    QVERIFY(!waitForWindows("Confirmation").isEmpty());  // "Recover 1 clips?"
    // A signal while that question is open ends the run too, and the
    // journal stays for the start after it.
    second.terminate();
    QVERIFY2(second.waitForFinished(10000), "the program waited for an answer");
    QVERIFY(journalClips().contains("unsaved clip"));
}

QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
