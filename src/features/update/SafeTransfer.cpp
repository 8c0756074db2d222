/*
 * Performs one bounded HTTPS GET with QNetworkAccessManager, streams the body into the caller's
 * device and feeds it to a SHA-256 hash on the way. start() resets the per-transfer state, builds
 * the request and arms two single-shot timers. The reply's signals then pass through onMetaData
 * (final status and announced length), onReadyRead (size check, write, hash, progress) and
 * onReplyFinished (classifying the end). Every path, including the timers and abort(), ends in
 * finish(), which m_done guards so that finished() is emitted once per start(). The extra CA list
 * is process-wide state read by every instance.
 */
#include "features/update/SafeTransfer.h"

#include "features/update/VersionInfo.h"

#include <QIODevice>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {

// A function-local static, shared by all SafeTransfer objects and read at each start().
QList<QSslCertificate> &extraCas()
{
    static QList<QSslCertificate> list;
    return list;
}

// Folds Qt's many reply errors into the few outcomes callers act on. Anything not listed, a
// cancelled reply included, becomes Network.
TransferError classify(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError: return TransferError::None;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return TransferError::Unreachable;
    case QNetworkReply::SslHandshakeFailedError: return TransferError::Certificate;
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
        return TransferError::InsecureRedirect;
    default: return TransferError::Network;
    }
}

} // namespace

SafeTransfer::SafeTransfer(QObject *parent) : QObject(parent)
{
    m_network.setCookieJar(nullptr);
    m_connectTimer.setSingleShot(true);
    m_totalTimer.setSingleShot(true);
    // Fires only if neither requestSent nor the first metadata stopped it first. A slow connect is
    // therefore reported exactly like a refused one.
    connect(&m_connectTimer, &QTimer::timeout, this, [this] { finish(TransferError::Unreachable); });
    connect(&m_totalTimer, &QTimer::timeout, this, [this] { finish(TransferError::TimedOut); });
}

// Disconnecting first keeps the signals that abort() raises from reaching the handlers while this
// object is being destroyed.
SafeTransfer::~SafeTransfer()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

// Replaces the whole list. An empty list leaves only the system authorities, since start() adds
// nothing then.
void SafeTransfer::setExtraCaCertificatesForTests(const QList<QSslCertificate> &certificates)
{
    extraCas() = certificates;
}

// All per-transfer state is reset here, and clearing m_done re-arms finish(), so one object can be
// started again after finished().
void SafeTransfer::start(const QUrl &url, QIODevice *sink, const TransferLimits &limits)
{
    m_sink = sink;
    m_limits = limits;
    m_hash.reset();
    m_result = {};
    m_begun = false;
    m_done = false;
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty()) {
        // Reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this] { finish(TransferError::NotHttps); });
        return;
    }

    QNetworkRequest request(url);
    // https-to-https redirects are followed, at most 5 of them. A step down to http is refused by
    // Qt and comes back as InsecureRedirectError.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // With manual cookie and authentication control, no stored cookies or credentials are attached
    // and none are saved.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // The cache never answers, so the bytes that are hashed are the server's.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The version is formatted with two decimals, so a version of 3.5 is sent as 3.50.
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Snaphold/%1").arg(OwnVersion, 0, 'f', 2));
    request.setRawHeader("Accept", "text/html, */*");
    // Starting from the default configuration keeps the system authorities. Extra test authorities
    // are added to them, not put in their place.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    if (!extraCas().isEmpty())
        tls.addCaCertificates(extraCas());
    request.setSslConfiguration(tls);

    m_reply = m_network.get(request);
    // Bounded buffering: the size limit is checked as bytes arrive.
    m_reply->setReadBufferSize(64 * 1024);
    // Reaching the server ends only the connect bound; the total timer keeps running.
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_connectTimer.stop(); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &SafeTransfer::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &SafeTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &SafeTransfer::onReplyFinished);
    m_connectTimer.start(m_limits.connectTimeoutMs);
    m_totalTimer.start(m_limits.totalTimeMs);
}

// Reported as Network. After the transfer has ended, this does nothing.
void SafeTransfer::abort()
{
    finish(TransferError::Network);
}

// Runs on every metadata change, including the intermediate answers of a redirect chain. m_begun
// makes workBegin fire once even if the final answer's metadata changes again.
void SafeTransfer::onMetaData()
{
    m_connectTimer.stop();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0 || (status >= 300 && status < 400))
        return;  // no answer yet, or a redirect: the next answer counts
    m_result.httpStatus = status;
    if (status != 200) {
        finish(TransferError::HttpStatus);  // an error page is not read
        return;
    }
    if (m_begun)
        return;
    m_begun = true;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    // A missing Content-Length counts as 0. An announced size over the limit is refused before any
    // body is read: with maxBytes 65536, a length of 70000 gives TooLarge.
    const qint64 expected = length.isValid() ? length.toLongLong() : 0;
    if (expected > m_limits.maxBytes) {
        finish(TransferError::TooLarge);
        return;
    }
    emit workBegin(expected);
}

void SafeTransfer::onReadyRead()
{
    // finish() clears m_reply, so this guard also keeps a late call from using it.
    if (m_done)
        return;
    const QByteArray data = m_reply->readAll();
    // Checked before writing, so the sink never holds more than maxBytes. With 65000 bytes stored
    // and a limit of 65536, a 1000-byte chunk gives TooLarge and is not written.
    if (m_result.bytes + data.size() > m_limits.maxBytes) {
        finish(TransferError::TooLarge);
        return;
    }
    if (m_sink->write(data) != data.size()) {
        finish(TransferError::WriteFailed);
        return;
    }
    // Bytes are hashed and counted only after a full write, so sha256 and bytes describe what the
    // sink holds.
    m_hash.addData(data);
    m_result.bytes += data.size();
    emit work(m_result.bytes);
}

void SafeTransfer::onReplyFinished()
{
    if (m_done)
        return;
    // Bytes can still be unread when finished arrives, so they are drained first. That drain may
    // itself end the transfer, hence the second check.
    onReadyRead();
    if (m_done)
        return;
    // Precedence: safety and reachability errors first, then a final non-200 answer, then any
    // other error or missing 200. A 3xx left here, such as one past the redirect limit, counts as
    // Network.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const TransferError error = classify(m_reply->error());
    if (error == TransferError::Certificate || error == TransferError::InsecureRedirect
        || error == TransferError::Unreachable)
        finish(error);
    else if (status != 0 && status != 200 && (status < 300 || status >= 400))
        finish(TransferError::HttpStatus);  // a redirect left unfollowed is a failed transfer, below
    else if (error != TransferError::None || status != 200)
        finish(TransferError::Network);
    else
        finish(TransferError::None);
}

void SafeTransfer::finish(TransferError error)
{
    // The m_done guard makes later calls from a timer, abort() or a reply signal no-ops.
    if (m_done)
        return;
    m_done = true;
    m_connectTimer.stop();
    m_totalTimer.stop();
    if (m_reply) {
        // Disconnect before abort so the reply cannot re-enter onReplyFinished. deleteLater
        // because finish() may be running inside the reply's own signal.
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    m_result.error = error;
    // Taken on failure too, so it covers the bytes written so far.
    m_result.sha256 = m_hash.result();
    // workEnd pairs with workBegin and is not emitted if the transfer failed before the final 200
    // answer.
    if (m_begun)
        emit workEnd();
    emit finished(m_result);
}
