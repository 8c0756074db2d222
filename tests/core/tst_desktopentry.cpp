/*
 * Each slot works under TestHome's path. The Exec quoting is compared with fixed strings. The
 * launch test writes a shell script that records its arguments, creates an autostart entry for it,
 * runs desktop-file-validate when that tool is found, and skips the launch when gio is missing.
 * The sound test points XDG_DATA_DIRS at fake theme folders and restores it at the end.
 */
#include "TestFiles.h"
#include "TestHome.h"
#include "TestMain.h"
#include "core/shell/DesktopEntry.h"
#include "core/shell/SoundAliases.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The desktop entries the program writes: the Exec line survives any path,
// the files pass the freedesktop validator, and a real launcher starts the
// program they name. And the sound list from the sound theme.
class TestDesktopEntry : public QObject
{
    Q_OBJECT
private slots:
    void execQuoting_data();
    void execQuoting();
    void autostartEntryLaunches_data();
    void autostartEntryLaunches();
    void deleteMissingEntry();
    void soundAliasesFromTheTheme();
};

void TestDesktopEntry::execQuoting_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("written");

    // The argument is wrapped in double quotes, and a quote, dollar sign, backtick or backslash
    // gets a backslash. Because the Exec value is itself a desktop-file string, each of those
    // backslashes is written doubled. Percent signs are doubled so that the launcher does not read
    // them as field codes.
    QTest::newRow("plain") << "/usr/bin/snaphold" << R"("/usr/bin/snaphold")";
    QTest::newRow("blank") << "/opt/my apps/snaphold" << R"("/opt/my apps/snaphold")";
    QTest::newRow("quote") << R"(/a"b)" << R"("/a\\"b")";
    QTest::newRow("dollar and backtick") << "/a$b`c" << R"("/a\\$b\\`c")";
    QTest::newRow("backslash") << R"(/a\b)" << R"("/a\\\\b")";
    QTest::newRow("percent") << "/100%/x" << R"("/100%%/x")";
    // Non-ASCII characters are written unchanged.
    QTest::newRow("non-ASCII") << "/home/zoë/Ünïcode" << R"("/home/zoë/Ünïcode")";
}

void TestDesktopEntry::execQuoting()
{
    QFETCH(QString, argument);
    QFETCH(QString, written);
    QCOMPARE(DesktopExecArgument(argument), written);
}

void TestDesktopEntry::autostartEntryLaunches_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::newRow("blanks") << "my programs";
    QTest::newRow("quotes and dollar") << "it's \"$HOME\" `x`";
    // A "%" in the program's own path cannot be launched by GLib, which looks
    // for the program before it undoes "%%"; the arguments below carry one.
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("non-ASCII") << "Zoë's Ünïcode";
}

void TestDesktopEntry::autostartEntryLaunches()
{
    QFETCH(QString, folderName);
    TestHome home;
    // A small program at the awkward path that leaves its arguments behind.
    const QString folder = home.path() + "/" + folderName;
    const QString program = folder + "/snap hold";
    const QString marker = home.path() + "/ran";
    // The script writes its own path and then each argument on separate lines into the marker
    // file, so the launch can be checked exactly.
    writeFile(program, ("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + marker + "'\n").toUtf8());
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    // "%f" is passed as a literal argument; the expected output shows it reaches the program
    // unchanged, so the entry must carry it as %%f.
    CreateStartupShortcut("Snaphold", program, {"two words", "%f"});
    const QString entry = AutostartFolder() + "/Snaphold.desktop";
    QVERIFY(QFile::exists(entry));

    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        QProcess validate;
        validate.start("desktop-file-validate", {entry});
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }
    if (QStandardPaths::findExecutable("gio").isEmpty())
        QSKIP("gio is not installed: the launch is not checked");
    QProcess launch;
    launch.start("gio", {"launch", entry});
    QVERIFY(launch.waitForFinished());
    QVERIFY2(launch.exitCode() == 0, launch.readAllStandardError().constData());
    // The launched program runs apart from gio, so the marker is checked with the TRY_ macros and
    // not read once.
    TRY_VERIFY(QFile::exists(marker));
    TRY_COMPARE(QString::fromUtf8(readAll(marker)), program + "\ntwo words\n%f\n");

    DeleteStartupShortcut("Snaphold");
    QVERIFY(!QFile::exists(entry));
}

void TestDesktopEntry::deleteMissingEntry()
{
    TestHome home;
    // With no entry present, the deletion must simply complete and leave no entry behind.
    DeleteStartupShortcut("Snaphold");
    QVERIFY(!QFile::exists(AutostartFolder() + "/Snaphold.desktop"));
}

void TestDesktopEntry::soundAliasesFromTheTheme()
{
    TestHome home;
    const QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    // A user theme folder beside a system one: both are listed, each name once.
    const QString user = home.path() + "/.local/share/sounds/freedesktop/";
    writeFile(user + "index.theme", "[Sound Theme]\nName=Default\nDirectories=stereo\n");
    writeFile(user + "stereo/zz-own-event.oga", "");
    writeFile(user + "stereo/bell.oga", "");
    writeFile(user + "stereo/readme.txt", "");
    const QString system = home.path() + "/system/";
    // The system index lists two directories, separated by a comma and a space.
    writeFile(system + "sounds/freedesktop/index.theme", "[Sound Theme]\nDirectories=stereo, other\n");
    writeFile(system + "sounds/freedesktop/stereo/bell.oga", "");
    writeFile(system + "sounds/freedesktop/other/complete.wav", "");
    qputenv("XDG_DATA_DIRS", system.toLocal8Bit());
    // The list is filled beforehand to show that GetSoundAliases clears it. Names come without
    // their extensions, sorted and each listed once, and the .txt file is not taken as a sound.
    QStringList list{"stale"};
    GetSoundAliases(list);
    QCOMPARE(list, QStringList({"bell", "complete", "zz-own-event"}));

    qputenv("XDG_DATA_DIRS", (home.path() + "/nothing").toLocal8Bit());
    // With the user index removed and XDG_DATA_DIRS pointing at a folder that does not exist, no
    // theme is found and the list ends up empty.
    QFile::remove(user + "index.theme");
    GetSoundAliases(list);
    QVERIFY(list.isEmpty());
    qputenv("XDG_DATA_DIRS", dirs);
}

SNAPHOLD_TEST_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
