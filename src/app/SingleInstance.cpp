#include "app/SingleInstance.h"

#include "shell/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char restoreRequest[] = "restore\n";
constexpr qint64 maxRequest = 16;

QString socketPath()
{
    return SingleInstance::RuntimeFolder() + QStringLiteral("SnapholdMutex.sock");
}

bool peerIsSameUser(const QLocalSocket *socket)
{
    struct ucred cred = {};
    socklen_t length = sizeof cred;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == ::geteuid();
}

bool privateFolder(const QString &path)
{
    struct stat st = {};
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
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(4);
    QLocalServer::removeServer(socketPath());  // left by a copy that crashed
    if (m_server->listen(socketPath()))
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsSameUser(socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // A client that never finishes its request is dropped.
        QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
    }
}

void SingleInstance::readRequest(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > maxRequest) {
        socket->abort();
        return;
    }
    const QByteArray data = socket->peek(maxRequest);
    if (!data.contains('\n'))
        return;
    if (data == restoreRequest)
        emit restoreRequested();
    socket->abort();
}

bool SingleInstance::requestRestore()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(restoreRequest);
    const bool sent = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return sent;
}
