#pragma once

#include <QString>
#include <QStringList>

// Desktop entries (.desktop files) the program writes: the autostart entry
// that starts it at log-in and the entry that opens clip lists with it.

// One argument of an Exec line: always quoted, with the characters that are
// special inside quotes escaped, "%" doubled, and the result escaped again
// as a string value of the file. Any path survives the round trip: blanks,
// quotes, "$", backslashes, non-ASCII letters.
QString DesktopExecArgument(const QString &argument);

// A whole Exec line: the program, its arguments, then field codes (such as
// "%f") that the launcher replaces and that are written as they stand.
QString DesktopExecLine(const QString &program, const QStringList &arguments, const QStringList &fieldCodes = {});

// Escapes a string value of a desktop entry (backslash, line breaks, tabs).
QString DesktopStringValue(const QString &text);

// Writes folder + "/" + linkName + ".desktop", which starts targetPath with
// the arguments in the target's folder; an existing entry is replaced. A
// failure is shown in a message box.
void CreateShellLink(const QString &targetPath, const QString &linkName, const QStringList &arguments,
                     const QString &folder);

// The user's autostart folder ($XDG_CONFIG_HOME/autostart), without a
// trailing separator.
QString AutostartFolder();

// The autostart entry linkName + ".desktop" that starts the program at
// log-in; CreateShellLink reports a failure.
void CreateStartupShortcut(const QString &linkName, const QString &targetPath, const QStringList &arguments = {});
// Removes the autostart entry; a missing entry or a failure is ignored.
void DeleteStartupShortcut(const QString &linkName);
