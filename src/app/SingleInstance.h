#pragma once

#include "app/RemoteRequest.h"

#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

// One running copy per user: a lock file in the user's private runtime folder
// says that a copy runs (a copy that crashed leaves a stale lock, which counts
// as free), and a local socket beside it takes requests from later starts: a
// refused second start asks the running copy to bring its window up, and the
// command-line remote controls ask it to paste, copy, suspend or resume. The
// socket accepts only connections from the same user and only one short
// request of a fixed grammar, which it answers with one line.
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
    // Asks the copy that holds the lock to bring its window up.
    static bool requestRestore();
    // Asks it to bring its window up only when it is out of sight; false
    // when the window is shown already (or the copy does not answer).
    static bool requestShowHidden();

    // Carries out a remote-control request; an empty text means done,
    // anything else is the reason it was not.
    using RequestHandler = std::function<QString(const RemoteRequest &)>;
    void setRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }

    enum class SendResult { Done, Refused, NotRunning };
    // Sends one request to the running copy and waits for its answer;
    // `reason` receives the running copy's reason when it refuses.
    static SendResult sendRequest(const RemoteRequest &request, QString *reason = nullptr);

signals:
    void restoreRequested();

private:
    void acceptConnection();
    void readRequest(QLocalSocket *socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    RequestHandler m_handler;
};
