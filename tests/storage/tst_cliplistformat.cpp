/*
 * Checks the clip list format end to end. EncodeClipList turns a ClipGrid's rows into bytes,
 * DecodeClipList turns bytes into ParsedClip entries, and ApplyParsedClips puts those into rows.
 * Clips live in grid rows from 1 on, with the title in column 0 and the text in column 1. setUp
 * builds such grids, and load mimics opening a file by reading through a QBuffer into a cleared
 * grid. The tests pin exact written bytes, the line-end and metadata rules for reading, and that
 * reading a device in pieces matches reading whole bytes. They also cover the TAB-field and
 * integer helpers.
 */
#include "GridFixture.h"
#include "TestMain.h"
#include "core/shell/Error.h"
#include "document/ClipList.h"
#include "document/GridListFile.h"
#include "storage/ClipListFormat.h"

#include <QBuffer>
#include <QTest>

namespace {

// A grid of clip rows: each entry is {title, text, type, colour}.
struct Clip {
    QString title, text;
    // Type and colour default to 1 and clWindow, which a clip keeps unless a test sets them.
    int type = 1;
    qint32 color = clWindow;
};

// Sizes the grid one row larger than the clip count so row 0 stays free, then fills row i + 1 from
// clip i.
void setUp(ClipGrid &grid, const QList<Clip> &clips)
{
    SetUpClipRows(*grid.gridModel(), int(clips.size()) + 1);
    for (int i = 0; i < clips.size(); ++i) {
        // Type and colour are stored on the row's record, so the record must exist before they are
        // set.
        EnsureClipRecord(*grid.gridModel(), i + 1);
        grid.gridModel()->setClipType(i + 1, quint16(clips[i].type));
        grid.gridModel()->setClipColor(i + 1, clips[i].color);
        grid.setCell(0, i + 1, clips[i].title);
        grid.setCell(1, i + 1, clips[i].text);
    }
}

// Reads bytes into a fresh list of `rows` rows, as opening a list does.
void load(ClipGrid &grid, const QByteArray &bytes, int rows)
{
    // Sizing and clearing first leaves every row beyond the read clips empty.
    SetUpClipRows(*grid.gridModel(), rows);
    ClearClipRows(*grid.gridModel());
    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    // Row 0 holds no clip, so at most rows − 1 clips are read and they are applied from row 1.
    ApplyParsedClips(*grid.gridModel(), 1, DecodeClipList(file, rows - 1));
}

// The 65 bytes expected from the two clips of writesTheWorkedExample, also used as input by the
// reading tests.
const QByteArray workedExample = QByteArray::fromHex(
    "014772656574696e670931092d31363737373231310" "90d0a"
    "6162630d0a" "0c0d0a"
    "010931093235350" "90d0a"
    "6c696e65206f6e650d0a6c696e652074776f0d0a" "0c0d0a");

} // namespace

class TestClipListFormat : public QObject
{
    Q_OBJECT
private slots:
    void writesTheWorkedExample();
    void writesTheSmallestList();
    void blankClipsAreNotWritten();
    void roundTripClosesUpBlankRows();
    void readsTheWorkedExample();
    void lineEndsSurviveSavingAndReading();
    void lineRules_data();
    void lineRules();
    void metadataFields_data();
    void metadataFields();
    void titlesWithQuotesSurviveSaving_data();
    void titlesWithQuotesSurviveSaving();
    void overflowingNumbersFailTheWholeRead();
    void moreClipsThanRows();
    void readingInPiecesMatchesReadingWhole_data();
    void readingInPiecesMatchesReadingWhole();
    void appendStartRow();
    void delimitedFields_data();
    void delimitedFields();
    void integers_data();
    void integers();
};

void TestClipListFormat::writesTheWorkedExample()
{
    ClipGrid grid;
    // A titled clip with default type and colour, then an untitled two-line clip with colour 255.
    setUp(grid, {{"Greeting", "abc"}, {"", "line one\r\nline two", 1, 255}});
    const QByteArray bytes = EncodeClipList(*grid.gridModel());
    QCOMPARE(bytes.size(), 65);
    QCOMPARE(bytes, workedExample);
    // Rows taken out of the grid (for the journal) encode the same, also
    // once the grid has changed after they were taken.
    const std::vector<ClipRowCopy> rows = CopyClipRows(*grid.gridModel());
    grid.setCell(1, 1, "changed");
    grid.gridModel()->setClipColor(2, 0);
    QCOMPARE(EncodeClipList(rows), workedExample);
}

void TestClipListFormat::writesTheSmallestList()
{
    ClipGrid grid;
    // The second clip, with empty title and text, adds nothing to the bytes.
    setUp(grid, {{"", "abc"}, {"", ""}});
    QCOMPARE(EncodeClipList(*grid.gridModel()),
             QByteArray::fromHex("010931092d313637373732313109" "0d0a6162630d0a0c0d0a"));
    ClipGrid empty;
    setUp(empty, {{"", ""}});
    // A grid whose only clip is blank encodes to no bytes at all.
    QCOMPARE(EncodeClipList(*empty.gridModel()), QByteArray());
}

void TestClipListFormat::blankClipsAreNotWritten()
{
    ClipGrid grid;
    // Text of only blanks and a TAB counts as blank, so the clip is dropped together with its
    // title.
    setUp(grid, {{"lost title", "   \t"}, {"", "x"}});
    grid.gridModel()->setRecord(2, nullptr);  // a row without a record: text only
    // Without a record the row writes only its text line and the form-feed separator line, each
    // ending in CR LF; the copied rows give the same bytes.
    QCOMPARE(EncodeClipList(*grid.gridModel()), QByteArray("x\r\n\x0c\r\n"));
    QCOMPARE(EncodeClipList(CopyClipRows(*grid.gridModel())), QByteArray("x\r\n\x0c\r\n"));
}

void TestClipListFormat::roundTripClosesUpBlankRows()
{
    ClipGrid grid;
    // Blank rows 1 and 3 sit between clips, and reading back closes them up so the three clips
    // fill rows 1 to 3.
    setUp(grid, {{"", ""}, {"first", "one", 7, 0x00FF00}, {"", ""}, {"", "two\r\n", 1, clWindow}, {"third", "3"}});
    ClipGrid back;
    // Six rows give five clip slots, and the last two come back empty.
    load(back, EncodeClipList(*grid.gridModel()), 6);
    QCOMPARE(gridColumn(back, 1), (QStringList{"one", "two\r\n", "3", "", ""}));
    QCOMPARE(gridColumn(back, 0), (QStringList{"first", "", "third", "", ""}));
    const ClipGridModel &m = *back.gridModel();
    QCOMPARE(m.record(1)->type, quint16(7));
    QCOMPARE(m.record(1)->color, 0x00FF00);
    QCOMPARE(m.record(1)->title, QString("first"));
    // Row 2 was given clWindow explicitly and gets it back.
    QCOMPARE(m.record(2)->color, clWindow);
    QVERIFY(m.record(5));  // every row keeps a record
}

void TestClipListFormat::lineEndsSurviveSavingAndReading()
{
    // Texts with lone LFs (a shell command), CR LFs, tabs and trailing line
    // ends: written, read and written again, the bytes are the same.
    const QStringList texts = {"for f in *; do\n\techo \"$f\"\ndone\n", "two\r\nlines", "a\tb\r\nc\nd",
                               "ends with both\r\n\n", "one line"};
    ClipGrid grid;
    QList<Clip> clips;
    for (const QString &text : texts)
        clips << Clip{"", text};
    setUp(grid, clips);
    const QByteArray bytes = EncodeClipList(*grid.gridModel());
    // The text's own trailing LF is kept, and CR LF then ends the last line before the separator
    // line.
    QVERIFY(bytes.contains("\n\techo \"$f\"\ndone\n\r\n\x0c\r\n"));
    ClipGrid back;
    load(back, bytes, int(texts.size()) + 1);
    QCOMPARE(gridColumn(back, 1), texts);
    // Encoding what was read gives back the first bytes, so no line end was rewritten.
    QCOMPARE(EncodeClipList(*back.gridModel()), bytes);
    // A file with CR LF everywhere reads as before: every line end CR LF.
    ClipGrid crlf;
    // Twenty-five rows leave ample room for the two clips.
    load(crlf, workedExample, 25);
    QCOMPARE(EncodeClipList(*crlf.gridModel()), workedExample);
}

void TestClipListFormat::readsTheWorkedExample()
{
    ClipGrid grid;
    load(grid, workedExample, 25);
    // Row 3 gets no clip and stays empty.
    QCOMPARE(gridColumn(grid, 1).mid(0, 3), (QStringList{"abc", "line one\r\nline two", ""}));
    QCOMPARE(grid.gridModel()->record(1)->title, QString("Greeting"));
    // The title also shows in column 0 of the grid, not only on the record.
    QCOMPARE(grid.cell(0, 1), QString("Greeting"));
    QCOMPARE(grid.gridModel()->record(2)->color, 255);
}

void TestClipListFormat::lineRules_data()
{
    // Each file is loaded into 3 rows, giving two clip slots, so an expected "" is the unused
    // second slot.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("clips");
    QTest::newRow("text ending in a line break survives") << QByteArray("a\r\n\r\n\x0c\r\n") << QStringList{"a\r\n", ""};
    // An empty line that starts a clip is dropped, while an empty line before the separator stays
    // as a trailing CR LF.
    QTest::newRow("leading empty line is lost") << QByteArray("\r\na\r\n\x0c\r\n") << QStringList{"a", ""};
    QTest::newRow("lone LF stays LF") << QByteArray("a\nb\r\n\x0c\r\n") << QStringList{"a\nb", ""};
    QTest::newRow("CR LF stays CR LF") << QByteArray("a\r\nb\r\n\x0c\r\n") << QStringList{"a\r\nb", ""};
    QTest::newRow("mixed line ends, trailing LF") << QByteArray("a\r\nb\nc\n\r\n\x0c\r\n") << QStringList{"a\r\nb\nc\n", ""};
    QTest::newRow("a file with LF everywhere") << QByteArray("\x01t\t1\t0\t\na\nb\n\x0c\nc\n\x0c\n") << QStringList{"a\nb", "c"};
    QTest::newRow("leading empty LF line is lost") << QByteArray("\na\nb\r\n\x0c\r\n") << QStringList{"a\nb", ""};
    // A CR not followed by LF is dropped; the CR of a CR LF pair stays.
    QTest::newRow("lone CR beside LF is lost") << QByteArray("a\rb\nc\r\r\n\x0c\r\n") << QStringList{"ab\nc", ""};
    QTest::newRow("lone CR is lost") << QByteArray("a\rb\r\n\x0c\r\n") << QStringList{"ab", ""};
    QTest::newRow("a form-feed line splits a clip") << QByteArray("a\r\n\x0c\r\nb\r\n\x0c\r\n") << QStringList{"a", "b"};
    // Without a closing separator the final line is dropped, while the lines before it still form
    // the clip.
    QTest::newRow("no closing separator loses the last line")
        << QByteArray("a\r\nlast\r\n") << QStringList{"a", ""};
    // Byte 0x1A at a line start ends the read, so later clips are ignored.
    QTest::newRow("end-of-file byte at a line start") << QByteArray("a\r\n\x0c\r\n\x1a" "b\r\n\x0c\r\n")
                                                      << QStringList{"a", ""};
    QTest::newRow("end-of-file byte inside a line") << QByteArray("ab\x1a" "cd\r\n\x0c\r\n") << QStringList{"ab", ""};
    QTest::newRow("empty file") << QByteArray() << QStringList{"", ""};
    QTest::newRow("utf-8 text") << QByteArray("caf\xC3\xA9 \xE2\x82\xAC\r\n\x0c\r\n") << QStringList{QString::fromUtf8("café €"), ""};
    // Passing the size 8 keeps the embedded zero bytes in the QByteArray.
    QTest::newRow("binary garbage does not fail") << QByteArray("\xFF\xFE\x00\x01\x80\n\x00\n", 8)
                                                  << QStringList{QString::fromUtf8("\uFFFE"), ""};
}

void TestClipListFormat::lineRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, clips);
    ClipGrid grid;
    load(grid, file, 3);
    // For this row only reading without failure and the row count are checked; its expected column
    // is never compared.
    if (QTest::currentDataTag() == QByteArray("binary garbage does not fail")) {
        QCOMPARE(grid.gridRowCount(), 3);  // read without failing; what it holds is not specified
        return;
    }
    QCOMPARE(gridColumn(grid, 1), clips);
}

void TestClipListFormat::metadataFields_data()
{
    QTest::addColumn<QString>("metadata");  // after the byte 1
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("color");
    // The metadata after byte 1 is title, type and colour, each followed by a TAB.
    QTest::newRow("plain") << "T\t1\t255\t" << "T" << 1 << 255;
    QTest::newRow("title blanks trimmed") << "  T \t1\t255\t" << "T" << 1 << 255;
    QTest::newRow("quoted title") << "\"T\"\t1\t255\t" << "T" << 1 << 255;
    // A TAB in an unquoted title makes "b" the type, which is not a number and gives 0, and makes
    // "1" the colour.
    QTest::newRow("TAB in the title shifts the fields") << "a\tb\t1\t255\t" << "a" << 0 << 1;
    // An opening quote with no closing one takes the rest of the line, except the final TAB, as
    // the title; type and colour fall back to 0 and clWindow.
    QTest::newRow("odd quote swallows the line") << "say \"hi\t1\t255\t" << "say \"hi\t1\t255" << 0 << int(clWindow);
    // A type that is not a canonical integer gives 0.
    QTest::newRow("type +5") << "T\t+5\t255\t" << "T" << 0 << 255;
    QTest::newRow("type 5a") << "T\t5a\t255\t" << "T" << 0 << 255;
    QTest::newRow("type empty") << "T\t\t255\t" << "T" << 0 << 255;
    // Only the low 16 bits of the type are kept: 70000 − 65536 = 4464.
    QTest::newRow("type 70000 keeps 16 bits") << "T\t70000\t255\t" << "T" << 4464 << 255;
    // A colour that is not canonical falls back to clWindow, unlike the type's 0; blanks around a
    // valid number are allowed.
    QTest::newRow("colour 0255") << "T\t1\t0255\t" << "T" << 1 << int(clWindow);
    QTest::newRow("colour +255") << "T\t1\t+255\t" << "T" << 1 << int(clWindow);
    QTest::newRow("colour -0") << "T\t1\t-0\t" << "T" << 1 << int(clWindow);
    QTest::newRow("colour with blanks") << "T\t1\t 255 \t" << "T" << 1 << 255;
    // With no TAB at all the whole field becomes the title.
    QTest::newRow("missing fields") << "T" << "T" << 0 << int(clWindow);
}

void TestClipListFormat::metadataFields()
{
    QFETCH(QString, metadata);
    QFETCH(QString, title);
    QFETCH(int, type);
    QFETCH(int, color);
    // One clip: the metadata line, a text line and the separator line.
    const QByteArray file = "\x01" + metadata.toUtf8() + "\r\ntext\r\n\x0c\r\n";
    const std::vector<ParsedClip> clips = DecodeClipList(file, 5);
    QVERIFY(!clips.empty());
    QVERIFY(clips[0].meta.has_value());
    QCOMPARE(clips[0].meta->title, title);
    QCOMPARE(int(clips[0].meta->type), type);
    QCOMPARE(clips[0].meta->color, color);
    QCOMPARE(clips[0].text, QString("text"));
}

void TestClipListFormat::titlesWithQuotesSurviveSaving_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("written");  // the title field as saved
    // A title containing a quote is written inside quotes with each inner quote doubled.
    QTest::newRow("doubled quote") << "a\"\"b" << QByteArray("\"a\"\"\"\"b\"");
    QTest::newRow("odd quote") << "say \"hi" << QByteArray("\"say \"\"hi\"");
    QTest::newRow("quoted word") << "\"T\"" << QByteArray("\"\"\"T\"\"\"");
    QTest::newRow("a lone quote") << "\"" << QByteArray("\"\"\"\"");
    QTest::newRow("quotes and a TAB") << "x\"\ty" << QByteArray("\"x\"\"\ty\"");
    QTest::newRow("quote, blanks around") << " \" " << QByteArray("\" \"\" \"");
    // A title without a quote is written as it is.
    QTest::newRow("no quote: as always") << "plain title" << QByteArray("plain title");
}

void TestClipListFormat::titlesWithQuotesSurviveSaving()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, written);
    ClipGrid grid;
    // Type 3 and colour 255 let the whole metadata line be checked.
    setUp(grid, {{title, "text", 3, 255}, {"next", "more"}});
    const QByteArray first = EncodeClipList(*grid.gridModel());
    // The first line is byte 1, the title field, type, colour and a trailing TAB, then CR LF.
    QVERIFY2(first.startsWith("\x01" + written + "\t3\t255\t\r\n"), first.constData());

    // Open, save, open, save: the same bytes, the same title and fields.
    QByteArray bytes = first;
    // Two cycles show the bytes are stable, not just equal after a single read.
    for (int cycle = 0; cycle < 2; ++cycle) {
        ClipGrid back;
        load(back, bytes, 4);
        QCOMPARE(back.cell(0, 1), title);
        QCOMPARE(back.gridModel()->record(1)->type, quint16(3));
        QCOMPARE(back.gridModel()->record(1)->color, 255);
        QCOMPARE(gridColumn(back, 1).mid(0, 2), (QStringList{"text", "more"}));
        bytes = EncodeClipList(*back.gridModel());
        QCOMPARE(bytes, first);
    }
}

void TestClipListFormat::overflowingNumbersFailTheWholeRead()
{
    // An 11-digit type or colour does not fit, and the valid clip before it does not rescue the
    // read.
    for (const QByteArray &meta : {QByteArray("T\t99999999999\t255\t"), QByteArray("T\t1\t99999999999\t")}) {
        const QByteArray file = "\x01" "A\t1\t255\t\r\nfine\r\n\x0c\r\n\x01" + meta + "\r\nbad\r\n\x0c\r\n";
        // The whole decode throws SnapholdError instead of returning the first clip.
        QVERIFY_THROWS_EXCEPTION(SnapholdError, DecodeClipList(file, 5));
    }
}

void TestClipListFormat::moreClipsThanRows()
{
    const QByteArray file("a\r\n\x0c\r\nb\r\n\x0c\r\nc\r\n\x0c\r\nd\r\n\x0c\r\n");
    ClipGrid grid;
    // Three rows take two clips, so c and d are never read.
    load(grid, file, 3);
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", "b"}));
    // A limit of zero clips returns nothing.
    QCOMPARE(DecodeClipList(file, 0).size(), size_t(0));
}

void TestClipListFormat::readingInPiecesMatchesReadingWhole_data()
{
    // Files of several MB, read from a file in pieces of about 1 MB: clips
    // and their lines cross the cuts between pieces.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("maxClips");
    QByteArray mixed;
    // Adds clips until the bytes pass 3 MB; clip i has title i and colour i % 300.
    for (int i = 0; mixed.size() < 3 * 1024 * 1024; ++i) {
        mixed += "\x01title " + QByteArray::number(i) + "\t1\t" + QByteArray::number(i % 300) + "\t\r\n";
        // Every seventh clip starts with an empty line, which reading drops.
        if (i % 7 == 0)
            mixed += "\r\n";  // a leading empty line
        for (int line = 0; line < i % 50; ++line)
            mixed += "line " + QByteArray::number(line) + (line % 9 == 0 ? " lone\rCR" : "") + (line % 11 == 0 ? "\n" : "\r\n");
        if (i % 500 == 0)
            mixed += QByteArray(1500 * 1024, 'w') + "\r\n";  // longer than a piece
        mixed += "\x0c\r\n";
    }
    QTest::newRow("mixed clips") << mixed << 1000000;
    QTest::newRow("stops when the rows are full") << mixed << 3000;
    QTest::newRow("last clip without a separator") << mixed + "unfinished\r\nlast line" << 1000000;
    QTest::newRow("end-of-file byte beyond the first piece") << mixed + "after\r\n\x1a ignored\r\nmore\r\n" << 1000000;
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + mixed << 1000000;
    // The first 2 MB are decoded as UTF-8 and appended as UTF-16 code units after an FF FE mark.
    const QString text = QString::fromUtf8(mixed.left(2 * 1024 * 1024));
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QTest::newRow("UTF-16 mark") << utf16 << 1000000;
}

void TestClipListFormat::readingInPiecesMatchesReadingWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxClips);
    // The same bytes are decoded once directly and once through a QBuffer, which the device
    // overload reads in pieces.
    const std::vector<ParsedClip> whole = DecodeClipList(bytes, maxClips);
    QBuffer file;
    file.setData(bytes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::vector<ParsedClip> pieces = DecodeClipList(file, maxClips);
    // Makes sure the case decodes enough clips for the piece cuts to matter.
    QVERIFY(whole.size() > 100);
    QCOMPARE(pieces.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        QCOMPARE(pieces[i].text, whole[i].text);
        // Besides the text, the touched flag and whether a metadata line was present must agree.
        QCOMPARE(pieces[i].touched, whole[i].touched);
        QCOMPARE(pieces[i].meta.has_value(), whole[i].meta.has_value());
        if (whole[i].meta)
            QCOMPARE(pieces[i].meta->title, whole[i].meta->title);
    }
}

void TestClipListFormat::appendStartRow()
{
    ClipGrid grid;
    setUp(grid, {{"", "a"}, {"", " "}, {"", ""}, {"", ""}});
    // Rows 1 and 2 hold text, a single blank included, so appending starts at row 3.
    QCOMPARE(AppendStartRow(*grid.gridModel()), 3);  // a blank still counts as text
    // Three clips are decoded with a limit of two, so x and y fill rows 3 and 4 and z is never
    // read.
    ApplyParsedClips(*grid.gridModel(), 3, DecodeClipList("x\r\n\x0c\r\ny\r\n\x0c\r\nz\r\n\x0c\r\n", 2));
    QCOMPARE(gridColumn(grid, 1), (QStringList{"a", " ", "x", "y"}));
    // With row 4 filled the result is 5, one past the last row.
    QCOMPARE(AppendStartRow(*grid.gridModel()), 5);  // full: nothing more fits
    ClipGrid empty;
    setUp(empty, {{"", ""}, {"", ""}});
    // An empty grid appends from row 1.
    QCOMPARE(AppendStartRow(*empty.gridModel()), 1);
}

void TestClipListFormat::delimitedFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("field");
    QTest::newRow("first") << "a\tb\tc" << 0 << "a";
    QTest::newRow("last") << "a\tb\tc" << 2 << "c";
    QTest::newRow("beyond") << "a\tb" << 5 << "";
    // Outside quotes, a doubled quote reads as one literal quote.
    QTest::newRow("doubled quote is literal") << "say \"\"hi\"\"\tx" << 0 << "say \"hi\"";
    // A quoted field keeps its TAB and loses the surrounding quotes.
    QTest::newRow("quoted delimiter") << "\"a\tb\"\tc" << 0 << "a\tb";
    QTest::newRow("after quoted delimiter") << "\"a\tb\"\tc" << 1 << "c";
}

void TestClipListFormat::delimitedFields()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, field);
    QCOMPARE(GetDelimitedField(text, '\t', index), field);
}

void TestClipListFormat::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<bool>("canonical");
    QTest::addColumn<bool>("allDigits");
    QTest::newRow("plain") << "255" << qint64(255) << true << true;
    // The sign keeps a negative number from counting as all digits.
    QTest::newRow("negative") << "-16777211" << qint64(-16777211) << true << false;
    // Leading zero, plus sign and minus zero are not canonical, though the first integer is still
    // extracted.
    QTest::newRow("leading zero") << "0255" << qint64(255) << false << true;
    QTest::newRow("plus sign") << "+255" << qint64(255) << false << false;
    QTest::newRow("minus zero") << "-0" << qint64(0) << false << false;
    QTest::newRow("words around") << "abc 42 def" << qint64(42) << false << false;
    // A minus sign counts only right before the digits, so 5 stays positive.
    QTest::newRow("minus apart from its number") << "- 5" << qint64(5) << false << false;
    QTest::newRow("nothing") << "none" << qint64(0) << false << false;
    QTest::newRow("empty") << "" << qint64(0) << false << false;
    // Digits from another script pass IsAllDigits but give 0 from ExtractFirstInteger and are not
    // canonical.
    QTest::newRow("other scripts' digits") << QString::fromUtf8("\u0661\u0662") << qint64(0) << false << true;
}

void TestClipListFormat::integers()
{
    QFETCH(QString, text);
    QFETCH(qint64, first);
    QFETCH(bool, canonical);
    QFETCH(bool, allDigits);
    QCOMPARE(ExtractFirstInteger(text), first);
    QCOMPARE(IsCanonicalInteger(text), canonical);
    QCOMPARE(IsAllDigits(text), allDigits);
    // Blank text is any mix of spaces, TABs, CR and LF, including none at all.
    QVERIFY(IsBlankText(" \t\r\n"));
    QVERIFY(IsBlankText(""));
    QVERIFY(!IsBlankText(" x "));
}

SNAPHOLD_TEST_MAIN(TestClipListFormat)
#include "tst_cliplistformat.moc"
