#pragma once

#include "app/RemoteRequest.h"

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before any window or display
// exists, so that --help, --version and the remote-control commands work
// without an X server, and a mistyped option is refused before start-up.
struct CommandLine {
    enum class Mode { Run, Help, Version, Remote, Invalid };
    Mode mode = Mode::Run;
    // The program's own first argument: a clip list to open, or "/INI="
    // and a settings file. Empty when there is none.
    QString firstArgument;
    RemoteRequest request;  // for Mode::Remote
    QString error;          // for Mode::Invalid
};

// Reads the arguments (the program's name first). Options of the toolkit
// itself (-platform, -display, -session, ...) pass through untouched.
CommandLine ParseCommandLine(const QStringList &arguments);

// The --help text.
QString CommandLineUsage(const QString &dataFolder);
// Its first lines, the forms of the command line.
QString CommandLineUsageLines();

// Exit codes of the command-line forms.
enum CommandLineExit {
    ExitOk = 0,
    ExitRefused = 1,     // the running copy refused or failed the request
    ExitUsage = 2,       // an unknown option or a malformed argument
    ExitNotRunning = 3,  // a remote command, and no copy runs for this user
};
