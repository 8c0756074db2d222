/*
 * Runs one asynchronous update check as a chain of callbacks. start() fetches the version file
 * behind a probe with a progress window, versionFileFetched() then fetches the signature with a
 * plain SafeTransfer, and signatureFetched() verifies it and saves a copy. evaluate() then parses
 * and compares the versions. For a new minor version the user may accept, and downloadInstaller()
 * and installerFetched() then fetch, check and move the installer. Each step either calls the next
 * or ends in done(), whose finished() signal leads UpdateCommands to delete the object. Bodies
 * land in QBuffers over member byte arrays, and m_automatic and m_quiet decide which messages
 * appear.
 */
#include "features/update/VersionCheck.h"

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"
#include "features/update/DownloadDialog.h"
#include "features/update/UpdateSignature.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QLocale>
#include <QTemporaryFile>
#include <QWidget>

namespace {

// These paths are appended to the server base by UpdateUrl().
const QString VersionFilePath = QStringLiteral("/download/updates/sh.ini");
const QString SignaturePath = QStringLiteral("/download/updates/sh.ini.sig");
const QString ProbePath = QStringLiteral("/download/updates/empty.txt");
const QString InstallerName = QStringLiteral("snphld.exe");

// The version file is small; the installer may take a while on a slow line.
const TransferLimits VersionFileLimits{10000, 60000, 64 * 1024};
// A signature is 64 bytes; any other length is rejected by verify() whatever arrives within this
// limit.
const TransferLimits SignatureLimits{10000, 60000, 1024};
// 30 minutes for the whole installer transfer; the connect bound stays at 10 seconds.
constexpr int InstallerTimeMs = 30 * 60 * 1000;

std::function<void(const QString &)> &folderOpener()
{
    // An empty function means the desktop's own handler opens the folder.
    static std::function<void(const QString &)> opener;
    return opener;
}

QString failureText(const TransferResult &result)
{
    // None gives an empty text. HttpStatus appends the code, as in "...answered with error 404".
    switch (result.error) {
    case TransferError::None: break;
    case TransferError::NotHttps:
        return LocalizeText(QStringLiteral("The update server's address must begin with https://."));
    case TransferError::Unreachable:
        return LocalizeText(QStringLiteral("The update server could not be reached."));
    case TransferError::Certificate:
        return LocalizeText(QStringLiteral("The update server's certificate is not trusted."));
    case TransferError::InsecureRedirect:
        return LocalizeText(QStringLiteral("The update server redirected to an address that is not secure."));
    case TransferError::HttpStatus:
        return LocalizeText(QStringLiteral("The update server answered with error")) + QLatin1Char(' ')
            + QString::number(result.httpStatus);
    case TransferError::TooLarge:
        return LocalizeText(QStringLiteral("The update server sent more data than expected."));
    case TransferError::TimedOut:
        return LocalizeText(QStringLiteral("The update server took too long to answer."));
    case TransferError::WriteFailed:
        return LocalizeText(QStringLiteral("The download could not be stored."));
    case TransferError::Network:
        return LocalizeText(QStringLiteral("The download was interrupted."));
    }
    return {};
}

} // namespace

QUrl UpdateUrl(const QString &serverBase, const QString &path)
{
    QString base = serverBase.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path, QUrl::StrictMode);
}

// Parented to the owner, so the check is deleted with it. m_owner is a QPointer and reads null
// rather than dangling.
VersionCheck::VersionCheck(QWidget *owner, const QString &serverBase, const QString &dataFolder, bool quiet,
                           bool automatic)
    : QObject(owner), m_owner(owner), m_serverBase(serverBase), m_dataFolder(dataFolder), m_quiet(quiet),
      m_automatic(automatic)
{
}

VersionCheck::~VersionCheck() = default;

void VersionCheck::setFolderOpenerForTests(std::function<void(const QString &)> opener)
{
    folderOpener() = std::move(opener);
}

QUrl VersionCheck::url(const QString &path) const
{
    return UpdateUrl(m_serverBase, path);
}

void VersionCheck::start()
{
    // The buffer is a child of this object and writes straight into m_versionFile. The callback
    // runs later from the event loop.
    auto *sink = new QBuffer(&m_versionFile, this);
    sink->open(QIODevice::WriteOnly);
    DownloadWithDialog(m_owner, url(ProbePath), url(VersionFilePath), sink, VersionFileLimits,
                       [this](const TransferResult &result) { versionFileFetched(result); });
}

void VersionCheck::versionFileFetched(const TransferResult &result)
{
    if (!result.ok()) {
        // Unreachable is kept apart so that fail() can stay silent for automatic checks.
        fail(result, result.error == TransferError::Unreachable ? Outcome::Unreachable : Outcome::Failed);
        return;
    }
    auto *sink = new QBuffer(&m_signature, this);
    sink->open(QIODevice::WriteOnly);
    // The signature is fetched without a probe or a window. The transfer is deleted with
    // deleteLater because the lambda runs inside its own signal.
    auto *transfer = new SafeTransfer(this);
    connect(transfer, &SafeTransfer::finished, this, [this, transfer](const TransferResult &signature) {
        transfer->deleteLater();
        signatureFetched(signature);
    });
    transfer->start(url(SignaturePath), sink, SignatureLimits);
}

void VersionCheck::signatureFetched(const TransferResult &result)
{
    // A missing signature is as bad as a wrong one: the file is not read.
    if (!UpdateSignature::verify(m_versionFile, result.ok() ? m_signature : QByteArray(),
                                 UpdateSignature::trustedPublicKey())) {
        if (!m_automatic)
            AppMessageBox(LocalizeText(QStringLiteral(
                              "The version information from the update server could not be verified.")),
                          QMessageBox::Warning, QMessageBox::Ok, m_owner);
        done(Outcome::Failed);
        return;
    }
    // The checked file is kept as the local copy; without it the check goes on.
    QString ignored;
    // The file name is appended directly, so dataFolder is expected to end with a separator. A
    // write failure does not stop the check.
    WriteFileAtomically(m_dataFolder + QStringLiteral("versions.ini"), m_versionFile, &ignored);
    evaluate();
}

void VersionCheck::evaluate()
{
    try {
        // ParseVersionFile() reports bad content by throwing SnapholdError. That message is shown
        // even for automatic checks.
        m_info = ParseVersionFile(m_versionFile, OwnVersion);
    } catch (const SnapholdError &e) {
        AppMessageBox(LocalizeText(QStringLiteral("The version information from the update server is not valid."))
                          + QLatin1Char(' ') + e.message(),
                      QMessageBox::Warning, QMessageBox::Ok, m_owner);
        done(Outcome::BadVersion);
        return;
    }
    // A quiet check stops here, after verifying, saving and parsing.
    if (m_quiet) {
        done(Outcome::Quiet);
        return;
    }

    // Formatted for the user's locale, so the decimal separator may be a comma.
    const QString latest = QLocale().toString(m_info.latest);
    switch (CompareVersions(OwnVersion, m_info.latest)) {
    case VersionOutcome::UpToDate:
        if (!m_automatic)
            AppMessageBox(LocalizeText(QStringLiteral("Your version is up to date.")), QMessageBox::Information,
                          QMessageBox::Ok, m_owner);
        done(Outcome::UpToDate);
        return;
    case VersionOutcome::NewMajor:
        AppMessageBox(QStringLiteral("Snaphold ") + LocalizeText(QStringLiteral("version")) + QLatin1Char(' ')
                          + latest + QLatin1Char(' ') + LocalizeText(QStringLiteral("is now available.")),
                      QMessageBox::Warning, QMessageBox::Ok, m_owner);
        done(Outcome::NewMajor);
        return;
    case VersionOutcome::NewMinor:
        if (!ConfirmBox(QStringLiteral("Snaphold ") + LocalizeText(QStringLiteral("version")) + QLatin1Char(' ')
                            + latest + QLatin1Char(' ')
                            + LocalizeText(QStringLiteral("is now available. Would you like to update now?")),
                        m_owner)) {
            done(Outcome::Declined);
            return;
        }
        downloadInstaller();
        return;
    }
}

void VersionCheck::downloadInstaller()
{
    // The size comes from the signed file and also becomes maxBytes, so a longer body is refused
    // during the transfer.
    if (m_info.installerSize <= 0) {
        AppMessageBox(LocalizeText(QStringLiteral("The version information names no installer.")),
                      QMessageBox::Warning, QMessageBox::Ok, m_owner);
        done(Outcome::DownloadFailed);
        return;
    }
    // Into a private file first; only a verified installer reaches Downloads.
    m_installer = std::make_unique<QTemporaryFile>(GetTempFolder() + QStringLiteral("snphld-XXXXXX.part"));
    if (!m_installer->open()) {
        AppMessageBox(LocalizeText(QStringLiteral("The download could not be stored.")), QMessageBox::Warning,
                      QMessageBox::Ok, m_owner);
        done(Outcome::DownloadFailed);
        return;
    }
    const TransferLimits limits{10000, InstallerTimeMs, m_info.installerSize};
    DownloadWithDialog(m_owner, url(ProbePath), url(QStringLiteral("/download/") + InstallerName),
                       m_installer.get(), limits, [this](const TransferResult &result) { installerFetched(result); });
}

void VersionCheck::installerFetched(const TransferResult &result)
{
    if (!result.ok()) {
        m_installer.reset();  // deletes the partial file
        fail(result, Outcome::DownloadFailed);
        return;
    }
    // Size and SHA-256 must equal the signed values, and a failed flush also discards the file.
    // Resetting the pointer deletes the temporary file.
    if (result.bytes != m_info.installerSize || result.sha256 != m_info.installerSha256 || !m_installer->flush()) {
        m_installer.reset();
        AppMessageBox(LocalizeText(QStringLiteral(
                          "The downloaded file does not match the signed version information and was deleted.")),
                      QMessageBox::Warning, QMessageBox::Ok, m_owner);
        done(Outcome::DownloadFailed);
        return;
    }

    // Fallbacks: the Downloads known folder, then Downloads/ under Documents, then "/Downloads/"
    // if Documents cannot be found.
    QString folder = GetKnownFolder(KnownFolder::Downloads);
    if (folder.isEmpty()) {
        try {
            folder = GetSpecialFolder(SpecialFolder::Documents) + QStringLiteral("Downloads/");
        } catch (const SnapholdError &) {
            folder = QStringLiteral("/Downloads/");
        }
    }
    // The result is not checked; a folder that cannot be made shows up as a failed move.
    QDir().mkpath(folder);
    const QString target = folder + InstallerName;
    m_installer->close();
    if (!MoveFileReplacing(m_installer->fileName(), target)) {
        m_installer.reset();
        AppMessageBox(LocalizeText(QStringLiteral("The download could not be stored.")) + QLatin1Char(' ') + target,
                      QMessageBox::Warning, QMessageBox::Ok, m_owner);
        done(Outcome::DownloadFailed);
        return;
    }
    // The file now lives at the target, so destroying the object must not try to remove it.
    m_installer->setAutoRemove(false);
    m_installer.reset();
    m_installerFile = target;

    // On this desktop the installer is not started: the user is told where
    // it is and its folder is opened.
    AppMessageBox(LocalizeText(QStringLiteral("The new version was downloaded and checked. It is saved as"))
                      + QLatin1Char(' ') + target,
                  QMessageBox::Information, QMessageBox::Ok, m_owner);
    // The test opener, when set, replaces the desktop call.
    if (folderOpener())
        folderOpener()(folder);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    done(Outcome::Downloaded);
}

void VersionCheck::fail(const TransferResult &result, Outcome outcome)
{
    // An automatic check stays silent when it cannot get an answer; an
    // error answer from the server is reported as for a check on demand.
    const bool report = outcome == Outcome::DownloadFailed || !m_automatic
                        || result.error == TransferError::HttpStatus;
    if (report)
        AppMessageBox(failureText(result), QMessageBox::Warning, QMessageBox::Ok, m_owner);
    done(outcome);
}

void VersionCheck::done(Outcome outcome)
{
    // finished() is emitted once; a second emission would reach deleteLater again.
    if (m_finished)
        return;
    m_finished = true;
    emit finished(outcome);
}
