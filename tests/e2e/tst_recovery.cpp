#include "TestFiles.h"
#include "TestHome.h"
#include "e2e/ClipboardTools.h"
#include "e2e/WindowManager.h"
#include "e2e/XdoTool.h"
#include "files/RecoveryJournal.h"
#include "TestMain.h"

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

SNAPHOLD_TEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
