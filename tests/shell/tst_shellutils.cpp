/*
 * Tests the shell's file and text helpers against real files: stripping an extension, dot-decimal
 * numbers under a comma locale, the private temporary folder and its repeatable names, moving
 * files by wildcard or one at a time (also across file systems), case-blind wildcard matching and
 * atomic writes. Each test makes its own folder with QTemporaryDir, or TestHome for the home
 * folder, so no test sees another's files. Locale changes are undone within the same test so later
 * tests run under the usual settings.
 */
#include "TestFiles.h"
#include "TestHome.h"
#include "shell/Error.h"
#include "shell/FileUtils.h"
#include "shell/TextUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <clocale>
#include <sys/stat.h>
#include <sys/statvfs.h>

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
};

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
    // A name that starts with a dot comes out empty, since nothing comes before that dot.
    QTest::newRow("hidden file") << ".profile" << "";
}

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
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // setlocale returns null when the German locale is not installed; the C library half then goes
    // untested, and the restore below is skipped.
    const char *cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    QCOMPARE(FloatToStrDot(1.5), QString("1.5"));
    QCOMPARE(StrToFloatDot("1.5"), 1.5);
    QCOMPARE(StrToFloatDot("2"), 2.0);
    QCOMPARE(FloatToStrDot(1234567.25), QString("1234567.25"));
    // A comma is rejected with an exception rather than read as 1.5 or cut at the comma to 1.
    QVERIFY_THROWS_EXCEPTION(SnapholdError, StrToFloatDot("1,5"));
    QVERIFY_THROWS_EXCEPTION(SnapholdError, StrToFloatDot("abc"));
    if (cLocale)
        std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(saved);
    // FirstChars returns the whole text when the count is past its end, and empty text for a
    // negative count.
    QCOMPARE(FirstChars("Snaphold", 4), QString("Snap"));
    QCOMPARE(FirstChars("ab", 10), QString("ab"));
    QCOMPARE(FirstChars("ab", -1), QString());
}

void TestShellUtils::tempFolderIsPrivateAndNamesAreStable()
{
    TestHome home;
    const QString folder = GetTempFolder();
    QVERIFY(folder.endsWith('/'));
    // The state folder, not the shared /tmp nor the cache that cleaning tools empty.
    QCOMPARE(folder, home.path() + "/.local/state/snaphold/");
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // Only the owner may read, write or enter the folder.
    QCOMPARE(st.st_mode & 0777, 0700u);

    const QString name = TempFileName("_TC", 1);
    // The same prefix and number give the same name on every call, and the file is not created;
    // changing either the number or the prefix changes the name.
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
    // With nothing matched, the move still succeeds and creates the target folder along with its
    // missing parent "new".
    QVERIFY(MoveFiles(dir.path() + "/*.clp", target));  // nothing matched
    QVERIFY(QFileInfo(target).isDir());

    writeFile(dir.path() + "/a.clp", "a");
    writeFile(dir.path() + "/B.CLP", "b");
    writeFile(dir.path() + "/keep.txt", "k");
    // The older a.clp in the target must be replaced; B.CLP must match *.clp despite its case;
    // keep.txt must stay where it is.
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
    QVERIFY(MoveFileReplacing(dir.path() + "/from", dir.path() + "/to"));
    QCOMPARE(readAll(dir.path() + "/to"), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(dir.path() + "/from"));
    // A missing source makes the move return false rather than throw.
    QVERIFY(!MoveFileReplacing(dir.path() + "/missing", dir.path() + "/x"));
    // Folders move with their content.
    writeFile(dir.path() + "/folder/inner/x.clp", "x");
    QVERIFY(MoveFileReplacing(dir.path() + "/folder", dir.path() + "/moved"));
    QCOMPARE(readAll(dir.path() + "/moved/inner/x.clp"), QByteArray("x"));
}

void TestShellUtils::moveAcrossFileSystems()
{
    QTemporaryDir here;
    // The test runs only when st_dev shows the two folders on different file systems, where a
    // plain rename fails and the data must be copied over.
    QTemporaryDir there(QStringLiteral("/dev/shm/snaphold-test-XXXXXX"));
    struct stat a = {}, b = {};
    if (!there.isValid() || ::stat(QFile::encodeName(here.path()).constData(), &a) != 0
        || ::stat(QFile::encodeName(there.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        QSKIP("no second file system to move to");
    writeFile(here.path() + "/file", "data");
    writeFile(there.path() + "/file", "old");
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
    QVERIFY(!FilesExist(dir.path() + "/*.clp"));
    writeFile(dir.path() + "/snph0001.Clp", "x");
    QVERIFY(FilesExist(dir.path() + "/*.clp"));
    // Each ? stands for one character: "0001" fills the four after "snph".
    QVERIFY(FilesExist(dir.path() + "/snph????.clp"));
    QVERIFY(!FilesExist(dir.path() + "/*.txt"));
    // A folder that does not exist counts as no match, not as an error.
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
    // Both writes leave only list.clp behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind

    QVERIFY(!WriteFileAtomically(dir.path() + "/no/such/folder/x.clp", "x", &error));
    // The error text must name the file that could not be written.
    QVERIFY(error.contains("x.clp"));
}

QTEST_GUILESS_MAIN(TestShellUtils)
#include "tst_shellutils.moc"
