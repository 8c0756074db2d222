#include "TestHome.h"
#include "TestMain.h"
#include "e2e/WindowManager.h"
#include "e2e/XdoTool.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

// Starts of the real program under Xvfb: one copy per user, a second start
// asks, and a copy that crashed does not block the next start.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondStartShowsAHiddenFirstWithoutAQuestion();
    void secondStartAnsweredYesRunsASecondCopy();
    void secondStartEndsOnATerminationSignal();
    void crashedCopyDoesNotBlock();
    void closeWithoutATrayHidesAndRestoreBringsItBack();

private:
    WindowManager m_windowManager;
    static QByteArray xprop(const QStringList &args)
    {
        QProcess p;
        p.start("xprop", args);
        p.waitForFinished(Patience::deadline());
        return p.readAllStandardOutput();
    }
    static void startProgram(QProcess &p)
    {
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(SNAPHOLD_BINARY), {});
        QVERIFY(p.waitForStarted());
    }
    static void stopProgram(QProcess &p)
    {
        p.terminate();
        QVERIFY(p.waitForFinished(Patience::deadline()));
        QCOMPARE(p.exitCode(), 0);
    }
    static QString lockFile()
    {
        return qEnvironmentVariable("XDG_RUNTIME_DIR") + "/snaphold/SnapholdMutex.lock";
    }
    static void answerConfirmation(const char *key)
    {
        const QList<QByteArray> boxes = waitForWindows("Confirmation");
        QVERIFY(!boxes.isEmpty());
        QVERIFY(!xdo({"windowfocus", "--sync", boxes.first()}).isNull());
        QVERIFY(!xdo({"key", key}).isNull());
    }
};

void TestSingleInstance::initTestCase()
{
    // A window manager, so that a minimized window is really out of sight.
    QVERIFY(m_windowManager.start());
}

void TestSingleInstance::secondStartShowsAHiddenFirstWithoutAQuestion()
{
    // On a desktop without a tray a hidden copy has no icon to click: a
    // second start shows its window, as "--restore" does, and asks nothing.
    TestHome home;
    // The first copy starts hidden: without a tray it is not minimised either.
    const QString ini = home.dataFolder() + "Snaphold.Ini";
    QDir().mkpath(home.dataFolder());
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Options]\nStartMin=1\nTray=1\n");
    f.close();

    QProcess first;
    startProgram(first);
    // The first copy takes requests once its window exists: "--resume" on a
    // copy that captures changes nothing and is answered then.
    TRY_VERIFY(QProcess::execute(QStringLiteral(SNAPHOLD_BINARY), {"--resume"}) == 0);
    // No window of it is on the screen, and none waits minimised.
    QVERIFY(xdo({"search", "--onlyvisible", "--name", "^Snaphold$"}).isNull());
    for (const QByteArray &id : xdo({"search", "--name", "^Snaphold$"}).split('\n'))
        QVERIFY(!xprop({"-id", id, "WM_STATE"}).contains("Iconic"));

    QProcess second;
    startProgram(second);
    QVERIFY(second.waitForFinished(Patience::deadline()));
    QVERIFY(xdo({"search", "--name", "^Confirmation$"}).isNull());
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    TRY_COMPARE(waitForWindows("Snaphold").size(), 1);  // the first copy's window came up
    const QByteArray window = waitForWindows("Snaphold").value(0);
    TRY_VERIFY(xprop({"-id", window, "WM_STATE"}).contains("Normal"));

    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[Options]\nStartMin=1\nTray=1\n"));  // untouched
    f.close();
    stopProgram(first);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("VisibleToolBarButtons=1006"));
}

void TestSingleInstance::secondStartAnsweredYesRunsASecondCopy()
{
    TestHome home;
    QProcess first, second;
    startProgram(first);
    QCOMPARE(waitForWindows("Snaphold").size(), 1);
    startProgram(second);
    answerConfirmation("y");
    TRY_COMPARE(waitForWindows("Snaphold").size(), 2);
    stopProgram(second);
    stopProgram(first);
}

void TestSingleInstance::secondStartEndsOnATerminationSignal()
{
    // The question of a second copy waits for an answer, but a termination
    // signal (a log-out, a time limit) ends that copy at once.
    TestHome home;
    QProcess first, second;
    startProgram(first);
    QCOMPARE(waitForWindows("Snaphold").size(), 1);
    startProgram(second);
    QVERIFY(!waitForWindows("Confirmation").isEmpty());
    second.terminate();
    QVERIFY(second.waitForFinished(Patience::deadline()));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(waitForWindows("Snaphold").size(), 1);  // the first copy runs on
    stopProgram(first);
}

void TestSingleInstance::crashedCopyDoesNotBlock()
{
    TestHome home;
    QProcess first;
    startProgram(first);
    QCOMPARE(waitForWindows("Snaphold").size(), 1);
    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(Patience::deadline()));
    QVERIFY(QFile::exists(lockFile()));  // left behind

    QProcess next;
    startProgram(next);
    // Only the new copy's window: the crashed one is gone, and no question.
    TRY_COMPARE(waitForWindows("Snaphold").size(), 1);
    QVERIFY(xdo({"search", "--name", "^Confirmation$"}).isNull());
    stopProgram(next);
}

void TestSingleInstance::closeWithoutATrayHidesAndRestoreBringsItBack()
{
    // "Run From Tray" on (the default) on a desktop with no tray at all.
    TestHome home;
    QDir().mkpath(home.dataFolder());
    QFile ini(home.dataFolder() + "Snaphold.Ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Options]\nSplash=0\nAutoUpdate=0\n[Defaults]\nShowTips=0\n");
    ini.close();
    QProcess program;
    startProgram(program);
    const QList<QByteArray> windows = waitForWindows("Snaphold");
    QCOMPARE(windows.size(), 1);
    const QByteArray window = windows.first();

    // The close button (the window manager's Close) hides the window: not
    // minimised, and the program goes on.
    QVERIFY(!xdo({"windowactivate", "--sync", window}).isNull());
    QVERIFY(!xdo({"key", "--window", window, "alt+F4"}).isNull());
    TRY_VERIFY(xdo({"search", "--onlyvisible", "--name", "^Snaphold$"}).isNull());
    QVERIFY(!xprop({"-id", window, "WM_STATE"}).contains("Iconic"));
    QCOMPARE(program.state(), QProcess::Running);

    // "--restore" shows it again, in front.
    QProcess restore;
    restore.setProcessChannelMode(QProcess::ForwardedChannels);
    restore.start(QStringLiteral(SNAPHOLD_BINARY), {"--restore"});
    QVERIFY(restore.waitForFinished(Patience::deadline()));
    QCOMPARE(restore.exitCode(), 0);
    TRY_COMPARE(waitForWindows("Snaphold").value(0), window);
    TRY_VERIFY2(xprop({"-id", window, "WM_STATE"}).contains("Normal"),
                xprop({"-id", window, "WM_STATE"}).constData());
    TRY_COMPARE(xdo({"getactivewindow"}).toULongLong(), window.toULongLong());
    stopProgram(program);
}

SNAPHOLD_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
