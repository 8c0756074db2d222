#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
constexpr int caught[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe work here: hand the number to the event loop. When
// that is impossible the signal takes its default course, so that a request
// to end the program is never swallowed. A full pipe already holds an unread
// signal, which ends the program all the same.
void onSignal(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    ssize_t n;
    do {
        n = ::write(g_pipe[1], &byte, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1 && errno != EAGAIN) {
        ::signal(number, SIG_DFL);
        ::raise(number);
    }
    errno = savedErrno;
}

} // namespace

void TerminationSignals::install()
{
    // The pipe is made once; the handlers are set again each time, since an
    // object that goes gives the signals back their default action.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;  // the signals keep their default action
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int s : caught) {
        ::sigaction(s, &action, nullptr);
        sigaddset(&blocked, s);
    }
    // A starter that blocked these signals (as a session manager may) would
    // leave the program deaf to them; one held pending arrives now, handled.
    ::pthread_sigmask(SIG_UNBLOCK, &blocked, nullptr);
}

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    install();
    if (g_pipe[0] < 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
}

TerminationSignals::~TerminationSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (int s : caught)
        ::sigaction(s, &action, nullptr);
}

void TerminationSignals::readSignal()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit terminationRequested(byte);
}
