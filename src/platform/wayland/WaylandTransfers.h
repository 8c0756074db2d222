#pragma once

#include <QByteArray>
#include <QObject>

#include <deque>
#include <optional>
#include <thread>

class QSocketNotifier;
class QTimer;

// Moving clipboard data through the pipes the compositor hands out, without
// holding up the window: another program may stop sending or stop reading
// at any moment, and a hung program would otherwise freeze ours with it.

// What became of a read.
struct PipeRead {
    enum class Outcome { Done, TooLarge, Stalled, Cancelled };
    Outcome outcome = Outcome::Done;
    QByteArray bytes;  // the whole data when Done, else empty
    qint64 size = 0;   // the bytes that came (at least that many when TooLarge)
};

// How long the sender may pause, and take in all, before a read gives up.
inline constexpr int PipeIdlePatienceMs = 3000;
inline constexpr int PipeTotalPatienceMs = 5000;

// Reads `fd` to its end, keeping at most `maxBytes` (negative: no bound).
// Gives up when the sender pauses longer than `idleMs` or has not finished
// within `totalMs` (a sender that drips), or when `wake` (an eventfd, -1 for
// none) becomes readable. Blocks: run it off the window's thread unless the
// caller may wait.
PipeRead ReadPipe(int fd, qint64 maxBytes, int idleMs, int totalMs, int wake = -1);

// Reads pipes off the window's thread and hands their outcomes to the
// window's thread in the order the reads were asked: several reads may be
// under way at once (a slow sender and a quick one after it), each with its
// own deadline, and a read that ends early waits for those asked before it.
class PipeReader final : public QObject
{
    Q_OBJECT
public:
    explicit PipeReader(QObject *parent = nullptr);
    ~PipeReader() override;
    PipeReader(const PipeReader &) = delete;
    PipeReader &operator=(const PipeReader &) = delete;

    // Starts reading `fd` (taken over and closed when done).
    void read(int fd, qint64 maxBytes);
    // An outcome known without reading, handed over in its turn.
    void post(const PipeRead &result);
    // Drops every read under way or waiting; none of them reports.
    void cancel();

signals:
    void finished(const PipeRead &result);

private:
    struct Job {
        quint64 serial;
        std::thread thread;  // not joinable for a posted outcome
        int wake = -1;       // an eventfd that ends the read
        std::optional<PipeRead> result;
    };
    void arrived(quint64 serial, const PipeRead &result);
    void handOver();

    std::deque<Job> m_jobs;  // in the order asked
    quint64 m_lastSerial = 0;
};

// Serves our clipboard data to one reader: writes as fast as the reader
// takes it, from the event loop, and gives the reader up when it has not
// taken everything within `deadlineMs`. Closes the pipe and deletes itself
// when done.
class PipeWriter final : public QObject
{
    Q_OBJECT
public:
    static void serve(int fd, const QByteArray &bytes, int deadlineMs, QObject *parent);
    ~PipeWriter() override;

private:
    PipeWriter(int fd, const QByteArray &bytes, int deadlineMs, QObject *parent);
    void writeMore();
    void finish();

    int m_fd;
    QByteArray m_bytes;
    qsizetype m_done = 0;
    QSocketNotifier *m_notifier;
};
