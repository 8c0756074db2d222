#pragma once

#include "features/update/SafeTransfer.h"
#include "features/update/VersionInfo.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QTemporaryFile;
class QWidget;

// One run of the version check: fetch the version file and its signature,
// check the signature before reading a byte of the file, compare the
// versions, tell the user, and on request fetch the installer into a private
// temporary file that is moved to the Downloads folder only when its size
// and SHA-256 match the signed file. The program never starts the installer.
class VersionCheck final : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Unreachable,     // the server did not answer
        Failed,          // the version file could not be fetched or checked
        BadVersion,      // the signed file holds no usable version
        Quiet,           // checked; no message asked for
        UpToDate,
        NewMajor,        // told about a new major version
        Declined,        // a new minor version, not wanted now
        Downloaded,      // the installer is verified and in the Downloads folder
        DownloadFailed,  // the installer could not be fetched or did not verify
    };
    Q_ENUM(Outcome)

    // serverBase: the update server's address ("https://host" or with a path);
    // dataFolder: where the copy "versions.ini" of the checked file is kept.
    VersionCheck(QWidget *owner, const QString &serverBase, const QString &dataFolder, bool quiet,
                 bool automatic);
    ~VersionCheck() override;

    void start();
    // The user asked for a check while this one runs: it reports like a
    // check on demand from now on.
    void AskedByUser() { m_automatic = false; }

    // The installer's path once it was kept.
    QString InstallerFile() const { return m_installerFile; }

    // Test seam: what opens the folder of the kept installer (normally the
    // desktop's file manager).
    static void setFolderOpenerForTests(std::function<void(const QString &folder)> opener);

signals:
    void finished(VersionCheck::Outcome outcome);

private:
    void versionFileFetched(const TransferResult &result);
    void signatureFetched(const TransferResult &result);
    void evaluate();
    void downloadInstaller();
    void installerFetched(const TransferResult &result);
    void fail(const TransferResult &result, Outcome outcome);
    void done(Outcome outcome);
    QUrl url(const QString &path) const;

    QPointer<QWidget> m_owner;
    QString m_serverBase;
    QString m_dataFolder;
    bool m_quiet;
    bool m_automatic;
    QByteArray m_versionFile;
    QByteArray m_signature;
    UpdateInfo m_info;
    std::unique_ptr<QTemporaryFile> m_installer;
    QString m_installerFile;
    bool m_finished = false;
};

// The address of a path on the update server: the base with its own path
// kept, whether or not it ends in "/".
QUrl UpdateUrl(const QString &serverBase, const QString &path);
