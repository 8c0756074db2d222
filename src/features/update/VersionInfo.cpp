/*
 * Decides whether the server offers a newer version and reads the signed version file that says
 * so. ParseVersionFile fills an UpdateInfo from the file's Snaphold section and uses the own
 * version when Version is missing. It checks the installer entries only when at least one of them
 * is present. CompareVersions then ranks the parsed latest against own by their whole-number
 * parts.
 */
#include "features/update/VersionInfo.h"

#include "core/i18n/Localizer.h"
#include "core/settings/IniFile.h"
#include "core/shell/Error.h"
#include "core/shell/TextUtils.h"

#include <cmath>

namespace {

const QString Section = QStringLiteral("Snaphold");

} // namespace

VersionOutcome CompareVersions(double own, double latest)
{
    // Written as not-greater so that a NaN latest also counts as up to date.
    if (!(latest > own))
        return VersionOutcome::UpToDate;
    // Example: own 5.05 with latest 5.10 truncates both to 5 and gives NewMinor; latest 6.0 gives
    // 6 > 5 and NewMajor.
    if (std::trunc(latest) > std::trunc(own))
        return VersionOutcome::NewMajor;
    return VersionOutcome::NewMinor;
}

UpdateInfo ParseVersionFile(const QByteArray &verifiedBytes, double own)
{
    IniFile ini;
    ini.loadFromBytes(verifiedBytes);
    UpdateInfo info;
    const QString version = ini.readString(Section, QStringLiteral("Version"), FloatToStrDot(own));
    info.latest = StrToFloatDot(version);
    if (!std::isfinite(info.latest))
        throw SnapholdError(LocalizeText(QStringLiteral("'%1' is not a valid floating point value")).arg(version));

    const auto size = ini.value(Section, QStringLiteral("InstallerSize"));
    const auto sha = ini.value(Section, QStringLiteral("InstallerSHA256"));
    // With neither entry present no installer is offered, and installerSize stays 0.
    if (!size && !sha)
        return info;
    bool ok = false;
    info.installerSize = size ? size->trimmed().toLongLong(&ok) : 0;
    if (!ok || info.installerSize <= 0 || info.installerSize > MaxInstallerSize)
        throw SnapholdError(LocalizeText(QStringLiteral("The version file gives no valid installer size.")));
    const QString hex = sha ? sha->trimmed() : QString();
    info.installerSha256 = QByteArray::fromHex(hex.toLatin1());
    // fromHex skips invalid characters, so the round trip back to hex rejects any digit it dropped
    // or read otherwise.
    if (hex.size() != 64 || info.installerSha256.size() != 32
        || info.installerSha256.toHex() != hex.toLower().toLatin1())
        throw SnapholdError(LocalizeText(QStringLiteral("The version file gives no valid installer checksum.")));
    return info;
}
