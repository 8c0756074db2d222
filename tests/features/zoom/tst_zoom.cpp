/*
 * Tests the zoom editor, row colours, and the hover hints over grid cells too long to show. The
 * zoom editor replaces the clip grid with a text editor on one cell. Each test function gets a
 * fresh AppFixture from init. It adjusts config and then builds a shown MainWindow through
 * makeForm. Dialogs are answered by seams (FileDialogSeam, MessageBoxSeam, ColorDialogSeam), which
 * are primed before the action that opens them. Zoom is entered and left with toggleZoom or the
 * btnZoom and Contract1 actions. Afterwards the tests check what the editor showed and what was
 * written to cells, records, the clipboard or the changed flag.
 */
#include "AppFixture.h"
#include "GridFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/shell/ColorDialog.h"
#include "core/shell/FileDialogs.h"
#include "core/shell/MessageBoxes.h"
#include "document/GridHintWindow.h"
#include "document/ZoomText.h"
#include "features/editing/GridMouse.h"
#include "features/zoom/ZoomCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

// The zoom editor, the hints over cells that do not fit, and row colours.
class TestZoom : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editsKeepWhatTheUserDidNotTouch_data();
    void editsKeepWhatTheUserDidNotTouch();
    void enteringNeedsAClipRow_data();
    void enteringNeedsAClipRow();
    void showsTitleTextOrCell();
    void leavingWithoutChangesWritesNothingBack();
    void anEditGoesToItsOwnClipAndRecord();
    void saveStoresTheOpenEditorFirst();
    void listFileEditedAsTextIsSavedOnlyOnSave();
    void ctrlASelectsTheWholeText();
    void colourCommand();
    void colouredRowsDraw();
    void hintsOverCellsThatDoNotFit();
    void hugeClipHintIsBounded();

private:
    void makeForm(const QStringList &texts, const QStringList &titles = {});
    QImage rowImage(int row);
    void moveOver(int col, int row);

    // Created anew in init for every test function; makeForm writes its config before the window
    // is built.
    std::unique_ptr<AppFixture> m_app;
    // Set only by makeForm, so it stays null in tests that do not call it.
    std::unique_ptr<MainWindow> m_form;
};

void TestZoom::init()
{
    m_app = std::make_unique<AppFixture>();
}

void TestZoom::cleanup()
{
    // The window goes first, while the AppFixture it was built on still exists. The colour seam is
    // reset so a colour queued in one test cannot answer a dialog in the next.
    m_form.reset();
    ColorDialogSeam::reset();
    m_app.reset();
}

void TestZoom::makeForm(const QStringList &texts, const QStringList &titles)
{
    // ClipRows counts the title row as well: two texts give rows 0 to 2, with titles in row 0 and
    // clips in rows 1 and 2.
    m_app->config.ClipRows = int(texts.size()) + 1;
    m_form = std::make_unique<MainWindow>();
    fillGrid(m_form->document().grid(), texts, titles);
    m_form->show();
    // Waits for exposure so visibility, geometry and grabbed pixels come from a laid-out window.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get(), Patience::deadline()));
}

// at and remove count positions in the editor text, which MemoDocumentText predicts, not in the
// original. In mixed, "crlf" starts at index 15 of the original but at 14 in the editor, where CR
// LF is one paragraph break. Positions count UTF-16 units, so in the surrogate row each emoji
// takes two and x sits at 3.
void TestZoom::editsKeepWhatTheUserDidNotTouch_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<int>("at");        // editor position of the edit
    QTest::addColumn<int>("remove");    // characters deleted there
    QTest::addColumn<QString>("typed"); // then typed there ("\n" is Enter)
    QTest::addColumn<QString>("result");
    const QString mixed = QString::fromUtf8("no\u00A0break\u2028line\r\ncrlf\rcr\nlf\tend");
    QTest::newRow("untouched") << mixed << 0 << 0 << "" << mixed;
    QTest::newRow("typed at the end") << mixed << int(MemoDocumentText(mixed).size()) << 0 << "!" << mixed + "!";
    QTest::newRow("typed at the start") << mixed << 0 << 0 << ">" << ">" + mixed;
    QTest::newRow("a word replaced in the middle")
        << mixed << 14 << 4 << "CRLF" << QString::fromUtf8("no\u00A0break\u2028line\r\nCRLF\rcr\nlf\tend");
    QTest::newRow("Enter in a CR LF text gives CR LF") << "a\r\nb" << 1 << 0 << "\n" << "a\r\n\r\nb";
    QTest::newRow("Enter in an LF text gives LF") << "a\nb" << 1 << 0 << "\n" << "a\n\nb";
    // In the editor "a\rb" becomes a, a break and b, so position 3 is the end; the lone CR must
    // come back as CR.
    QTest::newRow("a lone CR kept beside an edit") << "a\rb" << 3 << 0 << "c" << "a\rbc";
    QTest::newRow("a line break deleted") << "a\r\nb" << 1 << 1 << "" << "ab";
    QTest::newRow("everything deleted") << mixed << 0 << int(MemoDocumentText(mixed).size()) << "" << "";
    QTest::newRow("surrogate pairs") << QString::fromUtf8("😀 x 😀") << 3 << 1 << "y" << QString::fromUtf8("😀 y 😀");
}

void TestZoom::editsKeepWhatTheUserDidNotTouch()
{
    QFETCH(QString, original);
    QFETCH(int, at);
    QFETCH(int, remove);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    // The real editor, as the zoom editor uses it.
    QPlainTextEdit memo;
    // before is taken straight after loading, so MergeMemoEdit receives the original, the editor
    // text before the edit and the text after it. The rows expect every untouched part, such as
    // NBSP, U+2028 and mixed line breaks, to come back exactly as in the original.
    memo.setPlainText(original);
    const QString before = memo.document()->toRawText();
    // The data rows compute positions with MemoDocumentText, so it must match what the real editor
    // makes of the text.
    QCOMPARE(before, MemoDocumentText(original));
    QTextCursor cursor(memo.document());
    cursor.setPosition(at);
    // Selecting from at to at + remove and inserting replaces that range, the same as deleting it
    // and then typing.
    cursor.setPosition(at + remove, QTextCursor::KeepAnchor);
    cursor.insertText(typed);
    QCOMPARE(MergeMemoEdit(original, before, memo.document()->toRawText()), result);
}

void TestZoom::enteringNeedsAClipRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("opens");
    // Only rows 1 and 2 hold clips, so no current row (-1) and the title row must leave the grid
    // showing.
    QTest::newRow("no current row") << -1 << false;
    QTest::newRow("title row") << 0 << false;
    QTest::newRow("first clip") << 1 << true;
    QTest::newRow("last clip") << 2 << true;
}

void TestZoom::enteringNeedsAClipRow()
{
    QFETCH(int, row);
    QFETCH(bool, opens);
    makeForm({"one", "two"});
    m_form->document().setCurrentRow(row);
    m_form->action("btnZoom")->trigger();
    QCOMPARE(m_form->document().textEditor().isVisible(), opens);
    QCOMPARE(m_form->document().grid().isVisible(), !opens);
    QCOMPARE(m_form->features().zoom->isZoomed(), opens);
    if (!opens)
        return;
    // While the editor is open: Zoom Out only, and no editing commands.
    QVERIFY(!m_form->action("Expand1")->isEnabled());
    QVERIFY(!m_form->action("ZoomIn1")->isEnabled());
    QVERIFY(m_form->action("Contract1")->isEnabled());
    QVERIFY(!m_form->action("btnInsert")->isEnabled());
    QVERIFY(!m_form->action("btnDelete")->isEnabled());
    QVERIFY(!m_form->menuBar()->findChild<QMenu *>("Edit1")->menuAction()->isEnabled());
    QCOMPARE(m_form->action("btnZoom")->toolTip(), QString("Reduce Clip Contents"));
    // Zooming out must restore every command disabled above.
    m_form->action("Contract1")->trigger();
    QVERIFY(!m_form->document().textEditor().isVisible());
    QVERIFY(m_form->action("Expand1")->isEnabled());
    QVERIFY(!m_form->action("Contract1")->isEnabled());
    QVERIFY(m_form->action("btnInsert")->isEnabled());
    QVERIFY(m_form->menuBar()->findChild<QMenu *>("Edit1")->menuAction()->isEnabled());
    QCOMPARE(m_form->action("btnZoom")->toolTip(), QString("Expand Clip Contents"));
}

void TestZoom::showsTitleTextOrCell()
{
    // Column 0 opens the title and column 1 the text. Row 2's record is removed, yet the editor
    // must still show what fillGrid put in its cells. Opening a cell must not mark the editor
    // modified.
    makeForm({"text one", "text two"}, {"title one", "title two"});
    m_form->document().grid().gridModel()->setRecord(2, nullptr);
    struct Case {
        int col, row;
        const char *shown;
    } cases[] = {{0, 1, "title one"}, {1, 1, "text one"}, {0, 2, "title two"}, {1, 2, "text two"}};
    for (const Case &c : cases) {
        m_form->document().setCurrentColumn(c.col);
        m_form->document().setCurrentRow(c.row);
        m_form->features().zoom->toggleZoom();
        QCOMPARE(m_form->document().textEditor().toPlainText(), QString(c.shown));
        QVERIFY(!m_form->document().textEditor().document()->isModified());
        // Each case zooms out again before the next one sets another cell.
        m_form->features().zoom->toggleZoom();
    }
    QVERIFY(!m_form->document().grid().gridModel()->record(2));  // looking adds no record
}

void TestZoom::leavingWithoutChangesWritesNothingBack()
{
    // The text holds characters and breaks the editor would represent differently. Any write-back
    // after an unchanged session would alter the cell, so it must stay exactly as it was.
    const QString text = QString::fromUtf8("tab\there\u00A0nbsp\u2028ls\r\ncrlf\rcr");
    makeForm({text, "other"});
    m_form->document().setCurrentRow(1);
    m_form->document().setCurrentColumn(1);
    // The document's current cell and the grid's current cell are both set, so the editor opens on
    // column 1 of row 1.
    m_form->document().grid().setCurrentCell(1, 1);
    m_form->features().zoom->toggleZoom();
    // The selection moves meanwhile; nothing is written anywhere.
    m_form->document().grid().setCurrentCell(1, 2);
    m_form->features().zoom->toggleZoom();
    QCOMPARE(m_form->document().grid().cell(1, 1), text);
    QCOMPARE(m_form->document().grid().cell(1, 2), QString("other"));
    // Leaving copies the original text to the clipboard even though nothing was written back.
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QVERIFY(!m_form->document().listChanged());
}

void TestZoom::anEditGoesToItsOwnClipAndRecord()
{
    makeForm({"a\r\nb", "x", "y"}, {"t1", "t2", "t3"});
    ClipGrid &grid = m_form->document().grid();
    m_form->document().setCurrentRow(1);
    m_form->document().setCurrentColumn(1);
    grid.setCurrentCell(1, 1);
    QCOMPARE(grid.selectionTop(), 1);
    m_form->features().zoom->toggleZoom();
    QTextCursor cursor(m_form->document().textEditor().document());
    cursor.movePosition(QTextCursor::End);
    // The newline typed at the end becomes CR LF, matching the clip's existing breaks. The edit
    // reaches both the grid cell and the row's record, and the title is left alone.
    cursor.insertText("\nc");
    m_form->features().zoom->toggleZoom();
    QCOMPARE(grid.cell(1, 1), QString("a\r\nb\r\nc"));
    QCOMPARE(grid.gridModel()->record(1)->text, QString("a\r\nb\r\nc"));
    QCOMPARE(grid.gridModel()->record(1)->title, QString("t1"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("a\r\nb\r\nc"));
    QVERIFY(m_form->document().listChanged());

    // A title edited while the selection moved on goes to the clip it was
    // opened on, not to the row selected now.
    m_form->document().setCurrentRow(3);
    m_form->document().setCurrentColumn(0);
    m_form->features().zoom->toggleZoom();
    QCOMPARE(m_form->document().textEditor().toPlainText(), QString("t3"));
    m_form->document().textEditor().selectAll();
    m_form->document().textEditor().insertPlainText("new title");
    grid.setCurrentCell(1, 2);
    QCOMPARE(grid.selectionTop(), 2);
    m_form->features().zoom->toggleZoom();
    QCOMPARE(grid.cell(0, 3), QString("new title"));
    QCOMPARE(grid.cell(0, 2), QString("t2"));
    QCOMPARE(m_form->document().currentRow(), 3);
}

void TestZoom::saveStoresTheOpenEditorFirst()
{
    // Saving while zoomed must move the editor text into the grid before the file is written. Row
    // 1's record was removed here, and the write-back must create it again.
    makeForm({"old"});
    const QString file = m_app->home.path() + "/list.clp";
    m_app->config.LastUsedClipFile = file;
    writeFile(file, QByteArray());
    m_form->document().grid().gridModel()->setRecord(1, nullptr);
    m_form->document().setCurrentRow(1);
    m_form->document().setCurrentColumn(1);
    m_form->features().zoom->toggleZoom();
    m_form->document().textEditor().selectAll();
    m_form->document().textEditor().insertPlainText("new");
    m_form->action("SaveClipList1")->trigger();
    QCOMPARE(m_form->document().grid().cell(1, 1), QString("new"));
    QVERIFY(m_form->document().grid().gridModel()->record(1));
    QVERIFY(readAll(file).contains("new"));
}

// EditClipList1 opens a list file as raw text in the zoom editor. Leaving asks "Save Clipboard
// List?". Cancel stays in the editor, while Discard and Save both close it, and only Save writes
// the file. Either way the grid cell stays as it was and the clipboard ends with the edited text.
void TestZoom::listFileEditedAsTextIsSavedOnlyOnSave()
{
    makeForm({"clip"});
    const QString file = m_app->home.path() + "/edited.clp";
    const QByteArray original = "\x01\t1\t-16777211\t\r\nfirst\r\n\x0c\r\n";
    // The file is written and later compared as raw bytes, so readAll shows any change the editor
    // makes to it.
    writeFile(file, original);
    // Cancel (and Escape, the close button) leaves the text open as it is.
    FileDialogSeam::setNextFileName(file);
    m_form->action("EditClipList1")->trigger();
    m_form->document().textEditor().moveCursor(QTextCursor::End);
    m_form->document().textEditor().insertPlainText("kept open");
    MessageBoxSeam::setNextAnswer(QMessageBox::Cancel);
    m_form->features().zoom->toggleZoom();
    QCOMPARE(MessageBoxSeam::lastText(), QString("Save Clipboard List?"));
    QVERIFY(m_form->document().editingListText());
    QVERIFY(m_form->document().textEditor().toPlainText().endsWith("kept open"));
    QCOMPARE(readAll(file), original);
    // Discard closes the text without writing, so the loop starts from the unchanged file.
    MessageBoxSeam::setNextAnswer(QMessageBox::Discard);
    m_form->features().zoom->toggleZoom();
    QVERIFY(!m_form->document().editingListText());

    for (const auto answer : {QMessageBox::Discard, QMessageBox::Save}) {
        FileDialogSeam::setNextFileName(file);
        m_form->action("EditClipList1")->trigger();
        QVERIFY(m_form->document().editingListText());
        QVERIFY(m_form->document().textEditor().toPlainText().contains("first"));
        m_form->document().textEditor().moveCursor(QTextCursor::End);
        m_form->document().textEditor().insertPlainText("more");
        MessageBoxSeam::setNextAnswer(answer);
        // The toggle closes the list file; it never loads a clip over it.
        m_form->features().zoom->toggleZoom();
        QCOMPARE(MessageBoxSeam::lastText(), QString("Save Clipboard List?"));
        QVERIFY(!m_form->document().editingListText());
        QVERIFY(!m_form->document().textEditor().isVisible());
        QVERIFY(!m_form->features().zoom->isZoomed());
        // Only the Save answer appends "more" to the file on disk.
        QCOMPARE(readAll(file).endsWith("more"), answer == QMessageBox::Save);
        QCOMPARE(m_form->document().grid().cell(1, 1), QString("clip"));
        QVERIFY(QGuiApplication::clipboard()->text().endsWith("more"));
    }
}

void TestZoom::ctrlASelectsTheWholeText()
{
    makeForm({"several words\r\nand lines"});
    m_form->features().zoom->toggleZoom();
    // The cursor starts at the end to show that Ctrl+A selects everything, not just from the
    // cursor. selectedText reports the paragraph break as U+2029.
    m_form->document().textEditor().moveCursor(QTextCursor::End);
    QTest::keyClick(&m_form->document().textEditor(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_form->document().textEditor().textCursor().selectedText(), QString("several words\u2029and lines"));
}

void TestZoom::colourCommand()
{
    makeForm({"a", "b", "c"});
    ClipGridModel &model = *m_form->document().grid().gridModel();
    // Removing row 2's record tests that the colour command creates one.
    model.setRecord(2, nullptr);
    // No current clip row: nothing is asked.
    m_form->document().setCurrentRow(0);
    ColorDialogSeam::setNextColor(Qt::red);
    m_form->action("ChangeColor1")->trigger();
    QCOMPARE(model.record(1)->color, clWindow);
    ColorDialogSeam::reset();

    // A row without a record gets one, of type 1.
    m_form->document().setCurrentRow(2);
    ColorDialogSeam::setNextColor(QColor(0x11, 0x22, 0x33));
    m_form->action("ChangeColor1")->trigger();
    QVERIFY(model.record(2));
    QCOMPARE(model.record(2)->type, quint16(1));
    // The stored value has red in its low byte, so QColor(0x11, 0x22, 0x33) becomes 0x332211.
    QCOMPARE(model.record(2)->color, qint32(0x332211));
    // The new record takes its text from the grid cell, here b.
    QCOMPARE(model.record(2)->text, QString("b"));
    QCOMPARE(model.record(1)->color, clWindow);  // only the current row

    QVERIFY(m_form->document().listChanged());  // a colour is a change of the list

    // The chooser opens with the last colour; Cancel changes nothing.
    m_form->document().setListChanged(false);
    m_form->document().setCurrentRow(3);
    ColorDialogSeam::setNextColor(QColor());
    m_form->action("ChangeColor1")->trigger();
    // The dialog starts from the colour chosen last, not from row 3's own.
    QCOMPARE(ColorDialogSeam::lastInitialColor(), QColor(0x11, 0x22, 0x33));
    QCOMPARE(model.record(3)->color, clWindow);
    QVERIFY(!m_form->document().listChanged());
}

// Grabs only column 1 of a row from the viewport. Rows with equal text and equal colour give equal
// images, which is why colouredRowsDraw fills every row with the same text.
QImage TestZoom::rowImage(int row)
{
    ClipGrid &grid = m_form->document().grid();
    const QRect r = grid.visualRect(grid.gridModel()->viewIndex(1, row));
    return grid.viewport()->grab(r).toImage();
}

void TestZoom::colouredRowsDraw()
{
    makeForm({"same", "same", "same"});
    ClipGrid &grid = m_form->document().grid();
    ClipGridModel &model = *grid.gridModel();
    grid.clearSelection();
    grid.selectionModel()->clearCurrentIndex();  // no focus frame on any row
    // An explicit clWindow and a missing record must both paint like row 1, which has no colour
    // set.
    model.setClipColor(2, clWindow);
    model.setRecord(3, nullptr);
    grid.viewport()->repaint();
    // The window colour draws exactly like a row without a colour or a record.
    QCOMPARE(rowImage(2), rowImage(1));
    QCOMPARE(rowImage(3), rowImage(1));

    model.setClipColor(1, 0x00FF00);  // green
    grid.viewport()->repaint();
    const QImage plain = rowImage(1);
    // One pixel three in from the right edge at mid height is sampled as the row's background.
    QCOMPARE(plain.pixelColor(plain.width() - 3, plain.height() / 2), QColor(0, 255, 0));
    // Selected, it keeps its colour.
    grid.selectRow(0);
    grid.viewport()->repaint();
    const QImage selected = rowImage(1);
    // (The style may lay a light sheen over a selected row.)
    const QColor kept = selected.pixelColor(selected.width() - 3, selected.height() / 2);
    // The bounds allow for a sheen, but green must still clearly dominate.
    QVERIFY2(kept.green() > 0xE0 && kept.red() < 0x30 && kept.blue() < 0x30, qPrintable(kept.name()));
}

// Moves the mouse to the centre of a cell, so GridMouse treats it as a hover on that cell.
void TestZoom::moveOver(int col, int row)
{
    ClipGrid &grid = m_form->document().grid();
    const QRect r = grid.visualRect(grid.gridModel()->viewIndex(col, row));
    QTest::mouseMove(grid.viewport(), r.center());
}

void TestZoom::hintsOverCellsThatDoNotFit()
{
    // Set before makeForm; the test later switches it off with the window open, which shows it is
    // read on each hover.
    m_app->config.ShowGridHints = true;
    makeForm({"short", ""});
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get(), Patience::deadline()));
    ClipGrid &grid = m_form->document().grid();
    // A first line longer than the longest hint holds, measured in the grid's
    // font, whatever font that is: wider than the whole screen on every one
    // of the hint's lines, a space more for each line break.
    const QString unit = "long clip text ";
    const int screenWidth = grid.screen()->availableGeometry().width();
    // Each preview line must be wider than the screen. For example, on a 1920-pixel screen with a
    // 4-pixel space and a 100-pixel unit, one line needs 1924 / 100 = 19.24 units. The integer
    // division rounds down, and the + 2 covers the loss.
    const int lineWidth = screenWidth + grid.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const int repeats = GridHintWindow::PreviewLines * lineWidth / grid.fontMetrics().horizontalAdvance(unit) + 2;
    grid.setCell(1, 2, unit.repeated(repeats) + "\r\nsecond line");
    GridMouse &mouse = *m_form->features().gridMouse;
    // No timer runs before the first hover.
    QVERIFY(!mouse.hintTimer().isActive());

    moveOver(1, 2);
    QVERIFY(mouse.gridHint());
    QVERIFY(mouse.gridHint()->isVisible());
    QVERIFY(mouse.hintTimer().isActive());
    // A preview of the clip, cut with an ellipsis, wrapped at about half the screen.
    const QString hint = mouse.gridHint()->HintText();
    QVERIFY2(hint.startsWith("long clip text long clip text") && hint.endsWith(QChar(0x2026)), qPrintable(hint));
    const QRect cell = grid.visualRect(grid.gridModel()->viewIndex(1, 2));
    // The hint sits one pixel up and left of the cell's top-left corner in screen coordinates, and
    // it is at most half the available screen width plus one pixel wide.
    QCOMPARE(mouse.gridHint()->geometry().topLeft(), grid.viewport()->mapToGlobal(cell.topLeft()) - QPoint(1, 1));
    QVERIFY(mouse.gridHint()->width() <= grid.screen()->availableGeometry().width() / 2 + 1);

    // Moving onto a cell whose text fits removes the hint and stops the timer at once.
    moveOver(1, 1);  // a cell that fits
    QVERIFY(!mouse.gridHint());
    QVERIFY(!mouse.hintTimer().isActive());
    moveOver(1, 2);
    QVERIFY(mouse.gridHint());

    // Off the grid: the timer takes the hint away.
    QCursor::setPos(m_form->mapToGlobal(QPoint(-50, -50)));
    mouse.showPendingHint();
    QVERIFY(!mouse.gridHint());
    QVERIFY(!mouse.hintTimer().isActive());

    // With the setting off there are no hints.
    m_app->config.ShowGridHints = false;
    moveOver(1, 2);
    QVERIFY(!mouse.gridHint());
}

void TestZoom::hugeClipHintIsBounded()
{
    m_app->config.ShowGridHints = true;
    // Both the first line's length and the line count exceed what a hint can show. The hint must
    // stay under 200000 characters, start with the text's beginning and fit on the whole screen.
    QString huge = QString("0123456789").repeated(1000000);  // 10 million characters, one line
    huge += QString("\nline").repeated(100000);
    makeForm({huge});
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get(), Patience::deadline()));
    moveOver(1, 1);
    const GridMouse &mouse = *m_form->features().gridMouse;
    QVERIFY(mouse.gridHint());
    const QRect screen = m_form->document().grid().screen()->geometry();
    QVERIFY(mouse.gridHint()->HintText().size() < 200000);
    QVERIFY(mouse.gridHint()->HintText().startsWith("0123456789"));
    QVERIFY(mouse.gridHint()->width() <= screen.width());
    QVERIFY(mouse.gridHint()->height() <= screen.height());
}

SNAPHOLD_TEST_MAIN(TestZoom)
#include "tst_zoom.moc"
