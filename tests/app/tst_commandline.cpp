/*
 * Checks argument parsing and the one-line remote request protocol at three levels:
 * ParseCommandLine on argument lists, ParseRemoteRequest and RemoteRequestLine on raw lines, and
 * the built program started as a child process with no display. Each data function fills Qt Test
 * columns, so each row is one named case of its test function. The child process gets an empty
 * temporary runtime folder, so a request meant for a running copy finds none there. The test is
 * registered under its file name in the folder's shared executable and runs under a
 * QCoreApplication.
 */
#include "TestMain.h"
#include "app/CommandLine.h"
#include "app/RemoteRequest.h"

#include <QProcess>
#include <QTest>

using Kind = RemoteRequest::Kind;
using Mode = CommandLine::Mode;
// Declaring the enums as metatypes lets QTest::addColumn<Mode> and QFETCH(Mode, ...) store and
// compare them.
Q_DECLARE_METATYPE(CommandLine::Mode)
Q_DECLARE_METATYPE(RemoteRequest::Kind)

// The command line and the remote-control grammar: what a user types, what
// another start sends, and what the program answers without a display.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void requestGrammar_data();
    void requestGrammar();
    void requestLinesRoundTrip();
    void programWithoutADisplay_data();
    void programWithoutADisplay();
};

// Each row gives the arguments after the program name, the expected mode, the first plain
// argument, and, for commands meant for a running copy, the request kind and number.
void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("firstArgument");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");

    // parse() checks the request fields only when kind >= 0, so rows without a remote request use
    // -1 to skip that check.
    const int none = -1;
    QTest::newRow("nothing") << QStringList{} << Mode::Run << QString() << none << 0;
    QTest::newRow("list file") << QStringList{"my list.clp"} << Mode::Run << "my list.clp" << none << 0;
    QTest::newRow("settings file") << QStringList{"/INI=/tmp/x.ini"} << Mode::Run << "/INI=/tmp/x.ini" << none << 0;
    QTest::newRow("second plain argument never looked at")
        << QStringList{"a.clp", "b.clp"} << Mode::Run << "a.clp" << none << 0;
    // Toolkit options are passed over together with their values, so the list after "-session abc"
    // is still the first argument.
    QTest::newRow("toolkit options pass")
        << QStringList{"-platform", "xcb", "--reverse", "-session", "abc", "a.clp"} << Mode::Run << "a.clp" << none << 0;
    // After "--" a leading dash no longer marks an option, so a list name such as -odd.clp can
    // still be given.
    QTest::newRow("a list whose name starts with a dash, after --")
        << QStringList{"--", "-odd.clp"} << Mode::Run << "-odd.clp" << none << 0;
    QTest::newRow("-h") << QStringList{"-h"} << Mode::Help << QString() << none << 0;
    QTest::newRow("--help") << QStringList{"--help"} << Mode::Help << QString() << none << 0;
    QTest::newRow("--version") << QStringList{"--version"} << Mode::Version << QString() << none << 0;
    QTest::newRow("unknown") << QStringList{"--frobnicate"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("unknown single dash") << QStringList{"-x"} << Mode::Invalid << QString() << none << 0;
    // A value written with = is refused on an option that takes none.
    QTest::newRow("--version=1") << QStringList{"--version=1"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("two commands") << QStringList{"--help", "--version"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("--restore") << QStringList{"--restore"} << Mode::Remote << QString() << int(Kind::Restore) << 0;
    QTest::newRow("--paste-row 3") << QStringList{"--paste-row", "3"} << Mode::Remote << QString() << int(Kind::PasteRow) << 3;
    QTest::newRow("--paste-row=0") << QStringList{"--paste-row=0"} << Mode::Remote << QString() << int(Kind::PasteRow) << 0;
    // --paste-row takes a single digit, so 10 and -1 both fall outside 0 to 9.
    QTest::newRow("--paste-row 10") << QStringList{"--paste-row", "10"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("--paste-row -1") << QStringList{"--paste-row", "-1"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("--paste-row without N") << QStringList{"--paste-row"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("--series-paste") << QStringList{"--series-paste"} << Mode::Remote << QString() << int(Kind::SeriesPaste) << 0;
    QTest::newRow("--paste-menu") << QStringList{"--paste-menu"} << Mode::Remote << QString() << int(Kind::PasteMenu) << 0;
    QTest::newRow("--suspend") << QStringList{"--suspend"} << Mode::Remote << QString() << int(Kind::Suspend) << 0;
    QTest::newRow("--resume") << QStringList{"--resume"} << Mode::Remote << QString() << int(Kind::Resume) << 0;
    QTest::newRow("--resume=1") << QStringList{"--resume=1"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("--copy-row 12") << QStringList{"--copy-row", "12"} << Mode::Remote << QString() << int(Kind::CopyRow) << 12;
    // The copy-row number starts at 1 and must be written plainly: a zero, a trailing letter and a
    // leading zero are each refused.
    QTest::newRow("--copy-row 0") << QStringList{"--copy-row", "0"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("--copy-row 1x") << QStringList{"--copy-row", "1x"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("--copy-row 007") << QStringList{"--copy-row", "007"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("two remote commands")
        << QStringList{"--suspend", "--resume"} << Mode::Invalid << QString() << none << 0;
    // A command for the running copy takes nothing beside it.
    QTest::newRow("--paste-row 1 2") << QStringList{"--paste-row", "1", "2"} << Mode::Invalid << QString() << none << 0;
    // A list is refused before a command as well as after it.
    QTest::newRow("a list before a command")
        << QStringList{"a.clp", "--suspend"} << Mode::Invalid << QString() << none << 0;
    QTest::newRow("--copy-row=3 and a list")
        << QStringList{"--copy-row=3", "a.clp"} << Mode::Invalid << QString() << none << 0;
}

// The program name is put first, as in a real argument list, so the rows hold only what a user
// types.
void TestCommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(Mode, mode);
    QFETCH(QString, firstArgument);
    QFETCH(int, kind);
    QFETCH(int, number);

    args.prepend("snaphold");
    const CommandLine result = ParseCommandLine(args);
    QCOMPARE(result.mode, mode);
    QCOMPARE(result.firstArgument, firstArgument);
    // An error message is set exactly when the mode is Invalid: a silent Invalid, or a message on
    // a valid line, fails the row.
    QCOMPARE(result.error.isEmpty(), mode != Mode::Invalid);
    // The request is compared only for remote rows; for the other rows its fields are not checked.
    if (kind >= 0) {
        QCOMPARE(int(result.request.kind), kind);
        QCOMPARE(result.request.number, number);
    }
}

// The wire grammar is strict: one lower-case word, then optionally one space and an unsigned
// decimal number, ended by a single LF; a CR, a trailing blank, a second line, a NUL or a sign
// each make the line invalid. The rows 1000000 and 1000001 pin the copy-row limit at one million.
void TestCommandLine::requestGrammar_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("valid");

    QTest::newRow("show") << QByteArray("show\n") << true;
    QTest::newRow("restore") << QByteArray("restore\n") << true;
    QTest::newRow("paste-row 9") << QByteArray("paste-row 9\n") << true;
    QTest::newRow("copy-row 1000000") << QByteArray("copy-row 1000000\n") << true;
    QTest::newRow("copy-row 1000001") << QByteArray("copy-row 1000001\n") << false;
    QTest::newRow("no newline") << QByteArray("restore") << false;
    QTest::newRow("CR LF") << QByteArray("restore\r\n") << false;
    QTest::newRow("trailing blank") << QByteArray("restore \n") << false;
    QTest::newRow("two spaces") << QByteArray("paste-row  1\n") << false;
    QTest::newRow("upper case") << QByteArray("RESTORE\n") << false;
    QTest::newRow("second line") << QByteArray("suspend\nresume\n") << false;
    // The explicit length 9 keeps the NUL inside the array; QByteArray built from a plain C string
    // would stop at the NUL, and the row would test "suspend" alone.
    QTest::newRow("NUL") << QByteArray("suspend\0\n", 9) << false;
    QTest::newRow("number on a plain word") << QByteArray("suspend 1\n") << false;
    QTest::newRow("plus sign") << QByteArray("paste-row +1\n") << false;
    // A number of 31 digits, far past the copy-row limit and past any int; the row fails whether
    // the parser refuses it by length or by value.
    QTest::newRow("too long") << QByteArray("copy-row 1" + QByteArray(30, '0') + "\n") << false;
    QTest::newRow("empty") << QByteArray("\n") << false;
}

// Only whether a request is produced is checked here; what it holds is checked by the round trip
// below.
void TestCommandLine::requestGrammar()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, valid);
    QCOMPARE(ParseRemoteRequest(line).has_value(), valid);
}

// Each listed request is written with RemoteRequestLine and parsed back; it must fit in
// MaxRemoteRequestLength and come back equal, so writer and parser agree on the grammar.
void TestCommandLine::requestLinesRoundTrip()
{
    const RemoteRequest requests[] = {{Kind::Show, 0},     {Kind::Restore, 0}, {Kind::PasteRow, 0},
                                      {Kind::PasteRow, 9}, {Kind::SeriesPaste, 0}, {Kind::Suspend, 0},
                                      {Kind::Resume, 0},   {Kind::CopyRow, 1},  {Kind::CopyRow, 999999},
                                      {Kind::PasteMenu, 0}, {Kind::ShowHidden, 0}};
    for (const RemoteRequest &r : requests) {
        const QByteArray line = RemoteRequestLine(r);
        QVERIFY(line.size() <= MaxRemoteRequestLength);
        // A failed parse gives an empty optional, which compares unequal to the wrapped request.
        QCOMPARE(ParseRemoteRequest(line), std::optional(r));
    }
    // The newline in the message becomes a space, so the error reply stays one line ending in LF:
    // "two\nlines" becomes "error two lines\n".
    QCOMPARE(RemoteReplyError("two\nlines"), QByteArray("error two lines\n"));
}

// Exit code 0 is for help and version, 2 for arguments that cannot be parsed, 3 when no running
// copy is found. The out and err values are substrings expected in the output, so an empty one
// matches any output.
void TestCommandLine::programWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("--paste-row N") << QByteArray();
    QTest::newRow("--version") << QStringList{"--version"} << 0 << QByteArray("Snaphold 5.05\n") << QByteArray();
    QTest::newRow("unknown option") << QStringList{"--colour"} << 2 << QByteArray()
                                    << QByteArray("snaphold: unknown option \"--colour\"");
    QTest::newRow("bad row") << QStringList{"--paste-row", "x"} << 2 << QByteArray()
                             << QByteArray("--paste-row takes a digit from 0 to 9");
    // Refused before any copy is asked, with the forms of the command line.
    QTest::newRow("a second row") << QStringList{"--paste-row", "1", "2"} << 2 << QByteArray()
                                  << QByteArray("snaphold: unexpected argument \"2\"\nUsage: snaphold [LIST.clp");
    QTest::newRow("no copy running") << QStringList{"--suspend"} << 3 << QByteArray()
                                     << QByteArray("Snaphold is not running");
}

// The display variables are removed so the child cannot reach a display, and a fresh
// XDG_RUNTIME_DIR leaves no running copy for it to find. The temporary folder lives until the end
// of the function, after the process has ended.
void TestCommandLine::programWithoutADisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_RUNTIME_DIR", runtime.path());  // no copy runs here
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SNAPHOLD_BINARY), args);
    // waitForFinished is false when the start fails or the deadline passes, so a child that hangs
    // fails the row after the scaled deadline.
    QVERIFY(p.waitForFinished(Patience::deadline()));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    const QByteArray stdOut = p.readAllStandardOutput();
    const QByteArray stdErr = p.readAllStandardError();
    QVERIFY2(stdOut.contains(out), stdOut.constData());
    QVERIFY2(stdErr.contains(err), stdErr.constData());
    // On success stderr must be wholly empty, which is stricter than containing the empty
    // expectation.
    if (exitCode == 0)
        QVERIFY2(stdErr.isEmpty(), stdErr.constData());
}

SNAPHOLD_TEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
