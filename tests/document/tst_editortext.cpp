/*
 * Tests how text edited in a QPlainTextEdit is turned back into a clip's text. MergeEditedText
 * compares the original with the editor's document text, keeps the original's line breaks wherever
 * they survive, and gives new line breaks the break passed in. The round trip loads a text with
 * SetEditorText and reads it back with EditorText.
 */
#include "TestMain.h"
#include "document/EditorText.h"

#include <QPlainTextEdit>
#include <QTest>

// What a multi-line editor gives back for a text it was loaded with.
class TestEditorText : public QObject
{
    Q_OBJECT
private slots:
    void merge_data();
    void merge();
    void editorRoundTrip();
};

void TestEditorText::merge_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("document");  // what the editor holds afterwards
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QString>("merged");
    // CR LF, LF, CR, a paragraph separator, a no-break space and a line separator, so that each
    // kind of break must come back as it was.
    const QString mixed = "a\r\nb\nc\rd\u2029e\u00a0f\u2028g\r\n";
    QTest::newRow("unchanged: every break and character as it was")
        << mixed << DocumentTextFor(mixed) << "\n" << mixed;
    // The editor shows the CR LF as one paragraph separator; typing after it keeps the CR LF.
    QTest::newRow("typed after a CR LF") << "a\r\nb" << "a\u2029xb" << "\n" << "a\r\nxb";
    QTest::newRow("a new line takes the clip's break") << "ab" << "a\u2029b" << "\r\n" << "a\r\nb";
    QTest::newRow("a line break deleted") << "a\r\nb" << "ab" << "\n" << "ab";
    QTest::newRow("a typed line separator is a line break; the old one stays")
        << "a\u2028b" << "a\u2028b\u2028c" << "\n" << "a\u2028b\nc";
    QTest::newRow("all replaced") << "old\r\n" << "new" << "\n" << "new";
    // The added "a" matches without disturbing the trailing break, so the paragraph separator
    // still maps back to the original CR LF.
    QTest::newRow("a repeated character added") << "aa\r\n" << "aaa\u2029" << "\n" << "aaa\r\n";
}

void TestEditorText::merge()
{
    QFETCH(QString, original);
    QFETCH(QString, document);
    QFETCH(QString, lineBreak);
    QFETCH(QString, merged);
    QCOMPARE(MergeEditedText(original, document, lineBreak), merged);
}

void TestEditorText::editorRoundTrip()
{
    // The editor's own document holds exactly what DocumentTextFor says.
    const QString text = "x\u00a0y\r\nz\u2028w\u2029v\rq\n\tt\x01\x0c\r\n";
    QPlainTextEdit editor;
    SetEditorText(editor, text);
    QCOMPARE(editor.document()->toRawText(), DocumentTextFor(text));
    // Reading back with "\n" as the break gives the original text exactly, so no break was
    // rewritten to "\n".
    QCOMPARE(EditorText(editor, u"\n"), text);
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText("end");
    // Text typed at the end is appended while everything before it keeps its original form.
    QCOMPARE(EditorText(editor, u"\n"), text + "end");
}

SNAPHOLD_TEST_MAIN(TestEditorText)
#include "tst_editortext.moc"
