#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

class QIODevice;
class QNetworkReply;

// Bounds of one transfer.
struct TransferLimits {
    int connectTimeoutMs = 10000;  // until the request has reached the server
    int totalTimeMs = 60000;       // for the whole transfer
    qint64 maxBytes = 64 * 1024;   // a body longer than this is refused
};

enum class TransferError {
    None,
    NotHttps,          // the address is not an https address
    Unreachable,       // no connection within the connect timeout, refused, unknown host
    Certificate,       // the server's certificate was not trusted
    InsecureRedirect,  // a redirect away from https
    HttpStatus,        // an answer other than 200
    TooLarge,          // more bytes than allowed
    TimedOut,          // the whole transfer took too long
    WriteFailed,       // the body could not be stored
    Network,           // any other transfer failure
};

struct TransferResult {
    TransferError error = TransferError::None;
    int httpStatus = 0;
    qint64 bytes = 0;       // body bytes received
    QByteArray sha256;      // of the body bytes
    bool ok() const { return error == TransferError::None; }
};

// One HTTPS GET from the update server into a device: certificate errors are
// never ignored, redirects may not leave https, no credentials are sent, and
// the connect time, the whole time and the size are bounded. Runs in the
// event loop; finished() comes exactly once.
class SafeTransfer final : public QObject
{
    Q_OBJECT
public:
    explicit SafeTransfer(QObject *parent = nullptr);
    ~SafeTransfer() override;

    // The body goes into `sink` (open for writing, not owned).
    void start(const QUrl &url, QIODevice *sink, const TransferLimits &limits);
    void abort();

    // Test seam: certificate authorities trusted besides the system's, so a
    // test can run its own HTTPS server. Verification itself stays on.
    static void setExtraCaCertificatesForTests(const QList<QSslCertificate> &certificates);

signals:
    void workBegin(qint64 expected);  // 0 or less when the server announces no size
    void work(qint64 bytesSoFar);
    void workEnd();
    void finished(const TransferResult &result);

private:
    void onMetaData();
    void onReadyRead();
    void onReplyFinished();
    void finish(TransferError error);

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QIODevice *m_sink = nullptr;
    TransferLimits m_limits;
    QTimer m_connectTimer;
    QTimer m_totalTimer;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    TransferResult m_result;
    bool m_begun = false;
    bool m_done = true;
};
