/*
 * Table-driven Qt tests for the grid text helpers: a case-folding comparison, picking one field
 * out of a delimited line, splitting tab-separated rows, building export lines and shortening cell
 * text for display. Each _data slot fills rows of inputs and expected results, and the slot of the
 * same name fetches one row and checks a single call. The display rows are built from
 * GridDisplayLength, so the cut positions they test still hold if that length changes.
 */
#include "TestMain.h"
#include "core/shell/GridText.h"

#include <QTest>

class TestGridText : public QObject
{
    Q_OBJECT
private slots:
    void compare_data();
    void compare();
    void fields_data();
    void fields();
    void tabbedRow_data();
    void tabbedRow();
    void exportLine_data();
    void exportLine();
    void display_data();
    void display();
};

// Rows give only the expected sign. compare() reduces each result to -1, 0 or 1 before checking
// it.
void TestGridText::compare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("ascii letters fold") << "a" << "A" << 0;
    QTest::newRow("a before b") << "A" << "b" << -1;
    QTest::newRow("prefix first") << "ab" << "abc" << -1;
    QTest::newRow("empty first") << "" << "a" << -1;
    // Only a-z fold: '_' (0x5F) sits between 'Z' and 'a', so it sorts after
    // every letter once those are folded up.
    QTest::newRow("underscore after letters") << "_" << "z" << 1;
    // É and é differ in a code unit above the a-z range, so no folding applies, and é, with the
    // larger code unit, sorts after.
    QTest::newRow("non-ascii keeps its case") << QString::fromUtf8("é") << QString::fromUtf8("É") << 1;
    // é (U+00E9) has a higher code unit than 'f', so a comparison by code units puts it after 'f'.
    QTest::newRow("code units, not locale") << QString::fromUtf8("é") << "f" << 1;
}

void TestGridText::compare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int result = CompareGridText(a, b);
    // (x > 0) - (x < 0) maps any int to its sign. For example, -7 gives 0 - 1 = -1, so only the
    // direction of the result is tested.
    QCOMPARE((result > 0) - (result < 0), sign);
    // Swapping the arguments must flip the sign, which checks that the order is antisymmetric. A
    // tie stays 0 both ways.
    const int reverse = CompareGridText(b, a);
    QCOMPARE((reverse > 0) - (reverse < 0), -sign);
}

// Field numbers count from 0, and every row splits on a comma.
void TestGridText::fields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("field");
    const QString quoted = "\"x, y\",z";
    QTest::newRow("quoted delimiter 0") << quoted << 0 << "x, y";
    QTest::newRow("quoted delimiter 1") << quoted << 1 << "z";
    // Asking for a field past the last one gives an empty string rather than an error.
    QTest::newRow("beyond the last") << quoted << 2 << "";
    QTest::newRow("blanks stripped") << " a ,\tb\t" << 1 << "b";
    // The outer quotes are removed, but doubled quotes inside stay doubled. SplitTabbedRow, by
    // contrast, turns each pair into one quote.
    QTest::newRow("doubled quotes stay") << "\"say \"\"hi\"\"\"" << 0 << "say \"\"hi\"\"";
    QTest::newRow("empty middle") << "a,,c" << 1 << "";
    // A quote that is never closed makes the whole line one field, with the quote and comma kept.
    QTest::newRow("quote opened, never closed") << "\"a,b" << 0 << "\"a,b";
}

void TestGridText::fields()
{
    QFETCH(QString, line);
    QFETCH(int, n);
    QFETCH(QString, field);
    QCOMPARE(GetGridField(line, n, ','), field);
}

void TestGridText::tabbedRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("plain") << "a\tb" << QStringList{"a", "b"};
    QTest::newRow("spaces do not split") << "a b\tc d" << QStringList{"a b", "c d"};
    // Inside quotes a tab does not split the field, and a doubled quote becomes a single quote.
    QTest::newRow("quoted with tab and doubled quote") << "\"x\ty \"\"q\"\"\"\tz" << QStringList{"x\ty \"q\"", "z"};
    // A trailing tab yields a final empty field, so the field count is the tab count plus one.
    QTest::newRow("trailing tab") << "a\t" << QStringList{"a", ""};
    QTest::newRow("one field") << "only" << QStringList{"only"};
}

void TestGridText::tabbedRow()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitTabbedRow(text), fields);
}

void TestGridText::exportLine_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("line");
    QTest::newRow("both") << QStringList{"t", "x"} << "\"t\",\"x\"";
    // An empty field is written as nothing, while a non-empty one is wrapped in quotes with any
    // inner quote left single.
    QTest::newRow("quotes not doubled") << QStringList{"", "a\"b"} << ",\"a\"b\"";
    // If every field is empty, the whole line is empty, not a bare comma.
    QTest::newRow("all empty is skipped") << QStringList{"", ""} << "";
    // A single space counts as content, so the field is quoted and written.
    QTest::newRow("one space is written") << QStringList{"", " "} << ",\" \"";
    QTest::newRow("line break kept") << QStringList{"", "a\r\nb"} << ",\"a\r\nb\"";
}

void TestGridText::exportLine()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, line);
    QCOMPARE(ExportGridLine(fields, ','), line);
}

void TestGridText::display_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // The break symbol and the ellipsis are one QChar each, so each costs one unit of the display
    // length.
    const QString arrow{QChar(GridLineBreakSymbol)};
    const QString more{QChar(GridEllipsis)};
    const QString emoji = QString::fromUtf8("\U0001F600");  // one surrogate pair
    const auto x = [](qsizetype n) { return QString(n, QLatin1Char('x')); };
    // Every cut in the rows below falls at n units.
    const qsizetype n = GridDisplayLength;

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one line") << "one line" << "one line";
    // CR LF, LF and CR each become one arrow, and two LFs in a row give two arrows.
    QTest::newRow("many lines, every kind of break") << "a\r\nb\nc\rd\n\ne" << "a" + arrow + "b" + arrow + "c" + arrow + "d" + arrow + arrow + "e";
    QTest::newRow("ends with a break") << "abc\r\n" << "abc" + arrow;
    QTest::newRow("exactly the length") << x(n) << x(n);
    QTest::newRow("one more than the length") << x(n + 1) << x(n) + more;
    // After n-1 x's, the CR LF becomes unit n as a single arrow. The rest is cut and marked,
    // giving n units plus the ellipsis.
    QTest::newRow("CR LF at the cut is one symbol") << x(n - 1) + "\r\nrest" << x(n - 1) + arrow + more;
    QTest::newRow("CR LF at the cut ends the text") << x(n - 1) + "\r\n" << x(n - 1) + arrow;
    // n-2 x's plus one arrow use n-1 units, which leaves room for only "a" before the ellipsis.
    QTest::newRow("lines fill the length exactly") << x(n - 2) + "\r\nab" << x(n - 2) + arrow + "a" + more;
    // The emoji's first surrogate would be unit n and its second would fall past the cut, so the
    // whole pair is dropped rather than split.
    QTest::newRow("pair straddles the cut") << x(n - 1) + emoji + "z" << x(n - 1) + more;
    QTest::newRow("pair straddles the cut after breaks") << "a\r\n" + x(n - 3) + emoji << "a" + arrow + x(n - 3) + more;
    // Here the pair takes units n-1 and n and fits exactly, so only "z" is cut.
    QTest::newRow("pair ends at the cut") << x(n - 2) + emoji + "z" << x(n - 2) + emoji + more;
    // The text ends at exactly n units with the pair, so no ellipsis is added.
    QTest::newRow("pair is the whole rest") << x(n - 2) + emoji << x(n - 2) + emoji;

    // 10 MB of log lines: the shown text is the full text's start with its
    // breaks as symbols.
    QString huge;
    huge.reserve(10 * 1024 * 1024);
    for (int line = 0; huge.size() < 10 * 1024 * 1024; ++line)
        huge += QStringLiteral("line %1 of a large log file\r\n").arg(line);
    // Taking 2n characters before replacing the breaks is enough: each CR LF shrinks from two
    // units to one, so at least n units remain for left(n).
    QString start = huge.left(2 * n);
    start.replace(QLatin1String("\r\n"), arrow);
    QTest::newRow("10 MB") << huge << start.left(n) + more;
}

void TestGridText::display()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(DisplayGridText(text), shown);
    // Whatever the input, the shown text is at most the display length plus the one ellipsis.
    QVERIFY(DisplayGridText(text).size() <= GridDisplayLength + 1);
}

SNAPHOLD_TEST_GUILESS_MAIN(TestGridText)
#include "tst_gridtext.moc"
