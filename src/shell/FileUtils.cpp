#include "shell/FileUtils.h"

#include "shell/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path toPath(const QString &path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

// The folder and the wildcard part of a pattern such as "/a/b/*.clp".
QStringList matchingEntries(const QString &pattern, QString *folder)
{
    const QFileInfo info(pattern);
    *folder = IncludeTrailingSeparator(info.path());
    QDir dir(info.path());
    // No QDir::CaseSensitive: wildcard matching ignores case.
    return dir.entryList({info.fileName()},
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString IncludeTrailingSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString GetSpecialFolder(SpecialFolder id)
{
    QStandardPaths::StandardLocation location = QStandardPaths::DocumentsLocation;
    switch (id) {
    case SpecialFolder::Documents: location = QStandardPaths::DocumentsLocation; break;
    case SpecialFolder::RoamingAppData: location = QStandardPaths::GenericConfigLocation; break;
    case SpecialFolder::LocalAppData: location = QStandardPaths::GenericDataLocation; break;
    }
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        throw SnapholdError(QStringLiteral("The folder %1 cannot be determined.").arg(int(id)));
    return IncludeTrailingSeparator(path);
}

QString GetKnownFolder(const QUuid &id)
{
    QStandardPaths::StandardLocation location;
    if (id == KnownFolder::Downloads)
        location = QStandardPaths::DownloadLocation;
    else if (id == KnownFolder::Documents)
        location = QStandardPaths::DocumentsLocation;
    else if (id == KnownFolder::Desktop)
        location = QStandardPaths::DesktopLocation;
    else
        return {};
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QString() : IncludeTrailingSeparator(path);
}

QString GetTempFolder()
{
    // Not the shared /tmp: other users must not see or pre-create our files.
    // Not the cache either, which cleaning tools empty: an auto-saved list is
    // data the user has not saved yet, so it lives in the user's state
    // folder and survives a reboot.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = base + QStringLiteral("/snaphold");
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU);
    return folder + QLatin1Char('/');
}

QString TempFileName(const QString &prefix, quint16 unique)
{
    // Up to three characters of the prefix, the number in hexadecimal.
    return GetTempFolder() + prefix.left(3) + QString::number(unique, 16).toUpper()
         + QStringLiteral(".tmp");
}

bool MoveFileReplacing(const QString &source, const QString &target)
{
    const fs::path from = toPath(source);
    const fs::path to = toPath(target);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec)))
        return false;
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
        return false;

    // Another file system: copy, then remove the source only when the copy is whole.
    if (fs::is_directory(from, ec)) {
        if (fs::exists(to, ec))
            return false;
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
        if (ec) {
            fs::remove_all(to, ec);
            return false;
        }
        fs::remove_all(from, ec);
        return !ec;
    }
    // Copy next to the target first so that the target is replaced in one step.
    const fs::path partial = to.string() + ".partial";
    fs::copy_file(from, partial, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(partial, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return false;
    }
    fs::remove(from, ec);
    return !ec;
}

bool MoveFiles(const QString &pattern, const QString &targetFolder)
{
    QDir().mkpath(targetFolder);
    if (!QFileInfo(targetFolder).isDir())
        return true;
    QString folder;
    const QStringList entries = matchingEntries(pattern, &folder);
    const QString target = IncludeTrailingSeparator(targetFolder);
    for (const QString &name : entries) {
        if (!MoveFileReplacing(folder + name, target + name))
            return false;
    }
    return true;
}

bool FilesExist(const QString &pattern)
{
    QString folder;
    return !matchingEntries(pattern, &folder).isEmpty();
}

void OpenFileForReading(QFile &file)
{
    const QString path = file.fileName();
    if (QFileInfo(path).isDir())
        throw SnapholdError(QStringLiteral("Cannot open file \"%1\". It is a folder.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw SnapholdError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
}

QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    OpenFileForReading(file);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SnapholdError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return bytes;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    auto fail = [&](const QString &why) {
        if (file.isOpen())
            file.cancelWriting();
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, why);
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size())
        return fail(file.errorString());
    // A failed flush (a full disk) must stop the commit, or an empty or
    // partial file would replace the good one.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.commit())
        return fail(file.errorString());
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}
