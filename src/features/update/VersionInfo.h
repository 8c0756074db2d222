#pragma once

#include <QByteArray>
#include <QString>

// The program's own version, compared with the server's.
inline constexpr double OwnVersion = 5.05;

// What a version check found.
enum class VersionOutcome {
    UpToDate,  // the server's version is not higher than ours
    NewMajor,  // a higher version with a higher whole number: news only
    NewMinor,  // a higher version with the same whole number: offered for download
};

VersionOutcome CompareVersions(double own, double latest);

// What the signed version file says.
struct UpdateInfo {
    double latest = 0;
    // The installer's size in bytes and its SHA-256 (32 raw bytes); size 0
    // when the file names no installer.
    qint64 installerSize = 0;
    QByteArray installerSha256;
};

// The largest installer the program accepts.
inline constexpr qint64 MaxInstallerSize = qint64(512) * 1024 * 1024;

// Reads a version file that has already passed VerifyVersionFile. Section
// "Snaphold": "Version" (a missing section or key counts as `own`),
// "InstallerSize" (decimal bytes) and "InstallerSHA256" (64 hex digits).
// Throws SnapholdError when the version is not a number or the installer
// entries are malformed.
UpdateInfo ParseVersionFile(const QByteArray &verifiedBytes, double own);
