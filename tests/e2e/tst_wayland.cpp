#include "TestHome.h"
#include "TestMain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

// The real program as a native client of a real Wayland compositor (headless
// sway, started by tests/with-sway) with no X server anywhere: it captures
// what wl-copy copies while another window has the focus, skips secrets and
// its own writes, and pastes rows and series into the focused window of
// another program through the virtual keyboard.
class TestWayland : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void capturesWithoutFocusAndPastesIntoAnotherWindow();

private:
    static int remote(const QStringList &args);
    static QString clipboardFromOutside();
    static void copyFromOutside(const QString &text);
    void copyAndWaitForClip(const QString &text);
    QString clipOfRow(int row);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QProcess> m_program;
};

int TestWayland::remote(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(SNAPHOLD_BINARY), args);
    if (!p.waitForFinished(30000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString TestWayland::clipboardFromOutside()
{
    QProcess paste;
    paste.start("wl-paste", {"--no-newline"});
    paste.waitForFinished(10000);
    return QString::fromUtf8(paste.readAllStandardOutput());
}

void TestWayland::copyFromOutside(const QString &text)
{
    // wl-copy serves the text from the background until it is replaced.
    QProcess copy;
    copy.start("wl-copy", {text});
    QVERIFY(copy.waitForFinished(10000));
    QCOMPARE(copy.exitCode(), 0);
}

// Copies a text in another program until it is the first clip. Asking for
// the first clip takes the clipboard, so a look that comes before the capture
// has to copy the text again.
void TestWayland::copyAndWaitForClip(const QString &text)
{
    QDeadlineTimer deadline(20000);
    do {
        copyFromOutside(text);
        QTest::qWait(200);
        if (clipOfRow(1) == text)
            return;
    } while (!deadline.hasExpired());
    QFAIL(qPrintable("not captured: " + text));
}

QString TestWayland::clipOfRow(int row)
{
    if (remote({"--copy-row", QString::number(row)}) != 0)
        return QStringLiteral("<no row %1>").arg(row);
    return clipboardFromOutside();
}

void TestWayland::init()
{
    m_home = std::make_unique<TestHome>();
    QDir().mkpath(m_home->dataFolder());
    QFile ini(m_home->dataFolder() + "Snaphold.Ini");
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Defaults]\nShowTips=0\n[Options]\nSplash=0\nPromptSave=0\n");
    ini.close();
    m_program = std::make_unique<QProcess>();
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    // The program picks its platform itself, as on a user's desktop.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("SNAPHOLD_CAPTURE_SETTLE_MS", "50");
    m_program->setProcessEnvironment(env);
    m_program->start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(m_program->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(remote({"--suspend"}) == 0, 20000);
    QCOMPARE(remote({"--resume"}), 0);
}

void TestWayland::cleanup()
{
    m_program->terminate();
    QVERIFY(m_program->waitForFinished(20000));
    m_program.reset();
    m_home.reset();
}

void TestWayland::capturesWithoutFocusAndPastesIntoAnotherWindow()
{
    // The receiver opens last, so it has the focus from here on: everything
    // the program sees of the clipboard comes through data-control.
    QProcess receiver;
    receiver.start(QStringLiteral(SNAPHOLD_HELPERS "/paste_receiver"), {});
    QVERIFY(receiver.waitForStarted());
    QByteArray received;
    const auto receivedText = [&] {
        received += receiver.readAllStandardOutput();
        const QList<QByteArray> lines = received.trimmed().split('\n');
        return lines.last() == "ready" ? QString() : QString::fromUtf8(QByteArray::fromBase64(lines.last()));
    };
    QTRY_VERIFY_WITH_TIMEOUT((received += receiver.readAllStandardOutput()).contains("ready"), 10000);

    // Copies become clips in order, newest first.
    for (const char *text : {"one", "two", "three"})
        copyAndWaitForClip(text);
    QCOMPARE(clipOfRow(2), QString("two"));
    QCOMPARE(clipOfRow(3), QString("one"));

    // A password manager's secret is not captured: the next copy lands
    // right above "three".
    QProcess owner;
    owner.start(QStringLiteral(SNAPHOLD_HELPERS "/wayland_clipboard_owner"),
                {"text/plain;charset=utf-8=hunter2", "text/plain=hunter2", "x-kde-passwordManagerHint=secret"});
    QVERIFY(owner.waitForStarted());
    QVERIFY(owner.waitForReadyRead(10000));
    QCOMPARE(clipboardFromOutside(), QString("hunter2"));
    QTest::qWait(300);
    copyAndWaitForClip("four");
    // The owner saw its content replaced and quit.
    QTRY_COMPARE_WITH_TIMEOUT(owner.state(), QProcess::NotRunning, 10000);
    QCOMPARE(clipOfRow(2), QString("three"));

    // Our own writes are never captured: "two" put back on the clipboard
    // does not become a new clip.
    QCOMPARE(clipOfRow(3), QString("two"));
    QTest::qWait(300);
    copyAndWaitForClip("five");
    QCOMPARE(clipOfRow(2), QString("four"));
    QCOMPARE(clipOfRow(3), QString("three"));

    // Rows: five, four, three, two, one. A row paste reaches the focused
    // window of another program.
    QCOMPARE(remote({"--paste-row", "2"}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(receivedText(), QString("four"), 10000);

    // The series starts at the row just copied and steps down.
    QCOMPARE(clipOfRow(4), QString("two"));
    QCOMPARE(remote({"--series-paste"}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(receivedText(), QString("fourtwo"), 10000);
    QCOMPARE(remote({"--series-paste"}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(receivedText(), QString("fourtwoone"), 10000);

    receiver.kill();
    receiver.waitForFinished(5000);
}

SNAPHOLD_TEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
