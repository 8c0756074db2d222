#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running copy per user: a lock file in the user's private runtime folder
// says that a copy runs (a copy that crashed leaves a stale lock, which counts
// as free), and a local socket beside it lets a refused second start ask the
// running copy to bring its window up. The socket accepts only connections
// from the same user and only one short, well-formed request.
class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // The private per-user folder (mode 0700) that holds the lock and socket.
    static QString RuntimeFolder();

    // True when this process now holds the lock (and listens for requests).
    bool acquire();
    // Asks the copy that holds the lock to restore its window.
    static bool requestRestore();

signals:
    void restoreRequested();

private:
    void acceptConnection();
    void readRequest(QLocalSocket *socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
