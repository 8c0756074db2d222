/*
 * Tests text import and export in two layers: table-driven checks of the plain conversion
 * functions, and command tests on a real MainWindow. Each command test builds the window over an
 * AppFixture and queues a file name and a message-box answer through the dialog seams. It then
 * triggers an action or feature method and inspects the grid, the document's change flags, the
 * status text and the saved config. init must run before makeForm, because makeForm writes
 * ClipRows into the fixture's config before constructing the window.
 */
#include "AppFixture.h"
#include "GridFixture.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "features/lists/TextFileCommands.h"
#include "storage/TextTransfer.h"

#include <QLabel>
#include <QTest>

#include <sys/stat.h>

// Text import and export: the text rules as plain functions, and the three
// commands of the main window on real files.
class TestTextTransfer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void importLines_data();
    void importLines();
    void clipText_data();
    void clipText();
    void unmarkedLatin1IsNotGuessed();
    void exportBytes_data();
    void exportBytes();
    void dialogFilter();
    void commandsAreEnabled();
    void importAsList();
    void importCancelledOrRefusedKeepsTheList_data();
    void importCancelledOrRefusedKeepsTheList();
    void loadIntoClip();
    void exportClip();

private:
    void makeForm(int rows = 6);
    // Column 1 of the grid holds clip texts; column 0 holds titles, which the tests check
    // separately.
    QStringList clips() const { return gridColumn(m_form->document().grid(), 1); }

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<MainWindow> m_form;
    // Ends in a slash, so file names are appended directly.
    QString m_dir;
};

void TestTextTransfer::init()
{
    m_app = std::make_unique<AppFixture>();
    m_app->config.PromptToSaveChangesOnClose = false;
    m_dir = m_app->home.path() + "/texts/";
    QDir().mkpath(m_dir);
}

void TestTextTransfer::cleanup()
{
    // The window is destroyed before the fixture, the reverse of the order in which they were
    // created.
    m_form.reset();
    m_app.reset();
}

void TestTextTransfer::makeForm(int rows)
{
    // Set before construction. With the default of 6, the clip column read in importAsList has
    // five entries.
    m_app->config.ClipRows = rows;
    m_form = std::make_unique<MainWindow>();
}

void TestTextTransfer::importLines_data()
{
    // maxLines caps the result, cut marks the bytes as only the start of a file, and more is
    // whether lines were left unread.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("more");
    QTest::newRow("abc, empty, def") << QByteArray("abc\r\n\r\ndef\r\n") << 5 << false << QStringList{"abc", "", "def"} << false;
    // Nine lines into two rows: only two come back and more is set. An exact fit in the next row
    // leaves it clear.
    QTest::newRow("more lines than rows") << QByteArray("1\n2\n3\n") << 2 << false << QStringList{"1", "2"} << true;
    QTest::newRow("exactly as many") << QByteArray("1\n2\n") << 2 << false << QStringList{"1", "2"} << false;
    QTest::newRow("last line without its end") << QByteArray("a\r\nb") << 5 << false << QStringList{"a", "b"} << false;
    // A CR not followed by LF is removed rather than splitting the line, so "a\rb" becomes "ab".
    QTest::newRow("a lone CR is dropped") << QByteArray("a\rb\r\n") << 5 << false << QStringList{"ab"} << false;
    // A 0x1A byte at the start of a line ends the import, so "b" and "c" after it are lost.
    QTest::newRow("end mark at a line start") << QByteArray("a\r\n\x1a" "b\r\nc\r\n") << 5 << false << QStringList{"a"} << false;
    // Inside a line, 0x1A only drops the rest of that line: "ab" survives and the next line "ef"
    // is still read.
    QTest::newRow("end mark inside a line") << QByteArray("ab\x1a" "cd\r\nef") << 5 << false << QStringList{"ab", "ef"} << false;
    QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\n") << 5 << false << QStringList{QString::fromUtf8("caf\u00e9")} << false;
    // When cut is set, the trailing "bb" without a line end counts as incomplete, so it is left
    // out and more is set.
    QTest::newRow("the start of a longer file") << QByteArray("aaa\nbb") << 5 << true << QStringList{"aaa"} << true;
    QTest::newRow("empty") << QByteArray() << 5 << false << QStringList{} << false;
}

void TestTextTransfer::importLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, maxLines);
    QFETCH(bool, cut);
    QFETCH(QStringList, lines);
    QFETCH(bool, more);
    // Starts opposite to the expected value, so the check fails if ImportTextLines never writes
    // the flag.
    bool gotMore = !more;
    QCOMPARE(ImportTextLines(bytes, maxLines, cut, &gotMore), lines);
    QCOMPARE(gotMore, more);
}

void TestTextTransfer::clipText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Every line of clip text ends in CR LF, the last one included; an empty file stays empty.
    QTest::newRow("no final break") << QByteArray("abc") << "abc\r\n";
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << "a\r\nb\r\n";
    QTest::newRow("lone CR") << QByteArray("a\rb") << "a\r\nb\r\n";
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n") << "a\r\n\r\n";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("utf-8 with its mark") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9") << QString::fromUtf8("caf\u00e9\r\n");
    QTest::newRow("utf-8 without a mark, in the locale's utf-8")
        << QByteArray("caf\xC3\xA9") << QString::fromUtf8("caf\u00e9\r\n");
    // The explicit length of 8 keeps the embedded zero bytes that the UTF-16 little-endian text
    // needs.
    QTest::newRow("utf-16 with its mark") << QByteArray("\xFF\xFEh\0i\0\n\0", 8) << "hi\r\n";
}

void TestTextTransfer::clipText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(ClipTextFromFile(bytes), text);
}

void TestTextTransfer::unmarkedLatin1IsNotGuessed()
{
    // Without a mark the locale's encoding decides; a Latin-1 byte is not café.
    QVERIFY(!ClipTextFromFile("caf\xE9").startsWith(QString::fromUtf8("caf\u00e9")));
}

void TestTextTransfer::exportBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Export writes UTF-16 little-endian after an FF FE mark and appends CR LF. fromHex skips the
    // spaces, which only group the bytes.
    QTest::newRow("abc") << "abc" << QByteArray::fromHex("FFFE610062006300 0D000A00");
    QTest::newRow("lone breaks become CR LF") << "a\nb\rc" << QByteArray::fromHex("FFFE 6100 0D000A00 6200 0D000A00 6300 0D000A00");
    QTest::newRow("empty") << "" << QByteArray::fromHex("FFFE");
    // U+1F600 is written as the surrogate pair D83D DE00, each unit low byte first.
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("\U0001F600") << QByteArray::fromHex("FFFE 3DD8 00DE 0D000A00");
}

void TestTextTransfer::exportBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ExportedClipBytes(text), bytes);
}

void TestTextTransfer::dialogFilter()
{
    // Pipe-separated description and pattern pairs become Qt's ";;" filter. The pattern *.TXT is
    // listed in the parentheses together with *.txt.
    QCOMPARE(DialogFilter("Text files (*.txt)|*.TXT|All files (*.*)|*.*"),
             QString("Text files (*.TXT *.txt);;All files (*.*)"));
}

void TestTextTransfer::commandsAreEnabled()
{
    m_app->config.VisibleToolBarButtons = 0x7FE;  // every button shown
    makeForm();
    // The toolbar button btnExportClip is checked along with the menu actions.
    for (const char *name : {"ImportTextFile1", "ImportTextFileIntoCell1", "ExportCliptoFile1", "LoadTextFileIntoClip1",
                             "SaveCliptoTextFile1", "btnExportClip", "BackupClipLists1", "RestoreClipLists1"})
        QVERIFY2(m_form->action(name)->isEnabled(), name);
}

void TestTextTransfer::importAsList()
{
    const QString file = m_dir + "three.txt";
    writeFile(file, "abc\r\n\r\ndef\r\n");
    // Set beforehand so the last check can show that importing text does not change the remembered
    // clip file.
    m_app->config.LastUsedClipFile = m_app->config.ClipFolderLocation + "before.clp";
    makeForm();
    m_form->document().grid().setCell(0, 5, "old title");
    m_form->document().grid().setCell(1, 5, "old clip");
    m_form->document().setListChanged(true);
    // The list is marked changed, so the answer for the unsaved-changes prompt is queued before
    // the command runs.
    MessageBoxSeam::setNextAnswer(QMessageBox::Discard);
    FileDialogSeam::setNextFileName(file);
    m_form->action("ImportTextFile1")->trigger();
    // The three lines fill the first rows, including the empty one, and the rows below are
    // cleared.
    QCOMPARE(clips(), (QStringList{"abc", "", "def", "", ""}));
    QCOMPARE(gridColumn(m_form->document().grid(), 0), (QStringList{"", "", "", "", ""}));
    // Model records run one above the view rows, so record 3 holds the third imported line.
    QCOMPARE(m_form->document().grid().gridModel()->record(3)->text, QString("def"));
    // An import counts as a fresh list, so both change flags end up cleared.
    QVERIFY(!m_form->document().listChanged());
    QVERIFY(!m_form->document().grid().modified());
    QCOMPARE(m_app->config.LastUsedClipFile, m_app->config.ClipFolderLocation + "before.clp");

    // More lines than rows: every row filled, the rest left in the file, and said.
    QByteArray many;
    for (int i = 1; i <= 9; ++i)
        many += QByteArray::number(i) + "\n";
    writeFile(file, many);
    FileDialogSeam::setNextFileName(file);
    // Nine lines against five rows: the first five are kept and the status line reports the rest.
    m_form->features().textFiles->importTextFile();
    QCOMPARE(clips(), (QStringList{"1", "2", "3", "4", "5"}));
    QVERIFY(m_form->statusText().contains("the rest of the file was not imported"));
}

void TestTextTransfer::importCancelledOrRefusedKeepsTheList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("status");
    // An empty expected status matches any status text, so a cancel only has to keep the list.
    QTest::newRow("cancelled") << "cancel" << "";
    QTest::newRow("a folder") << "folder" << "It is not a regular file";
    QTest::newRow("a pipe") << "pipe" << "It is not a regular file";
    QTest::newRow("one line beyond the size limit") << "huge" << "The file is too large";
}

void TestTextTransfer::importCancelledOrRefusedKeepsTheList()
{
    QFETCH(QString, kind);
    QFETCH(QString, status);
    const QString file = m_dir + "bad.txt";
    if (kind == "folder")
        QDir().mkpath(file);
    if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    if (kind == "huge") {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The resized file holds only zero bytes, so it is one line with no line end, and it
        // passes the size limit by ten bytes.
        QVERIFY(f.resize(MaxTextFileSize + 10));  // sparse, and all one line
    }
    makeForm();
    m_form->document().grid().setCell(1, 1, "mine");
    m_form->document().setListChanged(true);
    // Clears the status so that only the message from this import can match.
    m_form->showStatus(QString());
    MessageBoxSeam::setNextAnswer(QMessageBox::Discard);
    // An empty file name stands for the user cancelling the dialog.
    FileDialogSeam::setNextFileName(kind == "cancel" ? QString() : file);
    m_form->features().textFiles->importTextFile();
    QCOMPARE(clips().first(), QString("mine"));
    QVERIFY(m_form->document().listChanged());
    QVERIFY2(m_form->statusText().contains(status), qPrintable(m_form->statusText()));

    if (kind == "huge") {
        // Loading it into a clip is refused too, and the clip keeps its text.
        m_form->document().grid().selectRow(0);
        FileDialogSeam::setNextFileName(file);
        m_form->features().textFiles->loadTextFileIntoClip();
        QCOMPARE(clips().first(), QString("mine"));
        QVERIFY(m_form->statusText().contains("The file is too large"));
    }
}

void TestTextTransfer::loadIntoClip()
{
    const QString file = m_dir + "abc.txt";
    writeFile(file, "abc");
    makeForm();
    m_form->document().grid().clearSelection();
    // With no selection the command stops before the dialog, so this queued name is left unused
    // and is cleared below.
    FileDialogSeam::setNextFileName(file);  // must not be asked
    m_form->action("ImportTextFileIntoCell1")->trigger();
    QCOMPARE(m_form->statusText(), QString("You must select a cell first."));
    QCOMPARE(clips().first(), QString());
    FileDialogSeam::reset();

    m_form->document().grid().setCell(0, 2, "title stays");
    // A title and a colour are set on the target row to show that loading replaces only the clip
    // text.
    m_form->document().grid().gridModel()->setClipColor(2, 255);
    m_form->document().setListChanged(false);
    m_form->document().grid().selectRow(1);  // view row 1 is clip row 2
    FileDialogSeam::setNextFileName(file);
    m_form->action("LoadTextFileIntoClip1")->trigger();
    QCOMPARE(m_form->document().currentRow(), 2);
    // The loaded text gets the CR LF line end of ClipTextFromFile, both in the view cell and in
    // the model record.
    QCOMPARE(m_form->document().grid().cell(1, 2), QString("abc\r\n"));
    QCOMPARE(m_form->document().grid().gridModel()->record(2)->text, QString("abc\r\n"));
    QCOMPARE(m_form->document().grid().cell(0, 2), QString("title stays"));
    QCOMPARE(m_form->document().grid().gridModel()->record(2)->color, 255);
}

void TestTextTransfer::exportClip()
{
    m_app->config.LastUsedClipFile = m_app->config.ClipFolderLocation + "Work.clp";
    makeForm();
    m_form->document().grid().setCell(1, 1, "abc");
    m_form->document().setCurrentRow(1);
    QDir().mkpath(m_dir + "out");
    const QString file = m_dir + "out/abc.txt";
    FileDialogSeam::setNextFileName(file);
    m_form->action("ExportCliptoFile1")->trigger();
    QCOMPARE(readAll(file), QByteArray::fromHex("FFFE610062006300 0D000A00"));
    // The chosen folder is remembered with a trailing slash.
    QCOMPARE(m_app->config.LastExportFolder, m_dir + "out/");

    // Replacing an export is atomic: a failed write keeps the old file whole.
    writeFile(m_dir + "old.txt", "old");
    // Removing write permission on the folder makes writing the replacement fail.
    QVERIFY(QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::ExeOwner));
    m_form->document().grid().setCell(1, 1, "new");
    FileDialogSeam::setNextFileName(m_dir + "old.txt");
    m_form->features().textFiles->exportClipToFile();
    // Write permission is restored so the fixture can later remove the folder.
    QFile::setPermissions(m_dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Root ignores folder permissions, so the write may succeed and these checks are skipped.
    if (::geteuid() != 0) {
        QCOMPARE(readAll(m_dir + "old.txt"), QByteArray("old"));
        QVERIFY(m_form->statusText().contains("old.txt"));
    }
    // The folder is remembered even though the write failed.
    QCOMPARE(m_app->config.LastExportFolder, m_dir);

    m_form->document().setCurrentRow(-1);  // no current clip: nothing happens, no dialog
    FileDialogSeam::setNextFileName(m_dir + "none.txt");
    m_form->features().textFiles->exportClipToFile();
    QVERIFY(!QFile::exists(m_dir + "none.txt"));
}

SNAPHOLD_TEST_MAIN(TestTextTransfer)
#include "tst_texttransfer.moc"
