#include "TestHome.h"
#include "TestMain.h"
#include "e2e/ReceiverOutput.h"
#include "e2e/StallProbe.h"
#include "e2e/WaylandProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

// The real program on a Wayland compositor that offers no clipboard-manager
// interface (Weston, started by tests/with-weston), with a DISPLAY left over
// from another session and no X server behind it: it starts as a Wayland
// program all the same, and a clipboard write the compositor ignores (its
// window has lost the focus) is reported as failed, not as done.
using WaylandProgram::clipboardFromOutside;
using WaylandProgram::remote;

class TestWaylandFallback : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ignoredWriteIsReported();

private:
    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QProcess> m_program;
};

void TestWaylandFallback::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->writeSettings("[Defaults]\nShowTips=0\n[Options]\nSplash=0\nPromptSave=0\n"));
    // A list to copy from: nothing is captured without the focus here.
    const QString list = m_home->path() + "/two.clp";
    QFile clp(list);
    QVERIFY(clp.open(QIODevice::WriteOnly));
    clp.write("\x01\t1\t-16777211\t\r\nfirst\r\n\x0c\r\n\x01\t1\t-16777211\t\r\nsecond\r\n\x0c\r\n");
    clp.close();

    m_program = std::make_unique<QProcess>();
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("DISPLAY", ":9999");
    m_program->setProcessEnvironment(env);
    m_program->start(QStringLiteral(SNAPHOLD_BINARY), {list});
    QVERIFY(m_program->waitForStarted());
    TRY_VERIFY(remote({"--suspend"}) == 0 || m_program->state() != QProcess::Running);
    QCOMPARE(m_program->state(), QProcess::Running);
    QCOMPARE(remote({"--resume"}), 0);
}

void TestWaylandFallback::cleanup()
{
    WaylandProgram::end(*m_program);
    m_program.reset();
    m_home.reset();
}

void TestWaylandFallback::ignoredWriteIsReported()
{
    StallProbe probe;
    QString output;
    // With the focus, the compositor takes the write and says so.
    QCOMPARE(remote({"--copy-row", "1"}, &output), 0);

    // Another program's window takes the focus: the compositor ignores the
    // program's writes from now on, and the program says so.
    QProcess receiver;
    receiver.start(QStringLiteral(SNAPHOLD_HELPERS "/paste_receiver"), {});
    QVERIFY(receiver.waitForStarted());
    ReceiverOutput receiverSaid(receiver);
    TRY_VERIFY(receiverSaid.active());
    QCOMPARE(remote({"--copy-row", "2"}, &output), 1);
    QVERIFY2(output.contains("Cannot set clipboard"), qPrintable(output));
    QCOMPARE(remote({"--paste-row", "2"}, &output), 1);
    QVERIFY2(output.contains("Cannot set clipboard"), qPrintable(output));
    // The clipboard kept what the program wrote while it had the focus.
    QCOMPARE(clipboardFromOutside(), QString("first"));
    receiver.kill();
    receiver.waitForFinished(Patience::deadline());

    probe.stop();
    qInfo("stall: ignoredWriteIsReported: the window left a request waiting %lld ms at most",
          qlonglong(probe.longestMs()));
    QCOMPARE(probe.failures(), 0);
    QCOMPARE(m_program->state(), QProcess::Running);
}

SNAPHOLD_TEST_GUILESS_MAIN(TestWaylandFallback)
#include "tst_waylandfallback.moc"
