/*
 * Checks the filter that the paste menu applies to the clip list, and the parser that turns typed
 * hotkey text into a modifier set and a key. Each filter case fills a fresh grid with seven text
 * cells and a column of titles, sets the typed text, and compares the first ten matching rows. A
 * separate case searches a list of 100,000 clips to check list order, the result limit and the
 * search after an edit. Each hotkey case parses one text, then writes the chord back to get its
 * stored form.
 */
#include "GridFixture.h"
#include "TestMain.h"
#include "features/paste/ClipFilter.h"
#include "features/paste/PasteLogic.h"
#include "platform/GlobalHotkeys.h"

#include <QTest>

// The paste menu's filter over the clip list, and the hotkey text that opens
// the menu.
class TestClipFilter : public QObject
{
    Q_OBJECT
private slots:
    void filter_data();
    void filter();
    void searchesTheWholeList();
    void hotkeyText_data();
    void hotkeyText();
};

void TestClipFilter::filter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("rows");
    // Rows 1-7 of the grid below.
    QTest::newRow("nothing typed: every clip, empty slots skipped") << "" << QList<int>{1, 2, 3, 5, 6, 7};
    // Whitespace alone counts as no words, so it filters nothing out.
    QTest::newRow("blanks only") << "  \t " << QList<int>{1, 2, 3, 5, 6, 7};
    QTest::newRow("one word") << "meeting" << QList<int>{1, 3};
    QTest::newRow("case ignored") << "MEETING" << QList<int>{1, 3};
    QTest::newRow("every word must appear") << "meeting notes" << QList<int>{3};
    QTest::newRow("word order does not matter") << "notes meeting" << QList<int>{3};
    QTest::newRow("one word in the title, one in the text") << "invoice street" << QList<int>{2};
    QTest::newRow("title alone") << "invoice" << QList<int>{2};
    QTest::newRow("a title over an empty slot is no clip") << "orphan" << QList<int>{};
    QTest::newRow("non-ASCII, any case") << "GRÜSSE" << QList<int>{5};
    // Matching is by substring: "eet" is inside "Meeting", "Street" and "meeting", so rows 1, 2
    // and 3 match, row 2 through its text.
    QTest::newRow("part of a word") << "eet" << QList<int>{1, 2, 3};
    QTest::newRow("no match") << "absent" << QList<int>{};
    QTest::newRow("both lines of a clip") << "line1 line2" << QList<int>{6};
    // This would match only if row 1's text, which ends in "ten", ran on into row 2's title.
    QTest::newRow("never across two clips") << "teninvoice" << QList<int>{};
    // A word must lie wholly in the title or wholly in the text: "address12" appears only if
    // "Invoice address" is joined straight onto "12 Main Street".
    QTest::newRow("never across title and text") << "address12" << QList<int>{};
    // Four UTF-8 bytes make one character that takes two 16-bit units in a QString; row 7's text
    // starts with another such character.
    QTest::newRow("a character beyond 16 bits, any case") << QString::fromUtf8("\xF0\x90\x90\x80") << QList<int>{7};
}

void TestClipFilter::filter()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, rows);
    ClipGrid grid;
    // Text i of the first list lands in row i + 1, and the second list gives the titles of the
    // same rows.
    fillGrid(grid,
             {"Meeting at ten", "12 Main Street", "meeting NOTES: agenda", "", "grüsse aus Köln", "line1\nline2",
              QString::fromUtf8("\xF0\x90\x90\xA8 deseret")},
             {"", "Invoice address", "", "orphan", "", "", ""});
    ClipFilter filter;
    filter.setText(typed);
    // The search returns at most this many rows.
    const std::vector<int> found = filter.firstMatches(*grid.gridModel(), 10);
    QCOMPARE(QList<int>(found.begin(), found.end()), rows);
}

void TestClipFilter::searchesTheWholeList()
{
    // 100,000 clips: matches far down the list are found, in list order, and
    // the search stops at the limit.
    QStringList texts;
    for (int i = 0; i < 100000; ++i)
        texts << QString("clip number %1").arg(i);
    // Indices start at 0 and rows at 1, so these clips land in rows 99999 and 50001; the capital N
    // checks that case is ignored.
    texts[99998] = "the Needle near the end";
    texts[50000] = "a needle in the middle";
    ClipGrid grid;
    fillGrid(grid, texts);
    ClipFilter filter;
    filter.setText("needle");
    std::vector<int> found = filter.firstMatches(*grid.gridModel(), 10);
    QCOMPARE(found, (std::vector<int>{50001, 99999}));
    // This matches the clips numbered 9999, 19999 and so on up to 89999 (nine clips), then 99990,
    // which reaches ten; later matches such as 99991 are not returned.
    filter.setText("number 9999");
    found = filter.firstMatches(*grid.gridModel(), 10);
    QCOMPARE(found.size(), size_t(10));
    QCOMPARE(found.front(), 10000);  // "clip number 9999" is row 10000
    filter.setText("");
    // With nothing typed every clip matches, so only the limit keeps the result at ten.
    QCOMPARE(filter.firstMatches(*grid.gridModel(), 10).size(), size_t(10));
    // Letters that are everywhere, in an order found nowhere.
    filter.setText("bmun");
    // Every letter appears in "number", but never as the run "bmun", so matching is by substring
    // and not by scattered letters.
    QVERIFY(filter.firstMatches(*grid.gridModel(), 10).empty());
    // The list changed: the search sees the change.
    grid.setCell(1, 5, "a needle at the top");
    // The filter is told of the edit after the grid changes and before the next search.
    filter.listChanged();
    filter.setText("needle");
    QCOMPARE(filter.firstMatches(*grid.gridModel(), 10), (std::vector<int>{5, 50001, 99999}));
}

void TestClipFilter::hotkeyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("key");  // empty: refused
    QTest::addColumn<QString>("stored");
    const int ctrlAlt = GlobalHotkeys::Control | GlobalHotkeys::Alt;
    QTest::newRow("the default") << "Ctrl+Alt+V" << ctrlAlt << "V" << "Ctrl+Alt+V";
    // Modifiers are read in any case and order, blanks are dropped and the key is upper-cased; the
    // stored form puts Ctrl before Alt.
    QTest::newRow("any case, blanks, any order") << " alt + ctrl + v " << ctrlAlt << "V" << "Ctrl+Alt+V";
    // Meta is read as Super, and the stored form puts Shift before Super.
    QTest::newRow("Super and a digit") << "Meta+Shift+5" << (GlobalHotkeys::Super | GlobalHotkeys::Shift) << "5"
                                      << "Shift+Super+5";
    QTest::newRow("no modifier") << "V" << 0 << "" << "";
    QTest::newRow("unknown modifier") << "Hyper+V" << 0 << "" << "";
    // The key must be one letter or digit, so "VV", "F1" and "," are all refused.
    QTest::newRow("two keys") << "Ctrl+VV" << 0 << "" << "";
    QTest::newRow("not a letter or digit") << "Ctrl+Alt+F1" << 0 << "" << "";
    QTest::newRow("punctuation") << "Ctrl+," << 0 << "" << "";
    QTest::newRow("empty") << "" << 0 << "" << "";
}

void TestClipFilter::hotkeyText()
{
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    const std::optional<HotkeyChord> chord = ParseHotkeyText(text);
    // A non-empty key column marks text that must parse; an empty one marks text that must be
    // refused.
    QCOMPARE(chord.has_value(), !key.isEmpty());
    if (!chord)
        return;
    QCOMPARE(chord->modifiers, modifiers);
    QCOMPARE(QString(chord->key), key);
    // Writing the parsed chord back gives the stored form, so parsing and writing again turns any
    // accepted spelling into one text.
    QCOMPARE(HotkeyText(*chord), stored);
}

SNAPHOLD_TEST_MAIN(TestClipFilter)
#include "tst_clipfilter.moc"
