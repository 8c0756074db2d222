/*
 * Holds the per-user lock, serves the local socket beside it, and also holds the client side that
 * later starts use. acquire() takes the lock and only then listens. acceptConnection() drops peers
 * of other users and arms a timeout, and readRequest() collects one line, parses it and answers
 * once: Show goes to the restoreRequested signal, every other request to the handler given to
 * setRequestHandler(). Clients go through send(), which writes the line and waits for the one-line
 * answer.
 */
#include "app/SingleInstance.h"

#include "core/shell/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A request line and the wait for its answer; a paste may take a moment
// while the clipboard is written.
constexpr int connectTimeoutMs = 2000;
// This is waited for at each read, so a slow answer may use several of these before a newline or
// 256 bytes arrive.
constexpr int answerTimeoutMs = 10000;

QString socketPath()
{
    return SingleInstance::RuntimeFolder() + QStringLiteral("SnapholdMutex.sock");
}

bool peerIsSameUser(const QLocalSocket *socket)
{
    // The kernel's credentials of the connected peer; a query that fails counts as another user.
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == ::geteuid();
}

bool privateFolder(const QString &path)
{
    struct stat st = {};
    // lstat, so a symbolic link is not taken for the folder. It must be a directory owned by this
    // user with no group or other permission bits.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && st.st_uid == ::geteuid() && (st.st_mode & 0077) == 0;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::RuntimeFolder()
{
    // The session's runtime folder is private to the user already; without
    // one, a folder of our own beside the lists not saved yet.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder;
    if (!runtime.isEmpty() && privateFolder(runtime))
        folder = runtime + QStringLiteral("/snaphold");
    else
        folder = GetTempFolder() + QStringLiteral("run");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    return folder + QLatin1Char('/');
}

bool SingleInstance::acquire()
{
    auto lock = std::make_unique<QLockFile>(RuntimeFolder() + QStringLiteral("SnapholdMutex.lock"));
    // A lock whose process is gone is stale and taken over at once.
    lock->setStaleLockTime(0);
    // No wait: a lock held by a live copy means this start is a later one.
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(4);
    QLocalServer::removeServer(socketPath());  // left by a copy that crashed
    // A failed listen still returns true. The lock is held, but no requests are taken.
    if (m_server->listen(socketPath()))
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Every socket deletes itself once its peer goes, whether it was refused or answered.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A client that never finishes its request is dropped.
        QTimer::singleShot(connectTimeoutMs, socket, [socket] {
            if (!socket->property("answered").toBool())
                socket->abort();
        });
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    // Only the first complete line of a connection is answered.
    if (socket->property("answered").toBool())
        return;
    if (socket->bytesAvailable() > MaxRemoteRequestLength) {
        socket->abort();
        return;
    }
    // peek leaves the bytes buffered, so a line that arrives in parts is read whole on a later
    // readyRead: "paste-" and then "row 3\n" give one request. Any byte after the newline makes
    // the line fail to parse.
    const QByteArray data = socket->peek(MaxRemoteRequestLength);
    if (!data.contains('\n'))
        return;
    socket->setProperty("answered", true);
    const std::optional<RemoteRequest> request = ParseRemoteRequest(data);
    QByteArray answer;
    if (!request) {
        answer = RemoteReplyError(QStringLiteral("unknown request"));
    } else if (request->kind == RemoteRequest::Kind::Show) {
        emit restoreRequested();
        answer = RemoteReplyOk();
    } else if (!m_handler) {
        answer = RemoteReplyError(QStringLiteral("not ready"));
    } else {
        // The handler may run the event loop (writing the clipboard), and the
        // client may go away meanwhile.
        QPointer<QLocalSocket> guard(socket);
        const QString reason = m_handler(*request);
        if (!guard)
            return;
        answer = reason.isEmpty() ? RemoteReplyOk() : RemoteReplyError(reason);
    }
    socket->write(answer);
    // The answer is written out before the socket closes, and the disconnect then deletes the
    // socket.
    socket->disconnectFromServer();
}

namespace {

SingleInstance::SendResult send(const QByteArray &line, QString *reason)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    // No server within two seconds counts as no copy running.
    if (!socket.waitForConnected(connectTimeoutMs))
        return SingleInstance::SendResult::NotRunning;
    socket.write(line);
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return SingleInstance::SendResult::NotRunning;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < 256) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(answerTimeoutMs))
            break;
        answer += socket.read(256);
    }
    socket.disconnectFromServer();
    // Anything but "ok\n" is a refusal. Without an "error " line, the reason is "no answer".
    if (answer.startsWith("ok\n"))
        return SingleInstance::SendResult::Done;
    if (reason) {
        const QByteArray text = answer.startsWith("error ") ? answer.mid(6) : QByteArrayLiteral("no answer");
        *reason = QString::fromUtf8(text.left(text.indexOf('\n'))).trimmed();
    }
    return SingleInstance::SendResult::Refused;
}

} // namespace

bool SingleInstance::requestRestore()
{
    return send(RemoteRequestLine({RemoteRequest::Kind::Show, 0}), nullptr) == SendResult::Done;
}

bool SingleInstance::requestShowHidden()
{
    return send(RemoteRequestLine({RemoteRequest::Kind::ShowHidden, 0}), nullptr) == SendResult::Done;
}

SingleInstance::SendResult SingleInstance::sendRequest(const RemoteRequest &request, QString *reason)
{
    return send(RemoteRequestLine(request), reason);
}
