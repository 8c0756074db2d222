/*
 * Registers or unregisters *.clp files with the desktop by writing or removing files under the
 * user's data and config folders. associate writes a MIME package and a desktop entry, refreshing
 * each one's cache, then sets the entry as the default in mimeapps.list through IniFile, which
 * keeps the rest of that file as it was. dissociate undoes each step only where it finds its own
 * file or value. forType derives all four paths from one name, and AssociateClpFiles picks the
 * direction and absorbs a read failure.
 */
#include "core/shell/FileAssociation.h"

#include "core/settings/IniFile.h"
#include "core/shell/DesktopEntry.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString DefaultApplications = QStringLiteral("Default Applications");

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// Runs a freedesktop cache tool on a folder when it is installed; the
// desktop reads the files themselves when the cache is missing.
void refreshCache(const QString &tool, const QString &folder)
{
    // Does nothing when the tool is not found on the search path or the folder is missing; the
    // tool's error output goes to ours, and its exit status is not checked.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {folder});
    // Waits at most 30 seconds for the tool.
    process.waitForFinished(30000);
}

void writeFile(const QString &path, const QString &text)
{
    // Neither the folder creation nor the write reports a failure to the caller.
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFileAtomically(path, text.toUtf8(), nullptr, NewFileAccess::Umask);
}

void associate(const FileAssociation &a, const QString &fileTypeName, const QString &programPath)
{
    // The glob is always "*.clp", whatever the type name; only the comment text is escaped for
    // XML.
    writeFile(a.packageFile,
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"%1\">\n"
                             "    <comment>%2</comment>\n"
                             "    <sub-class-of type=\"text/plain\"/>\n"
                             "    <generic-icon name=\"text-x-generic\"/>\n"
                             "    <glob pattern=\"*.clp\"/>\n"
                             "  </mime-type>\n"
                             "</mime-info>\n")
                  .arg(a.mimeType, (fileTypeName + QStringLiteral(" File")).toHtmlEscaped()));
    // update-mime-database takes the mime folder, one level above mime/packages.
    refreshCache(QStringLiteral("update-mime-database"), QDir::cleanPath(QFileInfo(a.packageFile).absolutePath() + QStringLiteral("/..")));

    writeFile(a.desktopEntry, QStringLiteral("[Desktop Entry]\n"
                                             "Type=Application\n"
                                             "Name=%1\n"
                                             "Comment=%2\n"
                                             "Exec=%3\n"
                                             "MimeType=%4;\n"
                                             "NoDisplay=true\n"
                                             "Terminal=false\n")
                                  .arg(DesktopStringValue(fileTypeName),
                                       DesktopStringValue(fileTypeName + QStringLiteral(" File")),
                                       DesktopExecLine(programPath, {}, {QStringLiteral("%f")}), a.mimeType));
    refreshCache(QStringLiteral("update-desktop-database"), QFileInfo(a.desktopEntry).absolutePath());

    // load throws SnapholdError for an unreadable list, which AssociateClpFiles catches, leaving
    // the package and entry already written. writeString replaces an existing default, or adds the
    // "Default Applications" section when the file lacks it.
    IniFile list(a.mimeAppsList);
    list.load();
    list.writeString(DefaultApplications, a.mimeType, QFileInfo(a.desktopEntry).fileName());
    QDir().mkpath(QFileInfo(a.mimeAppsList).absolutePath());
    // The result of save is not checked.
    list.save();
}

void dissociate(const FileAssociation &a)
{
    // Each cache is refreshed only when its file was there to remove.
    if (QFile::remove(a.packageFile))
        refreshCache(QStringLiteral("update-mime-database"), QDir::cleanPath(QFileInfo(a.packageFile).absolutePath() + QStringLiteral("/..")));
    if (QFile::remove(a.desktopEntry))
        refreshCache(QStringLiteral("update-desktop-database"), QFileInfo(a.desktopEntry).absolutePath());

    IniFile list(a.mimeAppsList);
    list.load();
    // The default is dropped only when it names our entry exactly; a missing key reads as empty
    // and never matches.
    if (list.readString(DefaultApplications, a.mimeType, QString()) == QFileInfo(a.desktopEntry).fileName()) {
        list.removeKey(DefaultApplications, a.mimeType);
        list.save();
    }
}

} // namespace

FileAssociation FileAssociation::forType(const QString &fileTypeName)
{
    // "Snaphold" gives stem "snaphold", MIME type "application/x-snaphold" and entry
    // "snaphold-file.desktop".
    const QString stem = fileTypeName.toLower();
    return {QStringLiteral("application/x-") + stem,
            dataHome() + QStringLiteral("/mime/packages/") + stem + QStringLiteral(".xml"),
            dataHome() + QStringLiteral("/applications/") + stem + QStringLiteral("-file.desktop"),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list")};
}

void AssociateClpFiles(const QString &fileTypeName, bool on, const QString &programPath)
{
    const FileAssociation a = FileAssociation::forType(fileTypeName);
    try {
        if (on)
            associate(a, fileTypeName, programPath);
        else
            dissociate(a);
    } catch (const SnapholdError &) {
        // An unreadable mimeapps.list is left as it is; the option keeps its value.
    }
}
