/*
 * Builds desktop entry text: DesktopStringValue and DesktopExecArgument escape values,
 * DesktopExecLine joins an Exec line, and CreateShellLink writes the finished entry. The autostart
 * functions place that entry in, or remove it from, the autostart folder.
 */
#include "core/shell/DesktopEntry.h"

#include "core/i18n/MessageText.h"
#include "core/shell/FileUtils.h"
#include "core/shell/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// Only backslash and the three control characters change: "a\b" becomes "a\\b", and a newline
// becomes a backslash followed by n.
QString DesktopStringValue(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

QString DesktopExecArgument(const QString &argument)
{
    // Inside double quotes the Exec rules reserve '"', '`', '$' and '\'
    // (each then escaped with a backslash); '%' starts a field code anywhere.
    QString quoted = QStringLiteral("\"");
    // The argument a"b becomes "a\"b" here, and the DesktopStringValue pass at the end doubles
    // that backslash.
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return DesktopStringValue(quoted);
}

QString DesktopExecLine(const QString &program, const QStringList &arguments, const QStringList &fieldCodes)
{
    QStringList parts{DesktopExecArgument(program)};
    for (const QString &argument : arguments)
        parts << DesktopExecArgument(argument);
    // Field codes are added unquoted and unescaped, so the launcher still finds them.
    parts << fieldCodes;
    return parts.join(QLatin1Char(' '));
}

void CreateShellLink(const QString &targetPath, const QString &linkName, const QStringList &arguments,
                     const QString &folder)
{
    const QString path = QDir(folder).filePath(linkName + QStringLiteral(".desktop"));
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Path=%3\n"
                                        "Terminal=false\n")
                             .arg(DesktopStringValue(linkName), DesktopExecLine(targetPath, arguments),
                                  DesktopStringValue(QFileInfo(targetPath).absolutePath()));
    QString error;
    // A failed mkpath skips the write; either failure is shown in one critical message box, and
    // its answer is not used.
    if (!QDir().mkpath(folder))
        error = LocalizeText(QStringLiteral("Cannot create the folder %1")).arg(folder);
    else
        WriteFileAtomically(path, text.toUtf8(), &error, NewFileAccess::Umask);
    if (!error.isEmpty())
        AppMessageBox(error, QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Cancel);
}

QString AutostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

void CreateStartupShortcut(const QString &linkName, const QString &targetPath, const QStringList &arguments)
{
    CreateShellLink(targetPath, linkName, arguments, AutostartFolder());
}

void DeleteStartupShortcut(const QString &linkName)
{
    // The result of remove is not checked.
    QFile::remove(AutostartFolder() + QLatin1Char('/') + linkName + QStringLiteral(".desktop"));
}
