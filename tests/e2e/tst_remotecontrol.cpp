#include "TestHome.h"
#include "TestMain.h"
#include "e2e/ClipboardTools.h"
#include "e2e/PasteReceiver.h"
#include "e2e/WindowManager.h"
#include "e2e/XdoTool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// The remote-control commands against a running copy of the real program
// under Xvfb: each does what its hotkey or command does.
class TestRemoteControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandsDriveTheRunningCopy();
    void anotherUserIsRefused();

private:
    struct Result {
        int exitCode = -1;
        QByteArray err;
    };
    static Result remote(const QStringList &args, const QStringList &prefix = {});
    static QString clipboardFromOutside();
    void copyAndWaitForClip(const QString &text);

    static QByteArray wmState(const QByteArray &window);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QProcess> m_program;
    WindowManager m_windowManager;
};

TestRemoteControl::Result TestRemoteControl::remote(const QStringList &args, const QStringList &prefix)
{
    QProcess p;
    if (prefix.isEmpty()) {
        p.start(QStringLiteral(SNAPHOLD_BINARY), args);
    } else {
        p.start(prefix.first(), prefix.mid(1) + QStringList{QStringLiteral(SNAPHOLD_BINARY)} + args);
    }
    if (!p.waitForFinished(Patience::deadline()))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

QString TestRemoteControl::clipboardFromOutside()
{
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    xclip.waitForFinished(Patience::deadline());
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

// Copies a text in another program until it is the first clip. Asking for
// the first clip takes the clipboard, so a look that comes before the capture
// has to copy the text again.
void TestRemoteControl::copyAndWaitForClip(const QString &text)
{
    QDeadlineTimer deadline(Patience::deadline());
    do {
        ExternalClipboard::copyText(text);
        QTest::qWait(200);
        if (remote({"--copy-row", "1"}).exitCode == 0 && clipboardFromOutside() == text)
            return;
    } while (!deadline.hasExpired());
    QFAIL(qPrintable("not captured: " + text));
}

void TestRemoteControl::initTestCase()
{
    // A window manager, so that hiding the window really takes it away.
    QVERIFY(m_windowManager.start());
}

QByteArray TestRemoteControl::wmState(const QByteArray &window)
{
    QProcess p;
    p.start("xprop", {"-id", window, "WM_STATE"});
    p.waitForFinished(Patience::deadline());
    return p.readAllStandardOutput();
}

void TestRemoteControl::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->writeSettings("[Defaults]\nShowTips=0\n[Options]\nSplash=0\nPromptSave=0\n"));
    m_program = std::make_unique<QProcess>();
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(m_program->waitForStarted());
    QVERIFY(!waitForWindows("Snaphold").isEmpty());
}

void TestRemoteControl::cleanup()
{
    m_program->terminate();
    QVERIFY(m_program->waitForFinished(Patience::deadline()));
    m_program.reset();
    m_home.reset();
}

void TestRemoteControl::commandsDriveTheRunningCopy()
{
    for (const char *text : {"alpha", "beta", "gamma"})
        copyAndWaitForClip(text);
    // Newest first: gamma, beta, alpha.
    PasteReceiver receiver;
    receiver.focus();

    QCOMPARE(remote({"--paste-row", "2"}).exitCode, 0);
    TRY_COMPARE(receiver.text(), QString("beta"));

    QCOMPARE(remote({"--copy-row", "3"}).exitCode, 0);
    QCOMPARE(clipboardFromOutside(), QString("alpha"));
    // The series starts at the row just copied, as after a press on it.
    QCOMPARE(remote({"--series-paste"}).exitCode, 0);
    TRY_COMPARE(receiver.text(), QString("betaalpha"));

    // Suspended, a copy is not captured; resumed, the next one is.
    QCOMPARE(remote({"--suspend"}).exitCode, 0);
    ExternalClipboard::copyText("not kept");
    QTest::qWait(500);
    QCOMPARE(remote({"--copy-row", "1"}).exitCode, 0);
    QCOMPARE(clipboardFromOutside(), QString("gamma"));
    QCOMPARE(remote({"--suspend"}).exitCode, 0);  // already suspended: stays so
    QCOMPARE(remote({"--resume"}).exitCode, 0);
    copyAndWaitForClip("delta");

    const Result missing = remote({"--copy-row", "999"});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains("999"), missing.err.constData());
    // Row 5 of the 25 is still empty: refused, and the clipboard keeps its text.
    const Result empty = remote({"--copy-row", "5"});
    QCOMPARE(empty.exitCode, 1);
    QVERIFY2(empty.err.contains("Row 5 is empty"), empty.err.constData());
    QCOMPARE(clipboardFromOutside(), QString("delta"));
    // So is a paste of it: nothing is pasted and the clipboard stays.
    const Result emptyPaste = remote({"--paste-row", "5"});
    QCOMPARE(emptyPaste.exitCode, 1);
    QVERIFY2(emptyPaste.err.contains("Row 5 is empty"), emptyPaste.err.constData());
    QCOMPARE(clipboardFromOutside(), QString("delta"));
    QCOMPARE(receiver.text(), QString("betaalpha"));

    // The restore command hides the shown window and brings it back; with no
    // tray on this desktop it is hidden, not minimised.
    QByteArray window;
    for (const QByteArray &id : xdo({"search", "--name", "^Snaphold$"}).split('\n')) {
        if (wmState(id).contains("Normal"))
            window = id;
    }
    QVERIFY(!window.isEmpty());
    QCOMPARE(remote({"--restore"}).exitCode, 0);
    TRY_VERIFY(!wmState(window).contains("Normal"));
    QVERIFY(!wmState(window).contains("Iconic"));
    QVERIFY(xdo({"search", "--onlyvisible", "--name", "^Snaphold$"}).isNull());
    QCOMPARE(remote({"--restore"}).exitCode, 0);
    TRY_VERIFY(wmState(window).contains("Normal"));
}

void TestRemoteControl::anotherUserIsRefused()
{
    if (::geteuid() != 0)
        QSKIP("needs root to send a request as another user");
    if (QStandardPaths::findExecutable("setpriv").isEmpty())
        QSKIP("setpriv is missing");
    // Open the way to the socket for everyone, so that only the running
    // copy's own check of the peer stands between another user and it.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + "/snaphold/SnapholdMutex.sock";
    QVERIFY(QFile::exists(socket));
    const QStringList opened = {QFileInfo(runtime).path(), runtime, runtime + "/snaphold"};
    for (const QString &folder : opened)
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0711) == 0);
    QVERIFY(::chmod(QFile::encodeName(socket).constData(), 0777) == 0);

    const auto send = [&](const QStringList &prefix) {
        QProcess p;
        p.start(prefix.first(), prefix.mid(1) + QStringList{SNAPHOLD_HELPERS "/socket_request", socket, "suspend"});
        p.waitForFinished(Patience::deadline());
        return std::pair(p.exitCode(), p.readAllStandardOutput());
    };
    const auto [otherExit, otherAnswer] = send({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    for (const QString &folder : opened)
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    QCOMPARE(otherExit, 0);                // it reached the socket...
    QCOMPARE(otherAnswer, QByteArray());  // ...and was cut off unanswered
    // Capture still runs: the request was not carried out.
    copyAndWaitForClip("still captured");
    // The same request from the same user is carried out.
    QCOMPARE(send({"env"}), std::pair(0, QByteArray("ok\n")));
    ExternalClipboard::copyText("not kept");
    QTest::qWait(500);
    QCOMPARE(remote({"--copy-row", "1"}).exitCode, 0);
    QCOMPARE(clipboardFromOutside(), QString("still captured"));
}

SNAPHOLD_TEST_GUILESS_MAIN(TestRemoteControl)
#include "tst_remotecontrol.moc"
