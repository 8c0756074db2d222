/*
 * Tests the INI reader and writer: integer parsing in decimal and hex, reading a value as a bool,
 * an integer or a string, and case-insensitive section and key names. It also checks that edits
 * leave untouched lines byte for byte across encodings. Most tests load bytes from memory with
 * loadFromBytes and compare toBytes, while the round-trip and error tests use a real path in a
 * QTemporaryDir, so load and save go to disk. Expected results spell out the exact bytes, line
 * ends included.
 */
#include "TestMain.h"
#include "core/settings/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void parseInteger_data();
    void parseInteger();
    void readForms_data();
    void readForms();
    void namesIgnoreCase();
    void lookUpsFollowTheFileAsItChanges();
    void unchangedLinesSurviveByteForByte_data();
    void unchangedLinesSurviveByteForByte();
    void newKeysGoToTheirSection();
    void newFileHoldsSectionsInWriteOrder();
    void unreadableFileThrowsAndIsKept();
};

void TestIniFile::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "25" << true << 25;
    QTest::newRow("negative") << "-16777208" << true << -16777208;
    QTest::newRow("plus sign") << "+5" << true << 5;
    QTest::newRow("leading zeros") << "0255" << true << 255;
    // Both $ and 0x mark hex: 0x3EE = 3*256 + 14*16 + 14 = 1006.
    QTest::newRow("dollar hex") << "$3EE" << true << 1006;
    QTest::newRow("0x hex") << "0x3ee" << true << 1006;
    // Hex is taken as a 32-bit pattern and read as an int, so all ones gives -1 instead of
    // overflowing.
    QTest::newRow("hex all bits") << "$FFFFFFFF" << true << -1;
    // A sign may come before the hex prefix, so -$10 gives -16.
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("blanks around") << "  7 " << true << 7;
    // Both ends of the int range are accepted. One past the top is rejected in the overflow row.
    QTest::newRow("int max") << "2147483647" << true << 2147483647;
    QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("overflow") << "2147483648" << false << 0;
    // Nine hex digits need more than 32 bits, so this fails even though $FFFFFFFF passes.
    QTest::newRow("hex overflow") << "$100000000" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("dollar only") << "$" << false << 0;
    QTest::newRow("word") << "yes" << false << 0;
    QTest::newRow("trailing junk") << "12abc" << false << 0;
    // Without $ or 0x only decimal digits are read, so FF is rejected.
    QTest::newRow("hex digits without prefix") << "FF" << false << 0;
    // Digits outside ASCII are rejected even though Unicode counts them as numeric.
    QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
}

void TestIniFile::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = IniFile::parseInteger(text);
    // The value column is compared only for rows marked valid.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

void TestIniFile::readForms_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("asBool");   // default true
    QTest::addColumn<int>("asInteger"); // default 42
    QTest::newRow("one") << "1" << true << 1;
    QTest::newRow("zero") << "0" << false << 0;
    // readBool treats any readable non-zero number as true, here -3.
    QTest::newRow("any other number is true") << "-3" << true << -3;
    QTest::newRow("hex true") << "$1" << true << 1;
    // A value that does not parse as an integer gives each reader its default, so readBool returns
    // true even for the text "true". readString still returns the raw text.
    QTest::newRow("unreadable gives default") << "true" << true << 42;
    QTest::newRow("empty gives default") << "" << true << 42;
    // The value is too large for an int, so both number readers fall back to their defaults.
    QTest::newRow("overflow gives default") << "99999999999" << true << 42;
}

void TestIniFile::readForms()
{
    QFETCH(QString, value);
    QFETCH(bool, asBool);
    QFETCH(int, asInteger);
    IniFile ini;
    ini.loadFromBytes("[Options]\nKey=" + value.toUtf8() + "\n");
    QCOMPARE(ini.readBool("Options", "Key", true), asBool);
    QCOMPARE(ini.readInteger("Options", "Key", 42), asInteger);
    // readString returns the stored text unchanged whatever its form, and a missing key gives the
    // default.
    QCOMPARE(ini.readString("Options", "Key", "default"), value);
    QCOMPARE(ini.readString("Options", "Missing", "default"), QString("default"));
}

void TestIniFile::namesIgnoreCase()
{
    IniFile ini;
    ini.loadFromBytes("[OPTIONS]\r\nfontname = Liberation Sans\r\n");
    QCOMPARE(ini.readString("Options", "FontName", "x"), QString("Liberation Sans"));
    // Section and key are matched ignoring case. The value is replaced on its own line, and the
    // blanks around = in that line are not kept.
    ini.writeString("options", "FONTNAME", "DejaVu Sans");
    // The key keeps the spelling the file had; the line ending too.
    QCOMPARE(ini.toBytes(), QByteArray("[OPTIONS]\r\nfontname=DejaVu Sans\r\n"));
}

void TestIniFile::lookUpsFollowTheFileAsItChanges()
{
    // The first of a key's lines counts, in any case and in a section given
    // twice; a key before any section header is in none.
    IniFile ini;
    ini.loadFromBytes("Stray=0\n[A]\nKey=1\nkey=2\n[B]\nKey=3\n[a]\nOther=4\nKey=5\n");
    // a and A are the same section. The first Key line, with value 1, wins over key=2 and over
    // Key=5 in the repeated section.
    QCOMPARE(ini.readString("a", "KEY", "-"), QString("1"));
    // A key that appears only in the second [a] block is still found under A.
    QCOMPARE(ini.readString("A", "other", "-"), QString("4"));
    QCOMPARE(ini.readString("B", "Key", "-"), QString("3"));
    // Stray comes before any header, so not even an empty section name reaches it.
    QCOMPARE(ini.readString("", "Stray", "-"), QString("-"));
    // Lines that come and go move the others: look-ups still find them.
    ini.writeString("A", "New", "6");
    // C is a new section, added after the existing ones.
    ini.writeString("C", "Key", "7");
    QCOMPARE(ini.readString("A", "New", "-"), QString("6"));
    QCOMPARE(ini.readString("B", "Key", "-"), QString("3"));
    QCOMPARE(ini.readString("C", "key", "-"), QString("7"));
    // Removing the first Key line of A uncovers the next one, key=2.
    ini.removeKey("A", "Key");
    QCOMPARE(ini.readString("A", "Key", "-"), QString("2"));
    QCOMPARE(ini.readString("A", "Other", "-"), QString("4"));
    // Loading new bytes replaces everything held before, so section A is gone.
    ini.loadFromBytes("[B]\nKey=8\n");
    QCOMPARE(ini.readString("A", "Key", "-"), QString("-"));
    QCOMPARE(ini.readString("B", "Key", "-"), QString("8"));
}

void TestIniFile::unchangedLinesSurviveByteForByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Unknown keys, comments, odd spacing, bytes that are not valid UTF-8, a
    // missing final line end: all stay; only Rows changes.
    const QByteArray body = "; written by hand\r\n[Options]\r\nUnknown = keep me\r\nRows=25\r\n"
                            "Latin1=caf\xE9\r\nAutoSave=1\r\n\r\n[Defaults]\r\nTop=10";
    // changed differs from body only in the Rows value, so any other byte that moves makes the row
    // fail.
    QByteArray changed = body;
    changed.replace("Rows=25", "Rows=30");
    QTest::newRow("system encoding") << body << changed;
    // The same body after a byte-order mark must come back with the mark and every other byte as
    // it was.
    const QByteArray bom("\xEF\xBB\xBF");
    QTest::newRow("utf-8 with bom") << bom + body << bom + changed;

    // The UTF-16 rows start with the two mark bytes the row name refers to, followed by each QChar
    // of the text as two raw bytes.
    QByteArray utf16Before("\xFF\xFE"), utf16After("\xFF\xFE");
    // Non-Latin characters show whether the file is written back in UTF-16 rather than in the
    // system encoding.
    const QString text = "[Options]\r\nName=\u00e9t\u00e9 \u4e2d\r\nRows=25\r\n[Defaults]\r\nTop=10\r\n";
    QString textAfter = text;
    textAfter.replace("Rows=25", "Rows=30");
    utf16Before.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    utf16After.append(reinterpret_cast<const char *>(textAfter.utf16()), textAfter.size() * 2);
    QTest::newRow("utf-16le with bom") << utf16Before << utf16After;
}

void TestIniFile::unchangedLinesSurviveByteForByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("Snaphold.Ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();

    // With a path, load reads that file and save writes it.
    IniFile ini(path);
    ini.load();
    // 30 replaces 25 on its own line, and the CR LF line ends around it stay.
    ini.writeInteger("Options", "Rows", 30);
    ini.writeInteger("Defaults", "Top", 10);  // same value: the line is left alone
    QString error;
    // save reports failure through its return value and fills in the error text, which is printed
    // if the check fails.
    QVERIFY2(ini.save(&error), qPrintable(error));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), after);
}

void TestIniFile::newKeysGoToTheirSection()
{
    IniFile ini;
    // A blank line separates the sections, and the file ends without a line end.
    ini.loadFromBytes("[Options]\nA=1\n\n[Defaults]\nB=2");
    ini.writeString("Options", "C", "3");
    ini.writeString("Defaults", "D", "4");
    ini.writeString("Other", "E", "5");
    // New keys go after the last key of their section and before the blank line. The unterminated
    // last line gains a line end, and a new section is added after a blank line.
    QCOMPARE(ini.toBytes(), QByteArray("[Options]\nA=1\nC=3\n\n[Defaults]\nB=2\nD=4\n\n[Other]\nE=5\n"));
}

void TestIniFile::newFileHoldsSectionsInWriteOrder()
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath("new.ini"));
    // A path that does not exist yet loads as an empty file in the system encoding rather than
    // failing.
    ini.load();
    QCOMPARE(ini.encoding(), IniFile::Encoding::System);
    ini.writeBool("Options", "ShowToolbar", true);
    ini.writeInteger("Defaults", "Height", 297);
    // Options already exists, so Tray joins it instead of starting a second Options section after
    // Defaults.
    ini.writeBool("Options", "Tray", false);
    // Bools are written as 1 and 0.
    QCOMPARE(ini.toBytes(), QByteArray("[Options]\nShowToolbar=1\nTray=0\n\n[Defaults]\nHeight=297\n"));
}

void TestIniFile::unreadableFileThrowsAndIsKept()
{
    // A folder where the file should be cannot be read (not even by root).
    QTemporaryDir dir;
    const QString path = dir.filePath("Snaphold.Ini");
    QVERIFY(QDir().mkdir(path));
    IniFile ini(path);
    // load throws on a path it cannot read rather than leaving an empty file.
    QVERIFY_THROWS_EXCEPTION(std::exception, ini.load());
    QString error;
    // save fails as well, explains why, and leaves the folder in place.
    QVERIFY(!ini.save(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path).isDir());
}

SNAPHOLD_TEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
