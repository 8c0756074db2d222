/*
 * Shows a small stay-on-top progress dialog for a download. DownloadWithDialog first runs a short
 * probe transfer without showing the dialog. Only when the probe succeeds does the dialog appear
 * and DownloadFile start the real transfer, whose workBegin, work and workEnd signals drive the
 * progress bar and status text. Each path calls done once and deletes the dialog later.
 */
#include "features/update/DownloadDialog.h"

#include "core/i18n/Localizer.h"
#include "core/shell/DialogPlacement.h"

#include <QBuffer>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

TfrmDownloadDialog::TfrmDownloadDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDownloadDialog"));
    setWindowTitle(LocalizeText(QStringLiteral("Downloading...")));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    UseDialogFrame(this);
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    setFont(arial);
    setFixedSize(334, 123);

    // The progress bar sits at 16,56 and is 305 by 32; the status bar runs
    // along the bottom edge.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 56, 13, 0);
    layout->setSpacing(0);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedSize(305, 32);
    ProgressBar1->setTextVisible(false);
    // Hidden until DownloadFile starts, and hidden again when that transfer finishes.
    ProgressBar1->hide();
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_panel = new QLabel(StatusBar1);
    m_panel->setMinimumWidth(50);
    // Plain text, so any status text is shown literally.
    m_panel->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(m_panel, 1);
    layout->addWidget(ProgressBar1);
    layout->addStretch(1);
    layout->addWidget(StatusBar1);
    CentreOverWindow(this, parent);
}

void TfrmDownloadDialog::showEvent(QShowEvent *event)
{
    // Raised and activated on each show, so the dialog comes in front of its owner.
    QDialog::showEvent(event);
    raise();
    activateWindow();
}

QString TfrmDownloadDialog::StatusText() const
{
    return m_panel->text();
}

void TfrmDownloadDialog::CanConnectToTarnwell(const QUrl &probeUrl,
                                              std::function<void(const TransferResult &)> done)
{
    // The probe's content is not used: a few bytes are read and dropped.
    auto *sink = new QBuffer(&m_probeBody, this);
    sink->open(QIODevice::WriteOnly);
    auto *probe = new SafeTransfer(this);
    // The probe and its buffer are deleted later once finished arrives; the bytes read stay in
    // m_probeBody.
    connect(probe, &SafeTransfer::finished, this, [probe, sink, done](const TransferResult &result) {
        probe->deleteLater();
        sink->deleteLater();
        done(result);
    });
    probe->start(probeUrl, sink, TransferLimits{10000, 30000, 4096});
}

void TfrmDownloadDialog::DownloadFile(const QUrl &url, QIODevice *sink, const TransferLimits &limits,
                                      std::function<void(const TransferResult &)> done)
{
    HTTPStatus(LocalizeText(QStringLiteral("Loading")));
    ProgressBar1->show();
    m_transfer = new SafeTransfer(this);
    connect(m_transfer, &SafeTransfer::workBegin, this, &TfrmDownloadDialog::HTTPWorkBegin);
    connect(m_transfer, &SafeTransfer::work, this, &TfrmDownloadDialog::HTTPWork);
    connect(m_transfer, &SafeTransfer::workEnd, this, &TfrmDownloadDialog::HTTPWorkEnd);
    // m_transfer is cleared before done runs, so the callback sees no transfer in progress.
    connect(m_transfer, &SafeTransfer::finished, this, [this, done](const TransferResult &result) {
        ProgressBar1->hide();
        m_transfer->deleteLater();
        m_transfer = nullptr;
        done(result);
    });
    m_transfer->start(url, sink, limits);
}

void TfrmDownloadDialog::HTTPStatus(const QString &text)
{
    m_panel->setText(text);
}

void TfrmDownloadDialog::HTTPWorkBegin(qint64 expected)
{
    ProgressBar1->setValue(0);
    // The bar counts in kilobytes so that large files fit its range.
    ProgressBar1->setMaximum(expected > 0 ? int(std::min<qint64>((expected + 1023) / 1024, INT_MAX)) : 0);
    m_expected = expected;
    if (expected > 0)
        m_panel->setText(LocalizeText(QStringLiteral("Transfering:")) + QLatin1Char(' ') + QString::number(expected));
}

void TfrmDownloadDialog::HTTPWork(qint64 bytesSoFar)
{
    // An m_expected below 1 means the total is unknown, so only the bytes read so far are shown.
    if (m_expected >= 1) {
        m_panel->setText(QString::number(bytesSoFar) + QLatin1Char(' ') + LocalizeText(QStringLiteral("bytes of"))
                         + QLatin1Char(' ') + QString::number(m_expected) + QLatin1Char(' ')
                         + LocalizeText(QStringLiteral("bytes.")));
        // Whole kilobytes, capped at the maximum, so 1,500,000 bytes read show 1464 of 1465.
        ProgressBar1->setValue(int(std::min<qint64>(bytesSoFar / 1024, ProgressBar1->maximum())));
    } else {
        m_panel->setText(QString::number(bytesSoFar) + QLatin1Char(' ') + LocalizeText(QStringLiteral("bytes.")));
    }
}

void TfrmDownloadDialog::HTTPWorkEnd()
{
    m_panel->setText(LocalizeText(QStringLiteral("Done")));
    ProgressBar1->setValue(0);
}

void DownloadWithDialog(QWidget *owner, const QUrl &probeUrl, const QUrl &url, QIODevice *sink,
                        const TransferLimits &limits, std::function<void(const TransferResult &)> done)
{
    auto *dialog = new TfrmDownloadDialog(owner);
    // The dialog stays hidden during the probe. The lambdas copy done, url, sink and limits, since
    // they run after this function returns.
    dialog->CanConnectToTarnwell(probeUrl, [=](const TransferResult &probe) {
        if (!probe.ok()) {
            dialog->deleteLater();
            // A refusal for safety keeps its reason; anything else means the
            // server cannot be reached.
            TransferResult refused = probe;
            // Any error other than these three is reported as Unreachable.
            if (probe.error != TransferError::NotHttps && probe.error != TransferError::Certificate
                && probe.error != TransferError::InsecureRedirect)
                refused.error = TransferError::Unreachable;
            done(refused);
            return;
        }
        dialog->show();
        dialog->DownloadFile(url, sink, limits, [=](const TransferResult &result) {
            // The dialog closes before done runs and is deleted later from the event loop.
            dialog->close();
            dialog->deleteLater();
            done(result);
        });
    });
}
