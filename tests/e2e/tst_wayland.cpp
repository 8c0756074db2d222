#include "TestFiles.h"
#include "TestHome.h"
#include "TestMain.h"
#include "e2e/ReceiverOutput.h"
#include "e2e/StallProbe.h"
#include "e2e/WaylandProgram.h"
#include "storage/RecoveryJournal.h"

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
// another program through the virtual keyboard, Qt and GTK programs alike.
// Other programs that stop sending or reading the clipboard never freeze its
// window: each test prints the longest time the window left a remote
// request waiting ("stall:").
using WaylandProgram::clipboardFromOutside;
using WaylandProgram::remote;

class TestWayland : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void capturesWithoutFocusAndPastesIntoAnotherWindow();
    void everyQuickCopyIsKeptInOrder_data();
    void everyQuickCopyIsKeptInOrder();
    void aSlowOwnersCopyIsKeptBeforeTheNextOne_data();
    void aSlowOwnersCopyIsKeptBeforeTheNextOne();
    void pastesIntoGtkProgram();
    void stalledOwnerLeavesWindowAnswering_data();
    void stalledOwnerLeavesWindowAnswering();
    void readerThatNeverReadsLeavesWindowAnswering();

private:
    static void copyFromOutside(const QString &text);
    void copyAndWaitForClip(const QString &text);
    QString clipOfRow(int row);
    // The clips as the recovery journal has them, newest first: what the
    // program captured, seen without touching the clipboard.
    QStringList journaledClips() const;

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<StallProbe> m_probe;
};

namespace {

// The most the window may leave a remote request waiting while another
// program stalls: below the 3 s a frozen window would leave it (the reads and
// writes give a silent peer up after that), generous enough that a busy
// machine never fails it.
const qint64 answeringMs = Patience::ms(2000);

} // namespace

void TestWayland::copyFromOutside(const QString &text)
{
    // wl-copy serves the text from the background until it is replaced.
    QProcess copy;
    copy.start("wl-copy", {text});
    QVERIFY(copy.waitForFinished(Patience::deadline()));
    QCOMPARE(copy.exitCode(), 0);
}

// Copies a text in another program until it is the first clip. Asking for
// the first clip takes the clipboard, so a look that comes before the capture
// has to copy the text again.
void TestWayland::copyAndWaitForClip(const QString &text)
{
    QDeadlineTimer deadline(Patience::deadline());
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

QStringList TestWayland::journaledClips() const
{
    QStringList texts;
    if (const auto last = RecoveryJournal::lastWholeRecord(readAll(m_home->path() + "/.local/state/snaphold/journal"))) {
        for (const ParsedClip &clip : last->clips)
            texts << clip.text;
    }
    return texts;
}

void TestWayland::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->writeSettings("[Defaults]\nShowTips=0\n[Options]\nSplash=0\nPromptSave=0\n"));
    m_program = std::make_unique<QProcess>();
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    // The program picks its platform itself, as on a user's desktop.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    // A DISPLAY left over from another session, with no X server behind it:
    // the program still starts natively.
    env.insert("DISPLAY", ":9999");
    m_program->setProcessEnvironment(env);
    m_program->start(QStringLiteral(SNAPHOLD_BINARY), {});
    QVERIFY(m_program->waitForStarted());
    TRY_VERIFY(remote({"--suspend"}) == 0);
    QCOMPARE(remote({"--resume"}), 0);
    m_probe = std::make_unique<StallProbe>();
}

void TestWayland::cleanup()
{
    m_probe->stop();
    qInfo("stall: %s%s%s: the window left a request waiting %lld ms at most", QTest::currentTestFunction(),
          QTest::currentDataTag() ? " " : "", QTest::currentDataTag() ? QTest::currentDataTag() : "",
          qlonglong(m_probe->longestMs()));
    QCOMPARE(m_probe->failures(), 0);
    m_probe.reset();
    WaylandProgram::end(*m_program);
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
    ReceiverOutput output(receiver);
    TRY_VERIFY(output.active());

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
    QVERIFY(owner.waitForReadyRead(Patience::deadline()));
    QCOMPARE(clipboardFromOutside(), QString("hunter2"));
    QTest::qWait(300);
    copyAndWaitForClip("four");
    // The owner saw its content replaced and quit.
    TRY_COMPARE(owner.state(), QProcess::NotRunning);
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
    TRY_COMPARE(output.text(), QString("four"));

    // The series starts at the row just copied and steps down.
    QCOMPARE(clipOfRow(4), QString("two"));
    QCOMPARE(remote({"--series-paste"}), 0);
    TRY_COMPARE(output.text(), QString("fourtwo"));
    QCOMPARE(remote({"--series-paste"}), 0);
    TRY_COMPARE(output.text(), QString("fourtwoone"));

    receiver.kill();
    receiver.waitForFinished(Patience::deadline());
}

void TestWayland::everyQuickCopyIsKeptInOrder_data()
{
    QTest::addColumn<int>("spacingMs");
    for (const int ms : {50, 100, 200, 500, 900})
        QTest::addRow("%d ms apart", ms) << ms;
}

void TestWayland::everyQuickCopyIsKeptInOrder()
{
    // Ten texts copied by another program, each the given time after the one
    // before: every one becomes a clip, newest first.
    QFETCH(int, spacingMs);
    QStringList texts;
    QStringList newestFirst;
    for (int i = 1; i <= 10; ++i) {
        texts << QString("copy %1 of 10").arg(i);
        newestFirst.prepend(texts.last());
    }
    QProcess series;
    series.start(QStringLiteral(SNAPHOLD_HELPERS "/wayland_copy_series"), QStringList{QString::number(spacingMs)} + texts);
    QVERIFY(series.waitForStarted());
    // Captured in order: once the last is the top clip, every one before it
    // has been decided on.
    TRY_COMPARE(journaledClips().value(0), texts.last());
    QCOMPARE(journaledClips().mid(0, 10), newestFirst);
    series.closeWriteChannel();
    QVERIFY(series.waitForFinished(Patience::deadline()));
}

void TestWayland::aSlowOwnersCopyIsKeptBeforeTheNextOne_data()
{
    QTest::addColumn<int>("nextAfterMs");
    QTest::newRow("the next copy comes while the slow one is sent") << 300;
    QTest::newRow("the next copy comes after it was sent") << 1400;
}

void TestWayland::aSlowOwnersCopyIsKeptBeforeTheNextOne()
{
    // A program takes 0.9 s to send the text it copied; another program's
    // copy follows. The slow text is read to its end and kept, before the
    // newer one.
    QFETCH(int, nextAfterMs);
    QProcess series;
    series.start(QStringLiteral(SNAPHOLD_HELPERS "/wayland_copy_series"),
                 {"--slow-first", "900", QString::number(nextAfterMs), "sent slowly", "copied after it"});
    QVERIFY(series.waitForStarted());
    TRY_COMPARE(journaledClips().value(0), QString("copied after it"));
    QCOMPARE(journaledClips().mid(0, 2), (QStringList{"copied after it", "sent slowly"}));
    series.closeWriteChannel();
    QVERIFY(series.waitForFinished(Patience::deadline()));
}

void TestWayland::pastesIntoGtkProgram()
{
    // GTK matches its paste binding against the typing keyboard's keymap.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (QProcess::execute(python, {"-c", "import gi; gi.require_version('Gtk', '3.0'); from gi.repository import Gtk"}) != 0)
        QSKIP("GTK 3 for Python (python3-gi, gir1.2-gtk-3.0) is not installed");
    QProcess receiver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GDK_BACKEND", "wayland");
    env.insert("NO_AT_BRIDGE", "1");  // no accessibility bus to wait for
    receiver.setProcessEnvironment(env);
    receiver.start(python, {QStringLiteral(SNAPHOLD_SOURCE_DIR "/tests/helpers/gtk_paste_receiver.py")});
    QVERIFY(receiver.waitForStarted());
    ReceiverOutput output(receiver);
    TRY_VERIFY(output.ready());

    for (const char *text : {"alpha", "beta", "gamma"})
        copyAndWaitForClip(text);
    QCOMPARE(remote({"--paste-row", "2"}), 0);
    TRY_COMPARE(output.text(), QString("beta"));
    // The series goes on from the row copied last ("gamma").
    QCOMPARE(remote({"--series-paste"}), 0);
    TRY_COMPARE(output.text(), QString("betagamma"));

    receiver.kill();
    receiver.waitForFinished(Patience::deadline());
}

void TestWayland::stalledOwnerLeavesWindowAnswering_data()
{
    QTest::addColumn<QStringList>("ownerArgs");
    QTest::newRow("never sends") << QStringList{"silent"};
    QTest::newRow("drips 19 bytes, one per half second") << QStringList{"drip", "19"};
}

void TestWayland::stalledOwnerLeavesWindowAnswering()
{
    QFETCH(QStringList, ownerArgs);
    QProcess owner;
    owner.start(QStringLiteral(SNAPHOLD_HELPERS "/wayland_unruly_client"), ownerArgs);
    QByteArray said;
    // The program asks for the owner's text to capture it, and gives the
    // owner up (before a dripped text could be whole, 9.5 s); the window
    // answers all along.
    m_probe->reset();
    TRY_VERIFY((said += owner.readAllStandardOutput()).contains("asked"));
    TRY_VERIFY((said += owner.readAllStandardOutput()).contains("given up"));
    QVERIFY2(m_probe->longestMs() < answeringMs,
             qPrintable(QStringLiteral("the window froze for %1 ms").arg(m_probe->longestMs())));
    owner.closeWriteChannel();
    QVERIFY(owner.waitForFinished(Patience::deadline()));

    // Capture goes on, and nothing of the stalled text became a clip.
    copyAndWaitForClip("after the stall");
    QVERIFY(!clipOfRow(2).startsWith('d'));
}

void TestWayland::readerThatNeverReadsLeavesWindowAnswering()
{
    // A clip far larger than a pipe holds, so that serving it has to wait
    // for the reader.
    QString big;
    for (int i = 0; big.size() < 1024 * 1024; ++i)
        big += QStringLiteral("line %1 of a long clip\n").arg(i);
    QDeadlineTimer deadline(Patience::deadline());
    do {
        QProcess copy;
        copy.start("wl-copy", {});
        copy.write(big.toUtf8());
        copy.closeWriteChannel();
        QVERIFY(copy.waitForFinished(Patience::deadline()));
        QTest::qWait(300);
    } while (clipOfRow(1) != big && !deadline.hasExpired());
    QCOMPARE(clipOfRow(1), big);  // ours now

    QProcess reader;
    reader.start(QStringLiteral(SNAPHOLD_HELPERS "/wayland_unruly_client"), {"stuck"});
    QVERIFY(reader.waitForReadyRead(Patience::deadline()));
    // The window answers request after request while the reader is stuck.
    m_probe->reset();
    TRY_VERIFY(m_probe->answered() >= 20);
    QVERIFY2(m_probe->longestMs() < answeringMs,
             qPrintable(QStringLiteral("the window froze for %1 ms").arg(m_probe->longestMs())));
    // Other programs are served meanwhile.
    QCOMPARE(clipboardFromOutside(), big);
    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished(Patience::deadline()));
}

SNAPHOLD_TEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
