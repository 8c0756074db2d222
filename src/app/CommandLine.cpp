/*
 * Turns the argument list into one CommandLine value: ParseCommandLine walks the arguments after
 * the program's name, keeps the first plain argument, allows at most one command among help,
 * version and the remote options, and steps over the toolkit's own options with their values. A
 * remote option's value is checked by building its request line and handing it to
 * ParseRemoteRequest, so the parser accepts the same forms as the running copy. Every refusal
 * leaves at once through invalid() with a message.
 */
#include "app/CommandLine.h"

namespace {

// The toolkit's own options; those in the first list take a value.
const QStringList toolkitOptionsWithValue = {
    QStringLiteral("platform"), QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),   QStringLiteral("qwindowgeometry"),    QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"), QStringLiteral("title"),          QStringLiteral("qwindowicon"),
    QStringLiteral("icon"),     QStringLiteral("session"),            QStringLiteral("display"),
    QStringLiteral("name"),     QStringLiteral("style"),              QStringLiteral("stylesheet"),
};
// Toolkit options that take no value; they are skipped only when written without "=value", so
// "--sync=1" is refused as unknown.
const QStringList toolkitFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),        QStringLiteral("testability"),
};

// One command for the running copy: its option name, which is also the word of the request line
// built from it, its request kind, and whether a number must follow.
struct RemoteOption {
    const char *name;
    RemoteRequest::Kind kind;
    bool takesNumber;
};

// Searched in order at each double-dash option; a single-dash spelling such as "-restore" never
// matches an entry here.
constexpr RemoteOption remoteOptions[] = {
    {"restore", RemoteRequest::Kind::Restore, false},
    {"paste-row", RemoteRequest::Kind::PasteRow, true},
    {"series-paste", RemoteRequest::Kind::SeriesPaste, false},
    {"suspend", RemoteRequest::Kind::Suspend, false},
    {"resume", RemoteRequest::Kind::Resume, false},
    {"copy-row", RemoteRequest::Kind::CopyRow, true},
    {"paste-menu", RemoteRequest::Kind::PasteMenu, false},
};

// Builds an Invalid result holding the message; the parser returns it directly, so nothing after
// the first bad argument is read.
CommandLine invalid(const QString &error)
{
    CommandLine result;
    result.mode = CommandLine::Mode::Invalid;
    result.error = error;
    return result;
}

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine result;
    bool haveCommand = false;
    bool haveFirst = false;
    bool optionsEnded = false;
    // Records the mode of the first command and reports false on any later one, so "--help
    // --version" or two remote options make the whole line invalid.
    auto setCommand = [&](CommandLine::Mode mode) {
        if (haveCommand)
            return false;
        haveCommand = true;
        result.mode = mode;
        return true;
    };

    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // A plain argument is anything after "--", anything without a leading dash, or a lone "-".
        if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            // Only the first plain argument means anything; later ones are
            // never looked at.
            if (!haveFirst) {
                result.firstArgument = arg;
                haveFirst = true;
            }
            continue;
        }
        // The "--" itself is consumed, and from then on even "--help" is treated as a plain
        // argument.
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        const bool doubleDash = arg.startsWith(QLatin1String("--"));
        QString name = arg.mid(doubleDash ? 2 : 1);
        QString value;
        bool hasValue = false;
        // Only the double-dash form splits at '=': "--paste-row=3" gives name "paste-row" and
        // value "3", while "-display=:0" keeps "display=:0" as its whole name and matches no
        // option.
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); doubleDash && eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
            hasValue = true;
        }

        // "-h" must match exactly; "--help=x" carries a value and falls through to the
        // unknown-option refusal.
        if (arg == QLatin1String("-h") || (doubleDash && name == QLatin1String("help") && !hasValue)) {
            if (!setCommand(CommandLine::Mode::Help))
                return invalid(QStringLiteral("only one command may be given"));
            continue;
        }
        if (doubleDash && name == QLatin1String("version") && !hasValue) {
            if (!setCommand(CommandLine::Mode::Version))
                return invalid(QStringLiteral("only one command may be given"));
            continue;
        }

        bool matched = false;
        for (const RemoteOption &option : remoteOptions) {
            if (!doubleDash || name != QLatin1String(option.name))
                continue;
            matched = true;
            if (!setCommand(CommandLine::Mode::Remote))
                return invalid(QStringLiteral("only one command may be given"));
            result.request.kind = option.kind;
            // Options without a number accept no "=value": "--restore=1" is refused.
            if (!option.takesNumber) {
                if (hasValue)
                    return invalid(QStringLiteral("--%1 takes no value").arg(name));
                break;
            }
            // Without '=' the number is the next argument, consumed by advancing i so it is not
            // taken as the first plain argument; "--copy-row" as the last argument is refused.
            if (!hasValue) {
                if (i + 1 >= arguments.size())
                    return invalid(QStringLiteral("--%1 needs a number").arg(name));
                value = arguments.at(++i);
            }
            // The option names are the request words: the running copy checks
            // the same grammar, and checking here gives the usage exit code.
            const auto parsed = ParseRemoteRequest(QByteArray(option.name) + ' ' + value.toUtf8() + '\n');
            // Only the two number-taking options reach this check, so every kind other than
            // PasteRow here is CopyRow.
            if (!parsed) {
                return invalid(option.kind == RemoteRequest::Kind::PasteRow
                                   ? QStringLiteral("--paste-row takes a digit from 0 to 9, not \"%1\"").arg(value)
                                   : QStringLiteral("--copy-row takes a row number from 1, not \"%1\"").arg(value));
            }
            result.request = *parsed;
            break;
        }
        if (matched)
            continue;

        // The toolkit's own options, with one or two dashes.
        if (!hasValue && toolkitFlags.contains(name))
            continue;
        // A value option without '=' skips the next argument whatever it is: "-display :0" passes
        // over both words, and as the last argument it simply ends the loop.
        if (toolkitOptionsWithValue.contains(name)) {
            if (!hasValue)
                ++i;  // its value
            continue;
        }
        // Anything else is refused with the argument as typed, including toolkit flags given a
        // value.
        return invalid(QStringLiteral("unknown option \"%1\"").arg(arg));
    }
    // A command for the running copy takes nothing beside it: a list named
    // with it, or a second number, would be silently ignored.
    if (result.mode == CommandLine::Mode::Remote && haveFirst)
        return invalid(QStringLiteral("unexpected argument \"%1\"").arg(result.firstArgument));
    // Mode stays Run when no command was given; firstArgument is empty when no plain argument
    // appeared.
    return result;
}

QString CommandLineUsageLines()
{
    return QStringLiteral("Usage: snaphold [LIST.clp | /INI=SETTINGS]\n"
                          "       snaphold COMMAND\n");
}

QString CommandLineUsage(const QString &dataFolder)
{
    return CommandLineUsageLines()
        + QStringLiteral(
               "\n"
               "Snaphold keeps every text you copy in a list of clips, pastes them back with\n"
               "system-wide hotkeys, and saves lists as .clp files.\n"
               "\n"
               "  LIST.clp           open this clip list\n"
               "  /INI=SETTINGS      use this settings file instead of the usual one\n"
               "  -h, --help         show this help and exit\n"
               "  --version          show the version and exit\n"
               "\n"
               "Commands for the running copy (for desktop shortcuts and scripts):\n"
               "  --restore          show the window, or hide it when it is shown\n"
               "  --paste-row N      paste by row, like the row-paste hotkey of digit N (0-9)\n"
               "  --series-paste     paste the next clip of the series\n"
               "  --paste-menu       open the paste menu at the pointer, like its hotkey\n"
               "  --suspend          stop capturing the clipboard\n"
               "  --resume           capture the clipboard again\n"
               "  --copy-row N       put the clip of row N on the clipboard\n"
               "\n"
               "Exit status: 0 done, 1 refused by the running copy, 2 bad command line,\n"
               "3 no running copy.\n"
               "\n"
               "Data files: %1\n")
        .arg(dataFolder);
}
