#include "TestMain.h"
#include "platform/wayland/WaylandTransfers.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

// Clipboard data through real pipes, as the compositor hands them out: a
// sender that stops or drips, and a reader that stops reading, are given up
// with a deadline instead of holding the caller.
class TestPipeTransfers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void read_data();
    void read();
    void readerOffTheCallersThread();
    void writerGivesUpAReaderThatDoesNotRead();
    void writerServesAReaderToTheEnd();
};

namespace {

struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { QVERIFY(::pipe2(fds, O_CLOEXEC) == 0); }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    int readEnd() const { return fds[0]; }
    int writeEnd() const { return fds[1]; }
    int takeRead() { return std::exchange(fds[0], -1); }
    int takeWrite() { return std::exchange(fds[1], -1); }
    void closeRead()
    {
        if (fds[0] >= 0)
            ::close(std::exchange(fds[0], -1));
    }
    void closeWrite()
    {
        if (fds[1] >= 0)
            ::close(std::exchange(fds[1], -1));
    }
};

// Sends `parts` one every `gapMs`, then closes (or keeps the pipe open).
std::thread startSender(int fd, QList<QByteArray> parts, int gapMs, bool close)
{
    return std::thread([fd, parts, gapMs, close] {
        for (const QByteArray &part : parts) {
            [[maybe_unused]] const ssize_t n = ::write(fd, part.constData(), size_t(part.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        }
        if (close)
            ::close(fd);
    });
}

} // namespace

void TestPipeTransfers::initTestCase()
{
    // As in the program: a write to a pipe whose reader went away fails
    // instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

void TestPipeTransfers::read_data()
{
    QTest::addColumn<QList<QByteArray>>("parts");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("expected");
    const int done = int(PipeRead::Outcome::Done), stalled = int(PipeRead::Outcome::Stalled),
              tooLarge = int(PipeRead::Outcome::TooLarge);
    QTest::newRow("whole, in parts") << QList<QByteArray>{"na\xC3", "\xAFve ", QByteArray(200000, 'x')} << 10 << true
                                     << qint64(-1) << done << "na\xC3\xAFve " + QByteArray(200000, 'x');
    QTest::newRow("nothing") << QList<QByteArray>{} << 0 << true << qint64(-1) << done << QByteArray();
    QTest::newRow("never ends") << QList<QByteArray>{"half"} << 0 << false << qint64(-1) << stalled << QByteArray();
    QTest::newRow("drips past the total deadline") << QList<QByteArray>(12, "d") << 100 << true << qint64(-1)
                                                   << stalled << QByteArray();
    QTest::newRow("longer than the most kept") << QList<QByteArray>{QByteArray(5000, 'x')} << 0 << true << qint64(4096)
                                               << tooLarge << QByteArray();
    QTest::newRow("exactly the most kept") << QList<QByteArray>{QByteArray(4096, 'x')} << 0 << true << qint64(4096)
                                           << done << QByteArray(4096, 'x');
}

void TestPipeTransfers::read()
{
    QFETCH(QList<QByteArray>, parts);
    QFETCH(int, gapMs);
    QFETCH(bool, closes);
    QFETCH(qint64, maxBytes);
    QFETCH(int, outcome);
    QFETCH(QByteArray, expected);
    Pipe pipe;
    std::thread send = startSender(closes ? pipe.takeWrite() : pipe.writeEnd(), parts, gapMs, closes);
    // A read that stalls: idle 300 ms, 600 ms in all, so that the drip (a
    // byte every 100 ms) is never idle long, but never finishes in time; a
    // slower machine stalls it all the more. A read that ends has all the
    // time a busy machine may need.
    const bool stalls = outcome == int(PipeRead::Outcome::Stalled);
    const PipeRead result = ReadPipe(pipe.readEnd(), maxBytes, stalls ? 300 : Patience::deadline(),
                                     stalls ? 600 : Patience::deadline());
    send.join();
    QCOMPARE(int(result.outcome), outcome);
    QVERIFY(result.bytes == expected);
    if (result.outcome == PipeRead::Outcome::TooLarge)
        QVERIFY(result.size > maxBytes);
}

void TestPipeTransfers::readerOffTheCallersThread()
{
    PipeReader reader;
    QSignalSpy finished(&reader, &PipeReader::finished);

    // Reads run side by side and report in the order asked: a quick one
    // asked second waits for a slow one asked first, which a newer read never
    // drops; an outcome known without reading takes its turn too.
    Pipe first;
    Pipe second;
    reader.read(first.takeRead(), -1);
    reader.read(second.takeRead(), -1);
    reader.post(PipeRead{PipeRead::Outcome::Done, "known", 5});
    [[maybe_unused]] ssize_t n = ::write(second.writeEnd(), "quick", 5);
    second.closeWrite();
    QTest::qWait(100);
    QCOMPARE(finished.size(), 0);
    n = ::write(first.writeEnd(), "slow", 4);
    first.closeWrite();
    TRY_COMPARE(finished.size(), 3);
    QByteArrayList texts;
    for (const QList<QVariant> &signal : std::as_const(finished)) {
        const auto result = signal.first().value<PipeRead>();
        QCOMPARE(int(result.outcome), int(PipeRead::Outcome::Done));
        texts << result.bytes;
    }
    QCOMPARE(texts, (QByteArrayList{"slow", "quick", "known"}));
    finished.clear();

    // A read under way is dropped at once when cancelled, and the reader
    // can be destroyed while one is under way.
    Pipe silent;
    reader.read(silent.takeRead(), -1);
    QElapsedTimer clock;
    clock.start();
    reader.cancel();
    QVERIFY(clock.elapsed() < PipeIdlePatienceMs);
    Pipe another;
    auto *doomed = new PipeReader;
    doomed->read(another.takeRead(), -1);
    delete doomed;
    QTest::qWait(50);
    QCOMPARE(finished.size(), 0);
}

void TestPipeTransfers::writerGivesUpAReaderThatDoesNotRead()
{
    Pipe pipe;
    QObject owner;
    const QByteArray data(1024 * 1024, 'x');  // far more than the pipe holds
    PipeWriter::serve(pipe.takeWrite(), data, 300, &owner);
    QCOMPARE(owner.children().size(), 1);
    QPointer<QObject> writer = owner.children().first();
    // The caller's thread is free at once; the writer gives up at its
    // deadline, and the reader then finds the pipe's end after what fitted.
    TRY_VERIFY(writer.isNull());
    ::fcntl(pipe.readEnd(), F_SETFL, O_NONBLOCK);
    qint64 got = 0;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(pipe.readEnd(), buffer, sizeof buffer)) > 0)
        got += n;
    QCOMPARE(n, ssize_t(0));  // the end, not "would block"
    QVERIFY(got > 0 && got < data.size());
}

void TestPipeTransfers::writerServesAReaderToTheEnd()
{
    Pipe pipe;
    QObject owner;
    QByteArray data;
    for (int i = 0; data.size() < 3 * 1024 * 1024; ++i)
        data += QByteArray::number(i) + ' ';
    PipeWriter::serve(pipe.takeWrite(), data, Patience::deadline(), &owner);
    // A reader on another thread takes it all, while this thread's event
    // loop serves it.
    QByteArray received;
    std::thread reading(
        [&] { received = ReadPipe(pipe.readEnd(), -1, Patience::deadline(), Patience::deadline()).bytes; });
    TRY_VERIFY(owner.children().isEmpty());
    reading.join();
    QVERIFY(received == data);
}

SNAPHOLD_TEST_GUILESS_MAIN(TestPipeTransfers)
#include "tst_pipetransfers.moc"
