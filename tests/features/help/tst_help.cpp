/*
 * Qt Test cases for the built help. SnapholdHelp is built from the help file named by
 * SNAPHOLD_HELP_FILE and a collection file in a TestHome folder. It is then checked for topic
 * URLs, for a help file that has moved and for one that is missing. HelpWindow takes ownership of
 * it and is checked for its contents, index and search tabs and for following links. Finally the
 * main window's Help menu actions are triggered to see that they share one help window.
 */
#include "AppFixture.h"
#include "TestMain.h"
#include "app/MainWindow.h"
#include "core/shell/SnapholdHelp.h"
#include "features/help/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QSignalSpy>
#include <QScreen>
#include <QTabWidget>
#include <QTextFrame>
#include <QTextTable>
#include <QTest>

// The compiled help of the build: topics by number, contents, index and
// full-text search, and the Help menu commands that open it.
class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void topicsOpenTheirPages_data();
    void topicsOpenTheirPages();
    void collectionFollowsTheHelpFile();
    void missingHelpFileIsReported();
    void windowShowsContentsIndexAndSearch();
    void helpMenuCommands();
};

static QString helpFile()
{
    // SNAPHOLD_HELP_FILE gives the path of the help file the build made. The tests read or copy it
    // but never change it.
    return QStringLiteral(SNAPHOLD_HELP_FILE);
}

void TestHelp::topicsOpenTheirPages_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    // Topic numbers map to pages. An unknown number such as 7 gives an empty URL, and ShowTopic
    // then falls back to the contents page index.html with the help's own title.
    QTest::newRow("main window") << 40 << "main-window.html" << "The main window";
    QTest::newRow("options dialog") << 120 << "options.html" << "The options dialog";
    QTest::newRow("other software") << 10020 << "other-software.html" << "Other software";
    QTest::newRow("Wayland") << 10030 << "wayland.html" << "Wayland sessions and desktops without a tray";
    QTest::newRow("no such topic") << 7 << "index.html" << "Snaphold Help";
}

void TestHelp::topicsOpenTheirPages()
{
    QFETCH(int, topic);
    QFETCH(QString, page);
    QFETCH(QString, title);
    TestHome home;
    auto help = std::make_unique<SnapholdHelp>(helpFile(), home.path() + "/help/Snaphold.qhc");
    // QVERIFY2 prints error() on failure, so a help that fails to load is explained in the test
    // output.
    QVERIFY2(help->isValid(), qPrintable(help->error()));
    const QUrl url = help->TopicUrl(topic);
    QCOMPARE(url.isEmpty(), page == "index.html");
    if (!url.isEmpty())
        QCOMPARE(url.fileName(), page);
    QVERIFY(help->FileData(help->ContentsUrl()).contains("<title>Snaphold Help</title>"));

    // HelpWindow takes ownership through the unique_ptr, and help is empty after the move, so only
    // the window is used below.
    HelpWindow window(std::move(help));
    window.ShowTopic(topic);
    QCOMPARE(window.Browser1->source().fileName(), page);
    QCOMPARE(window.Browser1->documentTitle(), title);
    QVERIFY(window.isVisible());
}

void TestHelp::collectionFollowsTheHelpFile()
{
    TestHome home;
    const QString collection = home.path() + "/help/Snaphold.qhc";
    { SnapholdHelp first(helpFile(), collection); QVERIFY(first.isValid()); }

    // The program moved: the collection names the help at its new place.
    const QString moved = home.path() + "/moved/Snaphold.qch";
    // The first SnapholdHelp registered the help file at its first path in the collection. Opening
    // the same collection with a copy at another path must re-point the namespace to the copy, and
    // topics must still resolve.
    QDir().mkpath(home.path() + "/moved");
    QVERIFY(QFile::copy(helpFile(), moved));
    SnapholdHelp again(moved, collection);
    QVERIFY2(again.isValid(), qPrintable(again.error()));
    const QString ns = QHelpEngineCore::namespaceName(moved);
    QCOMPARE(QFileInfo(again.engine()->documentationFileName(ns)).absoluteFilePath(), QFileInfo(moved).absoluteFilePath());
    QCOMPARE(again.TopicUrl(120).fileName(), QString("options.html"));
    QVERIFY(QFileInfo(helpFile()).isFile());  // the shipped file is only read
}

void TestHelp::missingHelpFileIsReported()
{
    TestHome home;
    // Neither file exists. The object must report itself invalid, name the help path in its error
    // and return empty topic URLs.
    SnapholdHelp help(home.path() + "/nowhere/Snaphold.qch", home.path() + "/help/Snaphold.qhc");
    QVERIFY(!help.isValid());
    QVERIFY(help.error().contains("/nowhere/Snaphold.qch"));
    QVERIFY(help.TopicUrl(40).isEmpty());
}

void TestHelp::windowShowsContentsIndexAndSearch()
{
    TestHome home;
    auto owned = std::make_unique<SnapholdHelp>(helpFile(), home.path() + "/help/Snaphold.qhc");
    // The reference and engine pointer are taken before the move, since owned is empty once
    // HelpWindow holds it.
    SnapholdHelp &help = *owned;
    QHelpEngine *engine = help.engine();
    // The spy is made before the window, so an indexingFinished sent while the window starts up is
    // still counted.
    QSignalSpy indexed(engine->searchEngine(), &QHelpSearchEngine::indexingFinished);
    HelpWindow window(std::move(owned));
    window.ShowContents();
    QCOMPARE(window.Browser1->documentTitle(), QString("Snaphold Help"));
    QCOMPARE(window.tabNavigation->currentIndex(), 0);

    // Contents: the book and its ten pages.
    TRY_VERIFY(engine->contentModel()->rowCount() == 1);
    const QModelIndex book = engine->contentModel()->index(0, 0);
    QCOMPARE(engine->contentModel()->rowCount(book), 10);

    // Index: a keyword leads to its page.
    TRY_VERIFY(engine->indexModel()->rowCount() > 10);
    // match looks for the keyword in the display text of the index rows, starting from the first
    // row.
    QVERIFY(!engine->indexModel()->match(engine->indexModel()->index(0, 0), Qt::DisplayRole, "row pasting").isEmpty());

    // Search: a word of one page finds that page.
    window.ShowSearch();
    QCOMPARE(window.tabNavigation->currentIndex(), 2);
    TRY_VERIFY(indexed.count() > 0);
    QSignalSpy searched(engine->searchEngine(), &QHelpSearchEngine::searchingFinished);
    // OR joins two words. pasting.html must be among the first 100 results.
    engine->searchEngine()->search("semicolons OR series");
    TRY_VERIFY(searched.count() > 0);
    QStringList pages;
    for (const QHelpSearchResult &result : engine->searchEngine()->searchResults(0, 100))
        pages << result.url().fileName();
    QVERIFY2(pages.contains("pasting.html"), qPrintable(pages.join(',')));

    // A link of a page opens in the window.
    window.ShowContents();
    // qWait(0) lets pending events run before the link signal is sent by hand.
    QTest::qWait(0);
    emit window.Browser1->anchorClicked(QUrl("capture.html"));
    QCOMPARE(window.Browser1->source().fileName(), QString("capture.html"));
    QCOMPARE(window.Browser1->documentTitle(), QString("Capturing copied text"));
}

void TestHelp::helpMenuCommands()
{
    AppFixture app;
    // AppFolder is set to the folder holding the built help file, for the main window's Help
    // commands. A message box text left after the contents command means the help failed to open.
    AppFolder = QFileInfo(helpFile()).absolutePath() + "/";
    MainWindow form;
    MessageBoxSeam::setNextAnswer(QMessageBox::Ok);  // a help that fails to open is told, not waited on
    form.action("Contents1")->trigger();
    QVERIFY2(MessageBoxSeam::lastText().isEmpty(), qPrintable(MessageBoxSeam::lastText()));
    HelpWindow *window = HelpWindowIfOpen();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->Browser1->source().fileName(), QString("index.html"));
    // The program's icon, and the whole window on the screen.
    QVERIFY(!window->windowIcon().isNull());
    QVERIFY(window->screen()->availableGeometry().contains(window->geometry()));
    // Table cells keep their text off the borders.
    ShowHelpTopic(40);
    QTextTable *table = nullptr;
    // Searches the child frames of the root frame of topic 40's page for the first table, whose
    // cell padding must be at least 3.
    for (QTextFrame *frame : window->Browser1->document()->rootFrame()->childFrames()) {
        if ((table = qobject_cast<QTextTable *>(frame)))
            break;
    }
    QVERIFY(table);
    QVERIFY(table->format().cellPadding() >= 3);

    window->hide();
    form.action("Help3")->trigger();  // the tray's "&Help"
    QVERIFY(window->isVisible());
    QCOMPARE(HelpWindowIfOpen(), window);  // one help window

    form.action("KeywordSearch1")->trigger();
    QCOMPARE(window->tabNavigation->currentIndex(), 2);

    // Declining the maker's page shows the page about the other software.
    MessageBoxSeam::setNextAnswer(QMessageBox::No);
    // Answering No to the connection question opens no web page. The help window shows the local
    // page about the other software instead.
    form.action("OtherTarnwellSoftware1")->trigger();
    QCOMPARE(MessageBoxSeam::lastText(), QString("Connect to the Internet now?"));
    QCOMPARE(window->Browser1->source().fileName(), QString("other-software.html"));
}

SNAPHOLD_TEST_MAIN(TestHelp)
#include "tst_help.moc"
