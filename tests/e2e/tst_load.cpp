#include "TestFiles.h"
#include "TestHome.h"
#include "TestMain.h"
#include "e2e/ClipboardTools.h"
#include "e2e/JournalClips.h"
#include "e2e/WindowManager.h"
#include "e2e/XdoTool.h"
#include "storage/ClipListFormat.h"
#include "storage/RecoveryJournal.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

// The real program under load and bad input: a storm of copies from another
// program, a 50 MB clip, a list of a million rows, a settings file of junk,
// and a clipboard owner that never answers. Each run checks that nothing
// crashes and that the list keeps what it should, and prints what it
// measured (lines starting "load:"): how long the window took at most to
// answer a request while under load, and the memory it used. The figures
// are reported, not asserted.
class TestLoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void captureStorm();
    void hugeClip();
    void millionRowList();
    void junkSettings();
    void hangingClipboardOwner();

private:
    WindowManager m_windowManager;
};

namespace {

const QByteArray settings = "[Options]\nSplash=0\nPromptSave=0\nAutoSaveOnExit=1\n[Defaults]\nShowTips=0\n";

// One running copy of the program in a private home.
class Program
{
public:
    explicit Program(const TestHome &home, const QStringList &args = {}) : m_home(home)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral(SNAPHOLD_BINARY), args);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(Patience::deadline());
        }
    }
    QProcess &process() { return m_process; }

    // The peak and the present memory of the program, in MB.
    double peakMb() const { return statusKb("VmHWM:") / 1024.0; }
    double residentMb() const { return statusKb("VmRSS:") / 1024.0; }

    // How long the running copy takes to answer a request on its socket, in
    // ms; -1 when it does not answer within 30 s (scaled, see Patience.h).
    static qint64 answerMs()
    {
        QElapsedTimer timer;
        timer.start();
        QLocalSocket socket;
        socket.connectToServer(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/snaphold/SnapholdMutex.sock");
        if (!socket.waitForConnected(Patience::ms(30000)))
            return -1;
        socket.write("resume\n");
        QByteArray answer;
        while (!answer.endsWith('\n') && timer.elapsed() < Patience::ms(30000)
               && socket.waitForReadyRead(Patience::deadline()))
            answer += socket.readAll();
        return answer == "ok\n" ? timer.elapsed() : -1;
    }

    // The clips of the list as its journal holds them (the whole list, a
    // second after every change).
    std::vector<ParsedClip> journaledClips() const
    {
        const auto last = RecoveryJournal::lastWholeRecord(readAll(m_home.path() + "/.local/state/snaphold/journal"));
        return last ? last->clips : std::vector<ParsedClip>();
    }

    bool endsInOrder()
    {
        m_process.terminate();
        const bool ended = m_process.waitForFinished(Patience::deadline());
        if (!ended || m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0)
            qWarning("the program %s, exit code %d", ended ? "ended" : "did not end", m_process.exitCode());
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    qint64 statusKb(const char *field) const
    {
        const QByteArray status = readAll(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        for (const QByteArray &line : status.split('\n')) {
            if (line.startsWith(field))
                return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
        }
        return 0;
    }

    const TestHome &m_home;
    QProcess m_process;
};

// Asks the program for answers until `done` says the load is over: the
// longest wait for an answer in ms (-1 when one never came).
template <typename Done>
qint64 longestAnswerWhile(Done done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    qint64 longest = 0;
    while (!done() && timer.elapsed() < timeoutMs) {
        const qint64 ms = Program::answerMs();
        if (ms < 0)
            return -1;
        longest = std::max(longest, ms);
        QTest::qWait(50);
    }
    return longest;
}

} // namespace

void TestLoad::initTestCase()
{
    QVERIFY(m_windowManager.start());
}

void TestLoad::captureStorm()
{
    // 1,000 distinct copies in 5 s, into a list with room for all of them.
    TestHome home;
    writeFile(home.dataFolder() + "Snaphold.Ini", settings + "Rows=2000\n");
    Program program(home);
    QVERIFY(!waitForWindows("Snaphold").isEmpty());
    const double idleMb = program.residentMb();

    QProcess storm;
    storm.start(SNAPHOLD_HELPERS "/clipboard_storm", {"1000", "5"});
    QVERIFY(storm.waitForStarted());
    QElapsedTimer stormTime;
    stormTime.start();
    QByteArray said;
    const qint64 longest = longestAnswerWhile([&] {
        said += storm.readAllStandardOutput();
        return said.contains("done");
    }, 3 * Patience::deadline());
    const qint64 stormMs = stormTime.elapsed();
    QVERIFY(said.contains("done"));
    QVERIFY2(longest >= 0, "the window stopped answering during the storm");

    // The last copy is captured; every clip is one of the copies, once, and
    // the newer ones stand above the older ones.
    TRY_VERIFY(HasClip(program.journaledClips(), "storm 999"));
    const std::vector<ParsedClip> clips = program.journaledClips();
    int captured = 0;
    int previous = std::numeric_limits<int>::max();
    for (const ParsedClip &clip : clips) {
        if (clip.text.isEmpty())
            continue;
        QVERIFY2(clip.text.startsWith("storm "), qPrintable(clip.text));
        const int n = clip.text.mid(6).toInt();
        QVERIFY2(n < previous, qPrintable(QStringLiteral("storm %1 below storm %2").arg(n).arg(previous)));
        previous = n;
        ++captured;
    }
    qInfo("load: storm of 1000 copies in %lld ms: %d captured, longest answer %lld ms, memory %.1f MB -> %.1f MB "
          "(peak %.1f MB)",
          stormMs, captured, longest, idleMb, program.residentMb(), program.peakMb());
    storm.kill();
    storm.waitForFinished(Patience::deadline());
    QVERIFY(program.endsInOrder());
}

void TestLoad::hugeClip()
{
    TestHome home;
    writeFile(home.dataFolder() + "Snaphold.Ini", settings);
    Program program(home);
    QVERIFY(!waitForWindows("Snaphold").isEmpty());
    const double idleMb = program.residentMb();

    // 50 MB of lines, its last line marked.
    QByteArray text;
    text.reserve(50 * 1000 * 1000 + 100);
    for (int line = 0; text.size() < 50 * 1000 * 1000; ++line)
        text += "line " + QByteArray::number(line) + " of a very long log file, with some words after it\n";
    text += "the end";
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.start("xclip", {"-selection", "clipboard", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write(text);
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished(Patience::deadline()));

    // The journal gives the clip back exactly, its LFs included.
    const QByteArray &listed = text;
    bool captured = false;
    const qint64 longest = longestAnswerWhile([&] {
        const std::vector<ParsedClip> clips = program.journaledClips();
        captured = !clips.empty() && clips.front().text.size() == listed.size();
        return captured;
    }, 3 * Patience::deadline());
    QVERIFY2(captured, "the 50 MB clip was not captured");
    QVERIFY2(longest >= 0, "the window stopped answering");
    QCOMPARE(program.journaledClips().front().text.toUtf8(), listed);
    qInfo("load: 50 MB clip: longest answer %lld ms, memory %.1f MB -> %.1f MB (peak %.1f MB)", longest, idleMb,
          program.residentMb(), program.peakMb());
    QVERIFY(program.endsInOrder());
}

void TestLoad::millionRowList()
{
    TestHome home;
    writeFile(home.dataFolder() + "Snaphold.Ini", settings);
    // The grid's most rows: the title row and 999,999 clips.
    const QString list = home.dataFolder() + "million.clp";
    QByteArray bytes;
    bytes.reserve(40 * 1000 * 1000);
    for (int i = 1; i <= 999999; ++i)
        bytes += "\x01\t1\t-16777211\t\r\nclip " + QByteArray::number(i) + "\r\n\x0c\r\n";
    writeFile(list, bytes);

    QElapsedTimer started;
    started.start();
    Program program(home, {list});
    qint64 firstAnswer = -1;
    // Reading a million rows takes a while: a longer deadline than other waits.
    Patience::waitFor([&] { return (firstAnswer = Program::answerMs()) >= 0; }, 5 * Patience::deadline());
    QVERIFY(firstAnswer >= 0);
    const qint64 readyMs = started.elapsed();
    QVERIFY(!waitForWindows("Snaphold").isEmpty());
    const qint64 answer = Program::answerMs();

    // Every clip was read: the last row holds the last clip.
    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.start(QStringLiteral(SNAPHOLD_BINARY), {"--copy-row", "999999"});
    QVERIFY(copy.waitForFinished(Patience::deadline()));
    QCOMPARE(copy.exitCode(), 0);
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    QVERIFY(xclip.waitForFinished(Patience::deadline()));
    QCOMPARE(xclip.readAllStandardOutput(), QByteArray("clip 999999"));
    qInfo("load: list of 1,000,000 rows (%.1f MB): answering after %lld ms, then in %lld ms; memory %.1f MB "
          "(peak %.1f MB)",
          bytes.size() / 1e6, readyMs, answer, program.residentMb(), program.peakMb());
    QVERIFY(program.endsInOrder());
    QCOMPARE(readAll(list), bytes);  // unchanged, so not written again
}

void TestLoad::junkSettings()
{
    TestHome home;
    QRandomGenerator rng(17);
    QByteArray junk(10 * 1000 * 1000, Qt::Uninitialized);
    for (char &c : junk)
        c = char(rng.bounded(256));
    writeFile(home.dataFolder() + "Snaphold.Ini", junk);

    QElapsedTimer started;
    started.start();
    Program program(home);
    TRY_VERIFY(Program::answerMs() >= 0);
    const qint64 readyMs = started.elapsed();
    ExternalClipboard::copyText("captured despite the junk");
    TRY_VERIFY(HasClip(program.journaledClips(), "captured despite the junk"));
    qInfo("load: 10 MB junk settings: answering after %lld ms, memory %.1f MB (peak %.1f MB)", readyMs,
          program.residentMb(), program.peakMb());
    // The junk set nothing, so "Prompt to Save" is on: a termination signal
    // ends the run without asking, and the changed list stays journaled.
    program.process().terminate();
    QVERIFY(program.process().waitForFinished(Patience::deadline()));
    QCOMPARE(program.process().exitCode(), 0);
    QVERIFY(HasClip(program.journaledClips(), "captured despite the junk"));
}

void TestLoad::hangingClipboardOwner()
{
    TestHome home;
    writeFile(home.dataFolder() + "Snaphold.Ini", settings);
    Program program(home);
    QVERIFY(!waitForWindows("Snaphold").isEmpty());

    QProcess owner;
    owner.start(SNAPHOLD_HELPERS "/hanging_owner", {});
    QVERIFY(owner.waitForStarted());
    QVERIFY(owner.waitForReadyRead(Patience::deadline()));
    // Ten seconds of a clipboard whose owner never answers.
    QElapsedTimer hung;
    hung.start();
    const qint64 longest = longestAnswerWhile([&] { return hung.elapsed() > 10000; }, 20000);
    QVERIFY2(longest >= 0, "the window stopped answering");

    // The next copy is captured; the hung owner lost the clipboard.
    ExternalClipboard::copyText("after the hang");
    TRY_VERIFY(HasClip(program.journaledClips(), "after the hang"));
    QVERIFY(owner.state() == QProcess::NotRunning || owner.waitForFinished(Patience::deadline()));
    qInfo("load: a clipboard owner that never answers, for 10 s: longest answer %lld ms", longest);
    QVERIFY(program.endsInOrder());
}

SNAPHOLD_TEST_GUILESS_MAIN(TestLoad)
#include "tst_load.moc"
