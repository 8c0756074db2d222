/*
 * Checks FindClipText and ReplaceClipText directly through data tables, then drives the Find and
 * Replace dialogs of a real main window by clicking their buttons. makeForm() fills one row per
 * text with a spare row, and openDialog() triggers a menu action and fills the dialog's fields.
 * Each check reads the document's current row and current column, the grid's cells and records,
 * and the window's status text. Find starts below the current row and never wraps, Replace starts
 * at the current row, and both keep away from the heading row.
 */
#include "AppFixture.h"
#include "GridFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "document/FindReplace.h"
#include "features/find/FindReplaceDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Find and replace down one column: the matching and replacing rules on
// their own, then the two dialogs driven through their buttons.
class TestFindReplace : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void matching_data();
    void matching();
    void replacing_data();
    void replacing();
    void findWalksDownAndNeverWraps();
    void findSearchesTheColumnLastPressed();
    void replaceStartsAtTheCurrentRow();
    void replaceAllKeepsTheCurrentRowAndUpdatesRecords();
    void nothingToReplaceLeavesEveryCell();
    void findNextInTheReplaceDialogUsesItsText();
    void findAndReplaceShareTheTextSearchedLast();
    void noCurrentRowNeverTouchesTheTitles();

private:
    void makeForm(const QStringList &texts, const QStringList &titles = {});
    FindReplaceDialog *openDialog(const char *command, const QString &find, const QString &replace = {},
                                   bool matchCase = false);
    void press(FindReplaceDialog *dialog, const char *button);
    QString status() const { return m_form->statusText(); }

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
};

void TestFindReplace::init()
{
    m_app = std::make_unique<AppFixture>();
}

void TestFindReplace::cleanup()
{
    m_form.reset();
    m_app.reset();
}

void TestFindReplace::makeForm(const QStringList &texts, const QStringList &titles)
{
    // One grid row per text plus the heading row.
    m_app->config.ClipRows = int(texts.size()) + 1;
    m_form = std::make_unique<MainWindow>();
    fillGrid(m_form->document().grid(), texts, titles);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
}

FindReplaceDialog *TestFindReplace::openDialog(const char *command, const QString &find, const QString &replace,
                                                bool matchCase)
{
    m_form->action(command)->trigger();
    const bool replacing = QByteArray(command) == "FindandReplace1";
    auto *dialog = m_form->findChild<FindReplaceDialog *>(replacing ? "ReplaceDialog1" : "FindDialog1");
    // Returns null unless the dialog is shown and modeless; the tests need it to stay open between
    // presses.
    if (!dialog || !dialog->isVisible() || dialog->isModal())
        return nullptr;
    dialog->findChild<QLineEdit *>("edtFind")->setText(find);
    // Only the replace dialog has this field.
    if (auto *edit = dialog->findChild<QLineEdit *>("edtReplace"))
        edit->setText(replace);
    dialog->findChild<QCheckBox *>("chkMatchCase")->setChecked(matchCase);
    return dialog;
}

void TestFindReplace::press(FindReplaceDialog *dialog, const char *button)
{
    auto *b = dialog->findChild<QPushButton *>(button);
    // Fails, naming the button, if it is missing or disabled, then clicks it with the mouse as a
    // user would.
    QVERIFY2(b && b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

void TestFindReplace::matching_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("at");
    // "HELLO" with case off matches "Hello" at index 4, after "say ".
    QTest::newRow("case off folds ASCII") << "say Hello" << "HELLO" << 0 << false << 4;
    QTest::newRow("case on is exact") << "say Hello" << "HELLO" << 0 << true << -1;
    QTest::newRow("case on finds exact") << "say Hello" << "Hello" << 0 << true << 4;
    QTest::newRow("accented letters never fold") << QString::fromUtf8("ÉCOLE école") << QString::fromUtf8("école")
                                                 << 0 << false << 6;
    QTest::newRow("accented capital is not its small letter") << QString::fromUtf8("ÉCOLE") << QString::fromUtf8("é")
                                                              << 0 << false << -1;
    QTest::newRow("no folding beyond ASCII (Kelvin sign)") << QString::fromUtf8("\u212A") << "k" << 0 << false << -1;
    // In ASCII '@' and '`' sit next to the letters; were they folded like letters, "@[" would
    // match "`{" at 0, but the match is found at 2.
    QTest::newRow("@ and ` are not letters") << "@[`{" << "`{" << 0 << false << 2;
    // Searching from 1 skips the "abc" at 0 and finds the one at 3.
    QTest::newRow("from skips earlier matches") << "abcabc" << "ABC" << 1 << false << 3;
    QTest::newRow("match at the very end") << "xxab" << "AB" << 0 << false << 2;
    QTest::newRow("empty find text matches nowhere") << "abc" << "" << 0 << false << -1;
    QTest::newRow("longer than the text") << "ab" << "abc" << 0 << false << -1;
    QTest::newRow("line breaks match exactly") << "a\r\nb" << "A\r\nB" << 0 << false << 0;
    // The emoji takes two code units, at 1 and 2, and "😀Y" matches at 1, with 'y' folded to 'Y'.
    QTest::newRow("surrogate pairs by code unit") << QString::fromUtf8("x😀y") << QString::fromUtf8("😀Y") << 0
                                                  << false << 1;
}

void TestFindReplace::matching()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, from);
    QFETCH(bool, matchCase);
    QFETCH(int, at);
    QCOMPARE(FindClipText(text, find, from, matchCase), qsizetype(at));
}

void TestFindReplace::replacing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");
    // After "a" becomes "xa" the search goes on after the inserted text, so "aa" gives "xaxa" with
    // 2 replacements and no endless loop.
    QTest::newRow("inserted text is never searched again") << "aa" << "a" << "xa" << true << true << "xaxa" << 2;
    QTest::newRow("one only") << "aa" << "a" << "xa" << true << false << "xaa" << 1;
    QTest::newRow("case off replaces any case") << "Ab aB ab" << "AB" << "-" << false << true << "- - -" << 3;
    QTest::newRow("case on leaves other cases") << "Ab aB ab" << "ab" << "-" << true << true << "Ab aB -" << 1;
    QTest::newRow("replace with nothing") << "a-b-c" << "-" << "" << true << true << "abc" << 2;
    // "aa" matches at 0 and the search resumes at 2, where only one "a" is left, so "aaa" gives
    // "ba".
    QTest::newRow("overlapping matches go left to right") << "aaa" << "aa" << "b" << true << true << "ba" << 1;
    QTest::newRow("no match keeps the text") << "abc" << "z" << "y" << true << true << "abc" << 0;
    // Non-breaking space, line separator, CRLF and tab must pass through untouched.
    QTest::newRow("untouched characters come back as they were")
        << QString::fromUtf8("a\u00A0b\u2028c\r\nTAB\tx") << "x" << "y" << true << true
        << QString::fromUtf8("a\u00A0b\u2028c\r\nTAB\ty") << 1;
}

void TestFindReplace::replacing()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, matchCase);
    QFETCH(bool, all);
    QFETCH(QString, result);
    QFETCH(int, count);
    // Starts at -1 so the test can tell that ReplaceClipText set the count, 0 included.
    int replaced = -1;
    QCOMPARE(ReplaceClipText(text, find, replace, matchCase, all, &replaced), result);
    QCOMPARE(replaced, count);
}

void TestFindReplace::findWalksDownAndNeverWraps()
{
    makeForm({"Hello one", "nothing", "hello two", "HELLO three"});
    // With case off, row 1 "Hello one" matches too, but Find starts below the current row, so the
    // first match is row 3.
    m_form->document().setCurrentRow(1);
    m_form->document().setCurrentColumn(1);
    FindReplaceDialog *dialog = openDialog("Find1", "HELLO");
    QVERIFY(dialog);
    press(dialog, "btnFindNext");
    QCOMPARE(m_form->document().currentRow(), 3);
    QCOMPARE(m_form->document().grid().currentGridRow(), 3);
    press(dialog, "btnFindNext");
    QCOMPARE(m_form->document().currentRow(), 4);
    QVERIFY(status().isEmpty());
    // At the last row: the message at once, no wrap to the top.
    press(dialog, "btnFindNext");
    QCOMPARE(m_form->document().currentRow(), 4);
    QCOMPARE(status(), QString("\"HELLO\" could not be found."));

    // Match case on: 'HELLO' does not find 'Hello' or 'hello'.
    m_form->document().setCurrentRow(1);
    dialog->findChild<QCheckBox *>("chkMatchCase")->setChecked(true);
    press(dialog, "btnFindNext");
    // With match case on and the search again from row 1, only "HELLO three" at row 4 matches.
    QCOMPARE(m_form->document().currentRow(), 4);
    QVERIFY(dialog->isVisible());  // modeless: stays open
}

void TestFindReplace::findSearchesTheColumnLastPressed()
{
    m_app->config.ShowClipTitles = true;
    m_app->config.ClipTitleLength = 100;
    makeForm({"apple", "pear", "plum"}, {"fruit", "tree apple", "stone"});
    ClipGrid &grid = m_form->document().grid();
    // A press on the first clip's title makes the title column the search column.
    const QRect title = grid.visualRect(grid.gridModel()->viewIndex(0, 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, title.center());
    QCOMPARE(m_form->document().currentColumn(), 0);
    FindReplaceDialog *dialog = openDialog("Find1", "apple");
    QVERIFY(dialog);
    press(dialog, "btnFindNext");
    // Only the title "tree apple" on row 2 matches; in the text column nothing below row 1 holds
    // "apple".
    QCOMPARE(m_form->document().currentRow(), 2);
}

void TestFindReplace::replaceStartsAtTheCurrentRow()
{
    makeForm({"cat one", "cat two", "dog"});
    m_form->document().setCurrentRow(1);
    m_form->document().setCurrentColumn(1);
    FindReplaceDialog *find = openDialog("Find1", "cat");
    press(find, "btnFindNext");
    QCOMPARE(m_form->document().currentRow(), 2);  // Find starts below the current row

    m_form->document().setCurrentRow(1);
    // "CAT" with case off matches "cat one" on the current row 1, which is replaced in place, and
    // the current row stays 1.
    FindReplaceDialog *dialog = openDialog("FindandReplace1", "CAT", "cow");
    QVERIFY(dialog);
    press(dialog, "btnReplace");
    QCOMPARE(gridColumn(m_form->document().grid(), 1), (QStringList{"cow one", "cat two", "dog"}));
    QCOMPARE(m_form->document().currentRow(), 1);
    press(dialog, "btnReplace");
    QCOMPARE(gridColumn(m_form->document().grid(), 1), (QStringList{"cow one", "cow two", "dog"}));
    QCOMPARE(m_form->document().currentRow(), 2);
    QCOMPARE(m_form->document().grid().currentGridRow(), 2);
    // The clip's record takes the new text as well as the cell.
    QCOMPARE(m_form->document().grid().gridModel()->record(2)->text, QString("cow two"));
    press(dialog, "btnReplace");
    QCOMPARE(status(), QString("\"CAT\" could not be found."));
    QVERIFY(m_form->document().listChanged());  // a replaced text is a change to save
}

void TestFindReplace::replaceAllKeepsTheCurrentRowAndUpdatesRecords()
{
    makeForm({"skip a", "aa", "b", "a\u00A0a"}, {"t1", "t2", "t3", "t4"});
    m_form->document().setCurrentRow(2);
    m_form->document().setCurrentColumn(1);
    // Case on, and each "a" becomes "xa" from row 2 down.
    FindReplaceDialog *dialog = openDialog("FindandReplace1", "a", "xa", true);
    QVERIFY(dialog);
    press(dialog, "btnReplaceAll");
    // From the current row down; the row above keeps its text.
    QCOMPARE(gridColumn(m_form->document().grid(), 1), (QStringList{"skip a", "xaxa", "b", "xa\u00A0xa"}));
    QCOMPARE(m_form->document().currentRow(), 2);
    const ClipGridModel &model = *m_form->document().grid().gridModel();
    // Row 4 keeps its non-breaking space and its title; only the text changes.
    QCOMPARE(model.record(4)->text, QString("xa\u00A0xa"));
    QCOMPARE(model.record(4)->title, QString("t4"));
    // Replacing keeps each row's tag, 100 to 103, in order.
    QCOMPARE(gridTags(m_form->document().grid()), (QList<int>{100, 101, 102, 103}));
    QVERIFY(m_form->document().listChanged());
}

void TestFindReplace::nothingToReplaceLeavesEveryCell()
{
    makeForm({"one", "two"});
    m_form->document().setCurrentRow(1);
    m_form->document().setCurrentColumn(1);
    FindReplaceDialog *dialog = openDialog("FindandReplace1", "zzz", "y");
    press(dialog, "btnReplaceAll");
    QCOMPARE(gridColumn(m_form->document().grid(), 1), (QStringList{"one", "two"}));
    // With no match anywhere, replace all reports the same message as Find.
    QCOMPARE(status(), QString("\"zzz\" could not be found."));
}

void TestFindReplace::findNextInTheReplaceDialogUsesItsText()
{
    makeForm({"x", "red", "blue", "blue"});
    m_form->document().setCurrentRow(1);
    m_form->document().setCurrentColumn(1);
    // Find is opened with "red" but never pressed.
    openDialog("Find1", "red");
    FindReplaceDialog *dialog = openDialog("FindandReplace1", "blue", "green");
    // The replace dialog searches its own "blue" from row 1 and stops at row 3; Find Next changes
    // no cell.
    press(dialog, "btnFindNext");
    QCOMPARE(m_form->document().currentRow(), 3);
    QCOMPARE(gridColumn(m_form->document().grid(), 1), (QStringList{"x", "red", "blue", "blue"}));
}

void TestFindReplace::findAndReplaceShareTheTextSearchedLast()
{
    makeForm({"x", "red", "blue"});
    // Match case on, with "RED" to search for.
    FindReplaceDialog *find = openDialog("Find1", "RED", {}, true);
    press(find, "btnFindNext");
    find->close();
    // A Replace opened later starts with what Find searched for.
    m_form->action("FindandReplace1")->trigger();
    auto *replace = m_form->findChild<FindReplaceDialog *>("ReplaceDialog1");
    QVERIFY(replace);
    QCOMPARE(replace->FindText(), QString("RED"));
    QVERIFY(replace->MatchCase());
    // Text typed but not searched for stays in its own dialog.
    replace->SetFindText("typed");
    QCOMPARE(find->FindText(), QString("RED"));
    // A search in Replace reaches Find, opened or not.
    replace->SetFindText("blue");
    replace->SetMatchCase(false);
    press(replace, "btnFindNext");
    QCOMPARE(find->FindText(), QString("blue"));
    QVERIFY(!find->MatchCase());
    // Opening Find again keeps the text set from Replace.
    m_form->action("Find1")->trigger();
    QCOMPARE(find->FindText(), QString("blue"));
    press(find, "btnFindNext");
    QCOMPARE(replace->FindText(), QString("blue"));
}

void TestFindReplace::noCurrentRowNeverTouchesTheTitles()
{
    makeForm({"Clip here"});
    ClipGrid &grid = m_form->document().grid();
    // setCell takes the column first: this is the heading text in row 0.
    grid.setCell(1, 0, "Clip");  // the title row's heading
    m_form->document().setCurrentRow(-1);           // after a press outside every row
    m_form->document().setCurrentColumn(1);
    FindReplaceDialog *dialog = openDialog("FindandReplace1", "Clip", "Item");
    // Even with no current row, replace all leaves the heading row and changes only row 1.
    press(dialog, "btnReplaceAll");
    QCOMPARE(grid.cell(1, 0), QString("Clip"));
    QCOMPARE(grid.cell(1, 1), QString("Item here"));
    m_form->document().setCurrentRow(-1);
    FindReplaceDialog *find = openDialog("Find1", "Item");
    press(find, "btnFindNext");
    // With no current row, Find starts at row 1, the first clip.
    QCOMPARE(m_form->document().currentRow(), 1);
}

SNAPHOLD_TEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
