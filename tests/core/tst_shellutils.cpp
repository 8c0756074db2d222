/*
 * Checks the shell helpers against real files and process state: extension stripping, number text
 * that ignores the locale, the private state folder and its temporary names, moving files and
 * folders (also across devices), wildcard lookups, atomic writes that keep permissions, private
 * files and folders, recognising and removing leftovers of interrupted saves, and refusing special
 * or oversized files before reading. Tests that touch disk work inside a fresh QTemporaryDir or a
 * TestHome, so no test depends on another's files. Process-wide state the tests change (locales,
 * umask) is put back within the same test. The QSettings path set in privateFiles is the
 * exception.
 */
#include "TestFiles.h"
#include "TestHome.h"
#include "TestMain.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"
#include "core/shell/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <sys/stat.h>
#include <sys/statvfs.h>

// QTest runs the private slots one after another, and a slot ending in _data supplies the rows for
// the slot of the same name.
class TestShellUtils : public QObject
{
    Q_OBJECT
private slots:
    void fileNameWithoutExt_data();
    void fileNameWithoutExt();
    void numbersIgnoreDecimalComma();
    void tempFolderIsPrivateAndNamesAreStable();
    void moveFiles();
    void moveFileReplacing();
    void moveAcrossFileSystems();
    void filesExistMatchesWildcardsAnyCase();
    void atomicWriteReportsFailure();
    void privateFolders();
    void privateFiles();
    void saveLeftoverNames_data();
    void saveLeftoverNames();
    void leftoversOfKilledSavesAreRemoved();
    void settingsRefuseSpecialFiles();
};

// Only the last path part is cut, at the first dot that starts an extension. A dotted folder name
// is therefore untouched, and a name that starts with a dot leaves nothing.
void TestShellUtils::fileNameWithoutExt_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("path") << "/home/me/Lists/work.clp" << "work";
    QTest::newRow("extension twice") << "a.clp.clp" << "a";
    QTest::newRow("no extension") << "/x/README" << "README";
    QTest::newRow("dotted folder") << "/x.y/name" << "name";
    // The first occurrence of the extension text counts, even inside the name.
    QTest::newRow("extension text inside the name") << "my.clpx.clp" << "my";
    QTest::newRow("hidden file") << ".profile" << "";
}

// Runs once per row of fileNameWithoutExt_data.
void TestShellUtils::fileNameWithoutExt()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(FileNameWithoutExt(input), expected);
}

void TestShellUtils::numbersIgnoreDecimalComma()
{
    // Both Qt's default locale and the C library's numeric locale use a
    // decimal comma where the user's locale says so.
    const QLocale saved;
    // Both locales are switched, so a formatter or parser that followed either one would produce
    // or expect "1,5" and fail the comparisons below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null when the German locale is not installed; the C-library side then runs
    // under the current locale and only the Qt side is exercised.
    const char *cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    QCOMPARE(FloatToStrDot(1.5), QString("1.5"));
    QCOMPARE(StrToFloatDot("1.5"), 1.5);
    QCOMPARE(StrToFloatDot("2"), 2.0);
    // A seven-digit value must come out with no grouping separators and no exponent, and with its
    // fraction intact.
    QCOMPARE(FloatToStrDot(1234567.25), QString("1234567.25"));
    // Comma text is refused with an exception rather than read as some other number.
    QVERIFY_THROWS_EXCEPTION(SnapholdError, StrToFloatDot("1,5"));
    QVERIFY_THROWS_EXCEPTION(SnapholdError, StrToFloatDot("abc"));
    // The "C" numeric locale is put back only when the German one was actually set; the Qt default
    // goes back to the locale saved on entry.
    if (cLocale)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(saved);
    // FirstChars clamps its count: asking for more than the length gives the whole string, and a
    // negative count gives an empty string.
    QCOMPARE(FirstChars("Snaphold", 4), QString("Snap"));
    QCOMPARE(FirstChars("ab", 10), QString("ab"));
    QCOMPARE(FirstChars("ab", -1), QString());
}

void TestShellUtils::tempFolderIsPrivateAndNamesAreStable()
{
    // The expected folder is built from home.path(), so GetTempFolder must resolve against the
    // home this TestHome provides.
    TestHome home;
    const QString folder = GetTempFolder();
    QVERIFY(folder.endsWith('/'));
    // The state folder, not the shared /tmp nor the cache that cleaning tools empty.
    QCOMPARE(folder, home.path() + "/.local/state/snaphold/");
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // Only the permission bits are compared; 0700 means no one but the owner can list or enter the
    // folder.
    QCOMPARE(st.st_mode & 0777, 0700u);

    // TempFileName is a pure function of its prefix and number. The same pair gives the same name
    // every time, and changing either gives another. The name lies inside the state folder, and
    // nothing is created on disk.
    const QString name = TempFileName("_TC", 1);
    QCOMPARE(TempFileName("_TC", 1), name);
    QVERIFY(name.startsWith(folder));
    QVERIFY(!QFileInfo::exists(name));
    QVERIFY(TempFileName("_TC", 2) != name);
    QVERIFY(TempFileName("abc", 1) != name);
}

void TestShellUtils::moveFiles()
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/new/Backup/";
    // With nothing matched the move still succeeds, and the target, with its missing parents, is
    // created.
    QVERIFY(MoveFiles(dir.path() + "/*.clp", target));  // nothing matched
    QVERIFY(QFileInfo(target).isDir());

    writeFile(dir.path() + "/a.clp", "a");
    // An upper-case name must match the lower-case pattern, so matching ignores case.
    writeFile(dir.path() + "/B.CLP", "b");
    writeFile(dir.path() + "/keep.txt", "k");
    // A file of the same name already in the target is replaced by the moved one.
    writeFile(target + "a.clp", "old");
    QVERIFY(MoveFiles(dir.path() + "/*.clp", target));
    QCOMPARE(readAll(target + "a.clp"), QByteArray("a"));
    QCOMPARE(readAll(target + "B.CLP"), QByteArray("b"));
    QVERIFY(QFileInfo::exists(dir.path() + "/keep.txt"));
    QVERIFY(!QFileInfo::exists(dir.path() + "/a.clp"));
}

void TestShellUtils::moveFileReplacing()
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/from", "new");
    writeFile(dir.path() + "/to", "old");
    // The existing destination is overwritten and the source no longer exists.
    QVERIFY(MoveFileReplacing(dir.path() + "/from", dir.path() + "/to"));
    QCOMPARE(readAll(dir.path() + "/to"), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(dir.path() + "/from"));
    // A missing source makes the call return false rather than throw.
    QVERIFY(!MoveFileReplacing(dir.path() + "/missing", dir.path() + "/x"));
    // Folders move with their content.
    writeFile(dir.path() + "/folder/inner/x.clp", "x");
    QVERIFY(MoveFileReplacing(dir.path() + "/folder", dir.path() + "/moved"));
    QCOMPARE(readAll(dir.path() + "/moved/inner/x.clp"), QByteArray("x"));
}

void TestShellUtils::moveAcrossFileSystems()
{
    QTemporaryDir here;
    // On most Linux systems /dev/shm is a separate memory file system, which gives a second device
    // without root.
    QTemporaryDir there(QStringLiteral("/dev/shm/snaphold-test-XXXXXX"));
    struct stat a = {}, b = {};
    // The device numbers are compared so the test runs only when the two folders really are on
    // different file systems. Elsewhere it skips instead of passing a same-device move off as a
    // cross-device one.
    if (!there.isValid() || ::stat(QFile::encodeName(here.path()).constData(), &a) != 0
        || ::stat(QFile::encodeName(there.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        QSKIP("no second file system to move to");
    writeFile(here.path() + "/file", "data");
    writeFile(there.path() + "/file", "old");
    // Across devices a move cannot be a single rename, yet the result must look the same:
    // destination replaced and source gone. This holds for a plain file and for a nested folder.
    QVERIFY(MoveFileReplacing(here.path() + "/file", there.path() + "/file"));
    QCOMPARE(readAll(there.path() + "/file"), QByteArray("data"));
    QVERIFY(!QFileInfo::exists(here.path() + "/file"));
    writeFile(here.path() + "/dir/sub/f", "deep");
    QVERIFY(MoveFileReplacing(here.path() + "/dir", there.path() + "/dir"));
    QCOMPARE(readAll(there.path() + "/dir/sub/f"), QByteArray("deep"));
    QVERIFY(!QFileInfo::exists(here.path() + "/dir"));
}

void TestShellUtils::filesExistMatchesWildcardsAnyCase()
{
    QTemporaryDir dir;
    // An empty folder has no match.
    QVERIFY(!FilesExist(dir.path() + "/*.clp"));
    // The extension's mixed case, ".Clp", still matches "*.clp", and "?" stands for exactly one
    // character (0001).
    writeFile(dir.path() + "/snph0001.Clp", "x");
    QVERIFY(FilesExist(dir.path() + "/*.clp"));
    QVERIFY(FilesExist(dir.path() + "/snph????.clp"));
    QVERIFY(!FilesExist(dir.path() + "/*.txt"));
    // A pattern in a folder that does not exist simply reports no match.
    QVERIFY(!FilesExist(dir.path() + "/missing-folder/*.clp"));
}

void TestShellUtils::atomicWriteReportsFailure()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/list.clp";
    QString error;
    QVERIFY(WriteFileAtomically(path, "first", &error));
    QVERIFY(WriteFileAtomically(path, "second", &error));
    QCOMPARE(readAll(path), QByteArray("second"));
    // Hidden files are listed too, so a dot-named temporary left from either write would push the
    // count above one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left behind
    // A new file is the user's alone; a file the user opened to others stays so.
    const auto mode = [](const QString &file) {
        struct stat st = {};
        ::stat(QFile::encodeName(file).constData(), &st);
        return st.st_mode & 07777;
    };
    // A file created by the first write gets 0600 whatever the umask.
    QCOMPARE(mode(path), 0600u);
    // After the owner widens the mode, a rewrite keeps 0644 instead of resetting it to 0600.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    QVERIFY(WriteFileAtomically(path, "third", &error));
    QCOMPARE(mode(path), 0644u);

    // A link is followed: the file it points at is replaced, the link stays.
    QVERIFY(QFile::link(path, dir.path() + "/link.clp"));
    // Writing through the link must replace the target's content and keep its mode, while the link
    // itself survives as a link.
    QVERIFY(WriteFileAtomically(dir.path() + "/link.clp", "fourth", &error));
    QVERIFY(QFileInfo(dir.path() + "/link.clp").isSymLink());
    QCOMPARE(readAll(path), QByteArray("fourth"));
    QCOMPARE(mode(path), 0644u);

    // A missing folder makes the write fail; the error text names the file so the user can see
    // which save failed.
    QVERIFY(!WriteFileAtomically(dir.path() + "/no/such/folder/x.clp", "x", &error));
    QVERIFY(error.contains("x.clp"));
}

void TestShellUtils::privateFiles()
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    // lstat reports a link's own mode, so a link cannot hide a change made to its target.
    const auto mode = [](const QString &path) {
        struct stat st = {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    // Missing: made empty and private, whatever the umask.
    const mode_t oldUmask = ::umask(0);
    const bool made = MakePrivateFile(d + "QtProject.conf");
    ::umask(oldUmask);
    QVERIFY(made);
    QCOMPARE(mode(d + "QtProject.conf"), 0600u);
    QCOMPARE(readAll(d + "QtProject.conf"), QByteArray());
    // The toolkit's settings, rewritten through a temporary file, stay private.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    {
        // The block ends the QSettings object, which writes the file before its mode and content
        // are checked.
        QSettings toolkit(QSettings::UserScope, "QtProject");
        toolkit.setValue("FileDialog/history", QStringList{"/home/someone/secret folder"});
    }
    QCOMPARE(mode(d + "QtProject.conf"), 0600u);
    QVERIFY(readAll(d + "QtProject.conf").contains("secret folder"));
    // An existing readable file: narrowed, its content kept.
    writeFile(d + "open.conf", "kept");
    QVERIFY(::chmod(QFile::encodeName(d + "open.conf").constData(), 0644) == 0);
    // An existing 0644 file is narrowed to 0600 in place, with its bytes kept.
    QVERIFY(MakePrivateFile(d + "open.conf"));
    QCOMPARE(mode(d + "open.conf"), 0600u);
    QCOMPARE(readAll(d + "open.conf"), QByteArray("kept"));
    // A link is neither followed nor changed.
    writeFile(d + "elsewhere", "other");
    QVERIFY(::chmod(QFile::encodeName(d + "elsewhere").constData(), 0644) == 0);
    QVERIFY(QFile::link(d + "elsewhere", d + "link.conf"));
    // MakePrivateFile reports failure on a link, and the target's 0644 shows it was not followed.
    QVERIFY(!MakePrivateFile(d + "link.conf"));
    QCOMPARE(mode(d + "elsewhere"), 0644u);
}

void TestShellUtils::privateFolders()
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    const auto mode = [](const QString &path) {
        struct stat st = {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    // The parent is made 0755 first so the test can show that folders already present keep their
    // mode.
    QVERIFY(QDir().mkdir(d + "open"));
    QVERIFY(::chmod(QFile::encodeName(d + "open").constData(), 0755) == 0);
    const mode_t oldUmask = ::umask(0);
    // Both spellings, with and without the trailing slash, must succeed, and the second call finds
    // the folders already there. The zero umask again isolates the function's own 0700 from the
    // process mask.
    const bool made = MakePrivateFolder(d + "open/a/b/");
    const bool again = MakePrivateFolder(d + "open/a/b");
    ::umask(oldUmask);
    QVERIFY(made);
    QVERIFY(again);
    QCOMPARE(mode(d + "open"), 0755u);  // there before: as its owner set it
    QCOMPARE(mode(d + "open/a"), 0700u);
    QCOMPARE(mode(d + "open/a/b"), 0700u);
    writeFile(d + "file", "x");
    // A regular file in the way fails, as does a path that would need a folder under that file.
    QVERIFY(!MakePrivateFolder(d + "file"));
    QVERIFY(!MakePrivateFolder(d + "file/below"));
}

// Two name rules are checked side by side. A write temporary needs a leading dot, ".snaphold-tmp-"
// and exactly six letters or digits at the end; the one allowed extra is the archive form with a
// further dot-suffix. An older leftover is a .clp name in any case, or the settings name in its
// exact case, followed by six letters in mixed case. Five, seven, digits, a plain word in any
// capitalisation, or text after the letters all fail.
void TestShellUtils::saveLeftoverNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    QTest::addColumn<bool>("olderLeftover");
    QTest::newRow("temporary of a list") << ".work.clp.snaphold-tmp-aB3De1" << true << false;
    QTest::newRow("temporary of the settings") << ".Snaphold.Ini.snaphold-tmp-QWERTY" << true << false;
    QTest::newRow("temporary without its dot") << "work.clp.snaphold-tmp-aB3De1" << false << false;
    QTest::newRow("temporary, five letters") << ".work.clp.snaphold-tmp-aB3De" << false << false;
    QTest::newRow("temporary, more after") << ".work.clp.snaphold-tmp-aB3De1.txt" << false << false;
    QTest::newRow("temporary of an archive, libzip's own") << ".2026-12-13 auto.zip.snaphold-tmp-oKdFzG.3ea4vr" << true
                                                           << false;
    QTest::newRow("older: list") << "work.clp.aBcDeF" << false << true;
    QTest::newRow("older: list, any case") << "Work.CLP.QwErTy" << false << true;
    QTest::newRow("older: settings") << "Snaphold.Ini.xYzAbC" << false << true;
    QTest::newRow("settings, another case") << "snaphold.ini.xYzAbC" << false << false;
    QTest::newRow("a word: backup") << "work.clp.backup" << false << false;
    QTest::newRow("a word: BACKUP") << "work.clp.BACKUP" << false << false;
    QTest::newRow("a word: Backup") << "work.clp.Backup" << false << false;
    QTest::newRow("five letters") << "work.clp.aBcDe" << false << false;
    QTest::newRow("seven letters") << "work.clp.aBcDeFg" << false << false;
    QTest::newRow("digits") << "work.clp.aB3De1" << false << false;
    QTest::newRow("another kind of file") << "notes.txt.aBcDeF" << false << false;
    QTest::newRow("the list itself") << "work.clp" << false << false;
    QTest::newRow("nothing before the list extension") << ".clp.aBcDeF" << false << true;
    QTest::newRow("more after the letters") << "work.clp.aBcDeF.txt" << false << false;
}

// "Snaphold.Ini" is passed as the one extra base name, which must then match case for case.
void TestShellUtils::saveLeftoverNames()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QFETCH(bool, olderLeftover);
    QCOMPARE(IsTemporaryWriteName(name), temporary);
    QCOMPARE(IsSaveLeftoverName(name, "Snaphold.Ini"), olderLeftover);
}

void TestShellUtils::leftoversOfKilledSavesAreRemoved()
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    const QDateTime started = QDateTime::currentDateTime();
    // Each file's modification time is set relative to the cutoff, so a negative age means written
    // after the cutoff.
    auto make = [&](const QString &name, int ageSeconds) {
        writeFile(d + name, "partial");
        QFile f(d + name);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(started.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    make("work.clp", 3600);
    make(".work.clp.snaphold-tmp-aBc3eF", 3600);     // an old temporary: goes
    make(".Snaphold.Ini.snaphold-tmp-QwErTy", 60);   // goes
    // Modified after the cutoff, so it counts as a save still running and must stay.
    make(".work.clp.snaphold-tmp-XyZaBc", -5);       // a save running now: stays
    // Files the user named: stay in a folder the user shares with the program.
    make("Work.clp.MyCopy", 3600);
    make("notes.clp.iPhone", 3600);
    make("Snaphold.Ini.OldOne", 3600);
    make("work.clp.backup", 3600);
    QDir().mkpath(d + ".dir.clp.snaphold-tmp-aBcDeF");  // not a file: stays
    QVERIFY(QFile::link(d + "work.clp", d + ".link.clp.snaphold-tmp-aBcDeF"));  // not a regular file: stays

    // Without a settings name only the two old write temporaries go. Names the user gave stay, as
    // do the folder and the link that merely look like temporaries.
    QCOMPARE(RemoveSaveLeftovers(dir.path(), started), 2);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{".dir.clp.snaphold-tmp-aBcDeF", ".link.clp.snaphold-tmp-aBcDeF",
                                ".work.clp.snaphold-tmp-XyZaBc", "Snaphold.Ini.OldOne", "Work.clp.MyCopy",
                                "notes.clp.iPhone", "work.clp", "work.clp.backup"}));

    // Where the program alone writes, earlier versions' leftovers go too
    // (mixed-case letters only: words stay).
    QCOMPARE(RemoveSaveLeftovers(dir.path(), started, "Snaphold.Ini"), 3);
    // This listing omits QDir::Hidden, so only visible files are checked. The three removed are
    // the mixed-case six-letter copies MyCopy, iPhone and OldOne, and the lower-case word "backup"
    // stays.
    left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, (QStringList{"work.clp", "work.clp.backup"}));
    // A missing folder removes nothing and reports zero rather than failing.
    QCOMPARE(RemoveSaveLeftovers(dir.path() + "/missing", started), 0);
}

void TestShellUtils::settingsRefuseSpecialFiles()
{
    // The reader under the settings, the language files and the lists:
    // special files and huge files are refused before anything is read.
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/Snaphold.Ini";
    // Reading a FIFO blocks until a writer appears, so the refusal has to happen before the file
    // is opened.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.path() + "/big.ini";
    writeFile(big, {});
    // resize gives a file one byte over the limit without writing its content.
    QVERIFY(QFile::resize(big, MaxSettingsFileBytes + 1));
    const QList<std::pair<QString, QString>> cases = {
        {fifo, "It is not a regular file."},
        {"/dev/zero", "It is not a regular file."},
        {dir.path(), "It is a folder."},
        {big, "It is larger than 16 MB"},
    };
    // ReadWholeFile must throw, and its message must carry both the reason and the path.
    // CheckRegularFile must refuse the same paths.
    for (const auto &[path, reason] : cases) {
        try {
            ReadWholeFile(path, MaxSettingsFileBytes);
            QFAIL(qPrintable(path + " was read"));
        } catch (const SnapholdError &e) {
            QVERIFY2(e.message().contains(reason) && e.message().contains(path), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(SnapholdError, CheckRegularFile(path, MaxSettingsFileBytes));
    }
    writeFile(big, QByteArray(100, 'x'));
    // The same file trimmed to 100 bytes passes both the check and the read, which shows the
    // refusals above came from size, not name.
    CheckRegularFile(big, MaxSettingsFileBytes);
    QCOMPARE(ReadWholeFile(big, MaxSettingsFileBytes), QByteArray(100, 'x'));
    QVERIFY(QFile::link(big, dir.path() + "/link.ini"));  // a link to a regular file is read
    // A 100-byte file with a limit of 100 is read while a limit of 99 throws, so the limit itself
    // is allowed.
    QCOMPARE(ReadWholeFile(dir.path() + "/link.ini", 100).size(), 100);
    QVERIFY_THROWS_EXCEPTION(SnapholdError, ReadWholeFile(big, 99));
}

// The test class is declared in this .cpp file, so the file includes its own moc output after the
// main macro.
SNAPHOLD_TEST_GUILESS_MAIN(TestShellUtils)
#include "tst_shellutils.moc"
