#include "platform/wayland/WaylandTransfers.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

Q_LOGGING_CATEGORY(lcTransfers, "snaphold.wayland.transfers")

PipeRead ReadPipe(int fd, qint64 maxBytes, int idleMs, int totalMs, int wake)
{
    PipeRead result;
    const QDeadlineTimer total(totalMs);
    char buffer[65536];
    for (;;) {
        const int wait = int(std::min<qint64>(idleMs, total.remainingTime()));
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(fds, wake >= 0 ? 2 : 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready > 0 && wake >= 0 && fds[1].revents) {
            result.outcome = PipeRead::Outcome::Cancelled;
            break;
        }
        if (ready <= 0) {
            result.outcome = PipeRead::Outcome::Stalled;
            break;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // the end (or the sender went away)
        result.size += n;
        if (maxBytes >= 0 && result.size > maxBytes) {
            result.outcome = PipeRead::Outcome::TooLarge;
            break;
        }
        result.bytes.append(buffer, n);
        if (total.hasExpired()) {
            result.outcome = PipeRead::Outcome::Stalled;
            break;
        }
    }
    if (result.outcome != PipeRead::Outcome::Done)
        result.bytes.clear();  // nothing half-read is kept
    return result;
}

PipeReader::PipeReader(QObject *parent) : QObject(parent) {}

PipeReader::~PipeReader()
{
    cancel();
}

void PipeReader::cancel()
{
    for (Job &job : m_jobs) {
        if (job.wake >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(job.wake, &one, sizeof one);
        }
    }
    for (Job &job : m_jobs) {
        if (job.thread.joinable())
            job.thread.join();
        if (job.wake >= 0)
            ::close(job.wake);
    }
    // Outcomes already on their way find no job of theirs and are dropped.
    m_jobs.clear();
}

void PipeReader::read(int fd, qint64 maxBytes)
{
    Job &job = m_jobs.emplace_back();
    job.serial = ++m_lastSerial;
    job.wake = ::eventfd(0, EFD_CLOEXEC);
    job.thread = std::thread([this, fd, maxBytes, serial = job.serial, wake = job.wake] {
        const PipeRead result = ReadPipe(fd, maxBytes, PipeIdlePatienceMs, PipeTotalPatienceMs, wake);
        ::close(fd);
        if (result.outcome == PipeRead::Outcome::Cancelled)
            return;
        // The reader outlives this thread (cancel() joins it); an outcome
        // whose job was dropped meanwhile is dropped on arrival.
        QMetaObject::invokeMethod(this, [this, serial, result] { arrived(serial, result); }, Qt::QueuedConnection);
    });
}

void PipeReader::post(const PipeRead &result)
{
    Job &job = m_jobs.emplace_back();
    job.serial = ++m_lastSerial;
    job.result = result;
    // Handed over from the event loop, as a read's outcome is.
    QMetaObject::invokeMethod(this, [this] { handOver(); }, Qt::QueuedConnection);
}

void PipeReader::arrived(quint64 serial, const PipeRead &result)
{
    for (Job &job : m_jobs) {
        if (job.serial == serial) {
            job.result = result;
            handOver();
            return;
        }
    }
}

void PipeReader::handOver()
{
    while (!m_jobs.empty() && m_jobs.front().result) {
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (job.thread.joinable())
            job.thread.join();  // it has posted its outcome: it ends now
        if (job.wake >= 0)
            ::close(job.wake);
        // A receiver may cancel or read again from here: the job is gone.
        emit finished(*job.result);
    }
}

void PipeWriter::serve(int fd, const QByteArray &bytes, int deadlineMs, QObject *parent)
{
    new PipeWriter(fd, bytes, deadlineMs, parent);
}

PipeWriter::PipeWriter(int fd, const QByteArray &bytes, int deadlineMs, QObject *parent)
    : QObject(parent), m_fd(fd), m_bytes(bytes), m_notifier(new QSocketNotifier(fd, QSocketNotifier::Write, this))
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    connect(m_notifier, &QSocketNotifier::activated, this, &PipeWriter::writeMore);
    auto *deadline = new QTimer(this);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this] {
        qCInfo(lcTransfers, "a program asked for the clipboard and did not read it in time: given up after %lld of %lld bytes",
               qlonglong(m_done), qlonglong(m_bytes.size()));
        finish();
    });
    deadline->start(deadlineMs);
    writeMore();
}

PipeWriter::~PipeWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void PipeWriter::writeMore()
{
    while (m_done < m_bytes.size()) {
        const ssize_t n = ::write(m_fd, m_bytes.constData() + m_done, size_t(m_bytes.size() - m_done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;  // the pipe is full: more when the reader took some
        if (n <= 0)
            break;  // the reader went away
        m_done += n;
    }
    finish();
}

void PipeWriter::finish()
{
    m_notifier->setEnabled(false);
    ::close(m_fd);
    m_fd = -1;
    deleteLater();
}
