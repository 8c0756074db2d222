#include "AppFixture.h"
#include "GridFixture.h"
#include "StandInWindow.h"
#include "TestMain.h"
#include "core/shell/Error.h"
#include "document/ClipGrid.h"
#include "document/ClipListDocument.h"
#include "features/editing/EditCommands.h"
#include "features/find/FindCommands.h"
#include "features/find/FindReplaceDialog.h"
#include "features/zoom/ZoomCommands.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The list features on a bare clip list document and a stand-in window:
// what they are given is all they need.
class TestListFeatures : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editingWorksOnTheDocument();
    void findTellsTheWindowWhatItCouldNotFind();
    void zoomAnswersTheDocumentsCallForOpenEditors();
    void zoomReportsAClipboardFailureInTheStatus();

private:
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<StandInWindow> m_window;
    ClipGrid *m_grid = nullptr;  // in the stand-in window, as in the main window
    QPlainTextEdit *m_editor = nullptr;
    std::unique_ptr<ClipListDocument> m_document;
};

void TestListFeatures::init()
{
    m_app = std::make_unique<AppFixture>();
    m_window = std::make_unique<StandInWindow>();
    // The grid and the editor belong to the window's widget; cleanup() resets the document first
    // because it was built over both of them.
    m_grid = new ClipGrid(&m_window->widget);
    m_editor = new QPlainTextEdit(&m_window->widget);
    m_document = std::make_unique<ClipListDocument>(*m_grid, *m_editor);
    // Rows 1 to 3 hold apple, banana and cherry.
    fillGrid(*m_grid, {"apple", "banana", "cherry"});
}

void TestListFeatures::cleanup()
{
    m_document.reset();
    m_window.reset();
    m_app.reset();
}

void TestListFeatures::editingWorksOnTheDocument()
{
    // The last argument is a callback left empty here.
    EditCommands editing(*m_document, *m_window, [] {});
    m_document->setCurrentRow(1);
    // "apple" at row 1 moves down past banana, and the current row follows it to 2.
    editing.moveClipDown();
    QCOMPARE(gridColumn(*m_grid, 1), QStringList({"banana", "apple", "cherry"}));
    QCOMPARE(m_document->currentRow(), 2);
    // The empty clip goes in at current row 2, above apple.
    editing.insertClip();
    QCOMPARE(gridColumn(*m_grid, 1), QStringList({"banana", "", "apple", "cherry"}));
    QVERIFY(m_document->listChanged());

    // Clearing asks first; after Yes the list is empty, unchanged and has no file.
    m_document->setFileName(m_app->home.path() + "/fruit.clp");
    MessageBoxSeam::setNextAnswer(QMessageBox::No);
    editing.clearClipList();
    QCOMPARE(gridColumn(*m_grid, 1).first(), QString("banana"));
    MessageBoxSeam::setNextAnswer(QMessageBox::Yes);
    editing.clearClipList();
    QCOMPARE(gridColumn(*m_grid, 1).join(QString()), QString());
    QVERIFY(!m_document->listChanged());
    QVERIFY(m_document->fileName().isEmpty());
}

void TestListFeatures::findTellsTheWindowWhatItCouldNotFind()
{
    FindCommands finding(*m_document, *m_window);
    m_document->setCurrentRow(1);
    // Opens the dialog only; the search begins with the click below, starting below row 1.
    finding.find();
    FindReplaceDialog *dialog = finding.findDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), &m_window->widget);
    dialog->SetFindText("cherry");
    dialog->findChild<QPushButton *>("btnFindNext")->click();
    // cherry is row 3.
    QCOMPARE(m_document->currentRow(), 3);
    dialog->findChild<QPushButton *>("btnFindNext")->click();  // nothing below
    QCOMPARE(m_document->currentRow(), 3);
    QCOMPARE(m_window->statuses.last(), QString("\"cherry\" could not be found."));
}

void TestListFeatures::zoomAnswersTheDocumentsCallForOpenEditors()
{
    QMenu editMenu;
    QStringList clipboard;
    // The first callback always returns true, and the second records every text handed to the
    // clipboard.
    ZoomCommands zoom(*m_document, *m_window, editMenu, [](const QString &) { return true; },
                      [&clipboard](const QString &text) { clipboard << text; });
    m_document->setCurrentRow(2);
    zoom.toggleZoom();
    QVERIFY(zoom.isZoomed());
    // The edit menu stays disabled while the zoom editor is open.
    QVERIFY(!editMenu.menuAction()->isEnabled());
    m_editor->setPlainText("blueberry");
    // The editor is marked modified, as typing would mark it, before the document collects its
    // text.
    m_editor->document()->setModified(true);
    // A save or the journal asks the document, not the zoom editor.
    m_document->takeInOpenEditors();
    QCOMPARE(m_grid->cell(1, 2), QString("blueberry"));
    QVERIFY(m_document->listChanged());
    QVERIFY(zoom.isZoomed());

    zoom.toggleZoom();
    QVERIFY(!zoom.isZoomed());
    QVERIFY(editMenu.menuAction()->isEnabled());
    // Closing the zoom handed the clip's text to the clipboard exactly once.
    QCOMPARE(clipboard, QStringList({"blueberry"}));
}

void TestListFeatures::zoomReportsAClipboardFailureInTheStatus()
{
    QMenu editMenu;
    ZoomCommands zoom(*m_document, *m_window, editMenu, [](const QString &) { return true; },
                      [](const QString &) { throw SnapholdError("Cannot set clipboard"); });
    m_document->setCurrentRow(1);
    zoom.toggleZoom();
    zoom.toggleZoom();
    QVERIFY(!zoom.isZoomed());
    // The error does not keep the zoom open; its message goes to the window's status.
    QCOMPARE(m_window->statuses.last(), QString("Cannot set clipboard"));
}

SNAPHOLD_TEST_MAIN(TestListFeatures)
#include "tst_listfeatures.moc"
