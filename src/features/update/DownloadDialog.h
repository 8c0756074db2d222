#pragma once

#include "features/update/SafeTransfer.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QStatusBar;

// The small progress window of one download: a progress bar and a status
// panel with the bytes received. Created for one download and released
// afterwards (see DownloadWithDialog).
class TfrmDownloadDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDownloadDialog(QWidget *parent = nullptr);

    QProgressBar *ProgressBar1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // Asks the update server for its small probe file; the server can be
    // reached when `done` receives a result that is ok().
    void CanConnectToTarnwell(const QUrl &probeUrl, std::function<void(const TransferResult &)> done);
    // Fetches the address into the device; `done` receives the outcome.
    void DownloadFile(const QUrl &url, QIODevice *sink, const TransferLimits &limits,
                      std::function<void(const TransferResult &)> done);

    // The text of the status panel.
    QString StatusText() const;

    // Progress of the transfer.
    void HTTPStatus(const QString &text);
    void HTTPWorkBegin(qint64 expected);
    void HTTPWork(qint64 bytesSoFar);
    void HTTPWorkEnd();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_panel = nullptr;
    SafeTransfer *m_transfer = nullptr;
    QByteArray m_probeBody;
    qint64 m_expected = 0;
};

// Downloads the address with a progress window owned by `owner`: when the
// server does not answer its probe, the window never appears and `done`
// receives TransferError::Unreachable (or the safety refusal that stopped
// the probe: not https, certificate, redirect); otherwise the window shows the
// transfer and closes when it ends. Returns at once; `done` runs later.
void DownloadWithDialog(QWidget *owner, const QUrl &probeUrl, const QUrl &url, QIODevice *sink,
                        const TransferLimits &limits, std::function<void(const TransferResult &)> done);
