/*
 * Runs the settings object's Initialize and SaveOptions against a temporary home and a temporary
 * program folder. The checks cover defaults, the upgrade of older files, the command-line
 * settings-file option, folder permissions, the choice of clip folder, and older settings moved
 * in. Initialize takes the program folder and the first command-line argument, and nothing is
 * written until SaveOptions. Saved files are compared byte for byte with fixture files once their
 * path placeholders are filled in. Toolbar masks and font styles are checked as round trips.
 */
#include "TestFiles.h"
#include "TestHome.h"
#include "TestMain.h"
#include "core/i18n/Localizer.h"
#include "core/settings/Config.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

// Reads a settings fixture from the settings subfolder of the fixture root fixed at build time.
QByteArray fixture(const QString &name)
{
    return readAll(QStringLiteral(SNAPHOLD_FIXTURES "/settings/") + name);
}

} // namespace

class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    void firstStartWritesEveryDefault();
    void oldFileUpgradesAndKeepsWhatItHad();
    void iniArgumentAndClipListArgument();
    void newFoldersArePrivate();
    void clipFolderPrecedence_data();
    void clipFolderPrecedence();
    void legacySettingsMoveIn();
    void toolBarMask_data();
    void toolBarMask();
    void fontStyleRoundTrip();
};

void TestConfig::firstStartWritesEveryDefault()
{
    TestHome home;
    QTemporaryDir appFolder;
    Config config;
    QCOMPARE(AppLocalizer != nullptr, true);
    // Initialize also points the global localizer at the English language file under the program
    // folder, as checked below.
    config.Initialize(appFolder.path(), QString());

    QCOMPARE(config.UserDataPath, home.dataFolder());
    QVERIFY(QFileInfo(home.dataFolder()).isDir());
    QVERIFY(!QFileInfo::exists(config.UserIniFile));  // nothing written before the first save
    QCOMPARE(config.UserIniFile, home.dataFolder() + "Snaphold.Ini");
    // With no argument and no settings file, the data folder serves as both the clip folder and
    // the last-used folder, and backups go to its Backup subfolder.
    QCOMPARE(config.ClipFolderLocation, config.UserDataPath);
    QCOMPARE(config.BackupFolderLocation, config.UserDataPath + "Backup/");
    QCOMPARE(config.LastUsedFolder, config.ClipFolderLocation);
    QCOMPARE(config.cRestoreHotKey, QChar('R'));
    QVERIFY(config.PowerPasteDown);
    QCOMPARE(AppLocalizer->LanguageFile, appFolder.path() + "/Languages/English.lng");
    // The default mask decodes to 8 visible buttons: 1006 sets bits 1 to 3 and 5 to 9.
    const auto buttons = DecodeToolBarMask(config.VisibleToolBarButtons);
    QCOMPARE(std::count(buttons.begin(), buttons.end(), true), 8);

    QVERIFY(config.SaveOptions());
    QByteArray expected = fixture("defaults.ini");
    // The fixture holds @DATA@ where the data path goes, so one file fits any temporary home.
    expected.replace("@DATA@", config.UserDataPath.toUtf8());
    QCOMPARE(readAll(config.UserIniFile), expected);
}

void TestConfig::oldFileUpgradesAndKeepsWhatItHad()
{
    TestHome home;
    QTemporaryDir appFolder;
    const QString clips = home.path() + "/Clips";
    QDir().mkpath(clips);
    const QString ini = home.path() + "/custom/settings.ini";
    // The old file starts with a byte-order mark and holds @CLIPS@ where the clip folder path
    // goes.
    QByteArray old = fixture("old-bom.ini");
    old.replace("@CLIPS@", clips.toUtf8());
    writeFile(ini, old);

    Config config;
    // "/INI=" followed by a path, given as the whole first argument, selects that settings file
    // instead of the one in the data folder.
    config.Initialize(appFolder.path(), "/INI=" + ini);
    QCOMPARE(config.UserIniFile, ini);
    QVERIFY(QFileInfo(home.dataFolder()).isDir());  // still created
    QVERIFY(config.AutoSaveOnClose);                 // from the older "AutoSave" key
    QCOMPARE(config.ClipRows, 32);
    // 70000 minus 65536 leaves 4464, so an out-of-range value wraps and is not clamped.
    QCOMPARE(config.ClipTitleLength, quint16(4464)); // 70000: the low 16 bits
    QCOMPARE(config.PowerPaste, quint16(0));
    QCOMPARE(config.cRestoreHotKey, QChar('R'));     // empty value: the default
    QCOMPARE(config.cSeriesPasteHotKey, QChar('Q'));
    QCOMPARE(config.Font.Color, 0xFF0000);
    QCOMPARE(config.Font.Style, ConfigFont::fsBold | ConfigFont::fsItalic);
    QCOMPARE(config.LastUsedClipFile, QString("start.clp"));  // "OpenLast" is off
    // The stored clip folder gets a trailing slash.
    QCOMPARE(config.ClipFolderLocation, clips + "/");
    QVERIFY(!config.ShowToolbar);
    // Addresses a file names are used; those it does not name keep their defaults.
    QCOMPARE(config.HomePageUrl, QString("https://mirror.example/"));
    QCOMPARE(config.UpdateServer, QString("https://updates.example"));
    QCOMPARE(config.SupportEmail, QString("support@tarnwell.com"));

    // Saving writes the upgraded layout over the same custom file, which must then match
    // old-bom.saved.ini.
    QVERIFY(config.SaveOptions());
    const QByteArray saved = readAll(ini);
    QByteArray expected = fixture("old-bom.saved.ini");
    expected.replace("@CLIPS@", clips.toUtf8());
    QCOMPARE(saved, expected);
}

void TestConfig::iniArgumentAndClipListArgument()
{
    TestHome home;
    QTemporaryDir appFolder;
    writeFile(home.dataFolder() + "Snaphold.Ini", "[Options]\nRows=40\n");
    // A clip list as the first argument: the usual settings file.
    Config config;
    // A first argument that is not the /INI= option leaves the default settings file in use, so
    // its Rows=40 arrives as ClipRows.
    config.Initialize(appFolder.path(), home.path() + "/list.clp");
    QCOMPARE(config.UserIniFile, home.dataFolder() + "Snaphold.Ini");
    QCOMPARE(config.ClipRows, 40);
    // "/INI=" counts only at the start, in exactly that case.
    Config other;
    other.Initialize(appFolder.path(), "/ini=" + home.path() + "/x.ini");
    QCOMPARE(other.UserIniFile, home.dataFolder() + "Snaphold.Ini");
}

void TestConfig::newFoldersArePrivate()
{
    // Under umask 000 the data folder and the folders made for it are still
    // the user's alone; a folder that was there keeps its mode.
    TestHome home;
    QTemporaryDir appFolder;
    QVERIFY(QDir().mkpath(home.documents()));
    QVERIFY(QFile::setPermissions(home.documents(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                        | QFileDevice::ExeOther));
    // The umask is 0 only while Initialize runs, so folders it creates would be open to everyone
    // unless their modes are set explicitly; the old mask is restored straight afterwards.
    const mode_t oldUmask = ::umask(0);
    Config config;
    config.Initialize(appFolder.path(), QString());
    ::umask(oldUmask);
    // Reads a path's permission bits and masks off the file type, so only the 07777 bits are
    // compared.
    const auto mode = [](const QString &path) {
        struct stat st = {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    // 0705 is full rights for the owner plus read and search for others, as set above; Initialize
    // must leave it unchanged.
    QCOMPARE(mode(home.documents()), 0705u);
    // The folder created under documents and the data folder both get 0700.
    QCOMPARE(mode(home.documents() + "Tarnwell"), 0700u);
    QCOMPARE(mode(home.dataFolder()), 0700u);
}

void TestConfig::clipFolderPrecedence_data()
{
    // Each row says whether clip lists exist beside the program and in the configured clip folder,
    // and whether the program folder is chosen; it wins only when it alone has lists.
    QTest::addColumn<bool>("listBesideProgram");
    QTest::addColumn<bool>("listInClipFolder");
    QTest::addColumn<bool>("programFolderWins");
    QTest::newRow("lists only beside the program") << true << false << true;
    QTest::newRow("lists in both") << true << true << false;
    QTest::newRow("lists only in the clip folder") << false << true << false;
    QTest::newRow("no lists anywhere") << false << false << false;
}

void TestConfig::clipFolderPrecedence()
{
    QFETCH(bool, listBesideProgram);
    QFETCH(bool, listInClipFolder);
    QFETCH(bool, programFolderWins);
    TestHome home;
    QTemporaryDir appFolder;
    const QString clips = home.path() + "/Clips";  // no trailing separator on purpose
    // The configured folder has no trailing slash, so the expectations below show Initialize
    // adding one.
    writeFile(home.dataFolder() + "Snaphold.Ini", "[Options]\nClipFolderLocation=" + clips.toUtf8() + "\n");
    if (listBesideProgram)
        writeFile(appFolder.path() + "/Work.CLP", "x");
    if (listInClipFolder)
        writeFile(clips + "/mine.clp", "x");

    Config config;
    config.Initialize(appFolder.path(), QString());
    QCOMPARE(config.ClipFolderLocation, programFolderWins ? appFolder.path() + "/" : clips + "/");
    // Backups stay under the configured clip folder, whichever folder wins.
    QCOMPARE(config.BackupFolderLocation, clips + "/Backup/");
    QCOMPARE(config.LastUsedFolder, config.ClipFolderLocation);
}

void TestConfig::legacySettingsMoveIn()
{
    {
        // A whole data folder under the config folder moves to the documents.
        TestHome home;
        QTemporaryDir appFolder;
        // The old folder under .config holds both a settings file and a clip list; both end up in
        // the data folder, and the old folder is removed.
        writeFile(home.path() + "/.config/Tarnwell/Snaphold/Snaphold.Ini", "[Options]\nRows=77\n");
        writeFile(home.path() + "/.config/Tarnwell/Snaphold/Work.clp", "clip");
        Config config;
        config.Initialize(appFolder.path(), QString());
        QCOMPARE(config.ClipRows, 77);
        QVERIFY(QFileInfo::exists(home.dataFolder() + "Work.clp"));
        QVERIFY(!QFileInfo::exists(home.path() + "/.config/Tarnwell/Snaphold"));
    }
    {
        // An old settings file under the data folder's parent.
        TestHome home;
        QTemporaryDir appFolder;
        writeFile(home.path() + "/.local/share/Tarnwell/Snaphold.Ini", "[Options]\nRows=66\n");
        // The data folder exists before Initialize runs, and the settings file in its parent is
        // still read.
        QDir().mkpath(home.dataFolder());
        Config config;
        config.Initialize(appFolder.path(), QString());
        QCOMPARE(config.ClipRows, 66);
    }
    {
        // The oldest name, beside the program; it does not replace a newer file.
        TestHome home;
        QTemporaryDir appFolder;
        // A settings file with the oldest name, beside the program, is read and then removed.
        writeFile(appFolder.path() + "/SnapHldr.Ini", "[Options]\nRows=55\n");
        Config config;
        config.Initialize(appFolder.path(), QString());
        QCOMPARE(config.ClipRows, 55);
        QVERIFY(!QFileInfo::exists(appFolder.path() + "/SnapHldr.Ini"));

        // A second file of that kind, written after the first has moved in, is not read because a
        // settings file now exists, so Rows stays 55.
        writeFile(appFolder.path() + "/SnapHldr.Ini", "[Options]\nRows=11\n");
        Config again;
        again.Initialize(appFolder.path(), QString());
        QCOMPARE(again.ClipRows, 55);
    }
}

void TestConfig::toolBarMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("visible");  // buttons 1..10
    // Bit n of the mask shows button n, and bit 0 is not used. 1006 is binary 1111101110, with
    // bits 1 to 3 and 5 to 9 set, hence 1110111110; 2046 sets bits 1 to 10, and 1 sets only bit 0.
    QTest::newRow("default 1006") << 1006 << "1110111110";
    QTest::newRow("2 shows only the first") << 2 << "1000000000";
    QTest::newRow("2046 shows all") << 2046 << "1111111111";
    QTest::newRow("0 shows none") << 0 << "0000000000";
    QTest::newRow("1 shows none") << 1 << "0000000000";
    QTest::newRow("2048 decodes from the top") << 2048 << "1111111111";
}

void TestConfig::toolBarMask()
{
    QFETCH(int, mask);
    QFETCH(QString, visible);
    const auto decoded = DecodeToolBarMask(quint16(mask));
    QString got;
    for (int n = 1; n <= 10; ++n)
        got += decoded[size_t(n)] ? '1' : '0';
    QCOMPARE(got, visible);
}

void TestConfig::fontStyleRoundTrip()
{
    TestHome home;
    QTemporaryDir appFolder;
    {
        // The inner scope destroys the first settings object before the second one reads the saved
        // file; a bold italic font is expected as FontStyle=3.
        Config config;
        config.Initialize(appFolder.path(), QString());
        QFont font("DejaVu Sans", 11);
        font.setBold(true);
        font.setItalic(true);
        config.Font.assign(font);
        QVERIFY(config.SaveOptions());
    }
    QVERIFY(readAll(home.dataFolder() + "Snaphold.Ini").contains("FontStyle=3\n"));
    Config config;
    config.Initialize(appFolder.path(), QString());
    const QFont font = config.Font.toQFont();
    QVERIFY(font.bold());
    QVERIFY(font.italic());
    QVERIFY(!font.underline());
    QCOMPARE(font.pointSize(), 11);
}

SNAPHOLD_TEST_MAIN(TestConfig)
#include "tst_config.moc"
