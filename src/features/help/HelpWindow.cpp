/*
 * Shows the compiled help in one main window: navigation tabs for contents, index and full-text
 * search beside a HelpBrowser. The tab widgets come from the QHelpEngine of a SnapholdHelp that
 * the window owns, and HelpBrowser reads the help's own pages and resources through that same
 * object. Every link activation, from the tabs and from the page, goes through OpenLink, which
 * shows help pages in the browser and hands other addresses to the desktop. A single window, kept
 * in a QPointer, is made by the first ShowHelpContents, ShowHelpSearch or ShowHelpTopic call and
 * deleted when the application quits.
 */
#include "features/help/HelpWindow.h"

#include "core/i18n/Localizer.h"
#include "core/shell/DialogPlacement.h"
#include "core/shell/Icons.h"
#include "core/shell/Launching.h"
#include "core/shell/MessageBoxes.h"
#include "core/shell/SnapholdHelp.h"

#include <QApplication>
#include <QEvent>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

HelpBrowser::HelpBrowser(const SnapholdHelp &help, QWidget *parent) : QTextBrowser(parent), m_help(help)
{
    setObjectName(QStringLiteral("Browser1"));
}

// Addresses with the qthelp scheme are read from the compiled help; any other address is loaded by
// the base class.
QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    if (name.scheme() == QLatin1String("qthelp"))
        return m_help.FileData(name);
    return QTextBrowser::loadResource(type, name);
}

// m_owned is declared before m_help, so it is initialized first and m_help can bind to the object
// it owns.
HelpWindow::HelpWindow(std::unique_ptr<SnapholdHelp> help, QWidget *parent)
    : QMainWindow(parent), m_owned(std::move(help)), m_help(*m_owned)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowIcon(TrayIconImage(TrayImage::Normal));
    // The usual size, smaller on a small screen, centred over the window in use.
    const QRect workArea = WorkAreaOf(QApplication::activeWindow());
    // At most 90% of the work area in each direction; a work area of 1000 by 600 gives 820 by 540.
    resize(QSize(820, 560).boundedTo(workArea.size() * 9 / 10));
    CentreOverWindow(this, QApplication::activeWindow());
    QHelpEngine *engine = m_help.engine();

    auto *splitter = new QSplitter(this);
    tabNavigation = new QTabWidget(splitter);
    tabNavigation->setObjectName(QStringLiteral("tabNavigation"));

    QHelpContentWidget *contents = engine->contentWidget();
    contents->setObjectName(QStringLiteral("tvContents"));
    tabNavigation->addTab(contents, QString());
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::OpenLink);
    // The contents are built in the background; the tree opens when they are there.
    connect(engine->contentModel(), &QHelpContentModel::contentsCreated, contents, [contents] { contents->expandToDepth(0); });

    auto *indexPage = new QWidget(tabNavigation);
    auto *indexLayout = new QVBoxLayout(indexPage);
    edtIndexFilter = new QLineEdit(indexPage);
    edtIndexFilter->setObjectName(QStringLiteral("edtIndexFilter"));
    QHelpIndexWidget *index = engine->indexWidget();
    index->setObjectName(QStringLiteral("lstIndex"));
    indexLayout->addWidget(edtIndexFilter);
    indexLayout->addWidget(index);
    tabNavigation->addTab(indexPage, QString());
    connect(edtIndexFilter, &QLineEdit::textChanged, index, [index](const QString &text) { index->filterIndices(text); });
    connect(edtIndexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    // A keyword with a single document opens it at once.
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &document, const QString &) { OpenLink(document.url); });
    // A keyword with several documents opens the first one; an empty list opens nothing.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &documents, const QString &) {
                if (!documents.isEmpty())
                    OpenLink(documents.first().url);
            });

    QHelpSearchEngine *search = engine->searchEngine();
    auto *searchPage = new QWidget(tabNavigation);
    auto *searchLayout = new QVBoxLayout(searchPage);
    QHelpSearchQueryWidget *query = search->queryWidget();
    query->setObjectName(QStringLiteral("edtSearch"));
    QHelpSearchResultWidget *results = search->resultWidget();
    results->setObjectName(QStringLiteral("lstSearchResults"));
    searchLayout->addWidget(query);
    searchLayout->addWidget(results, 1);
    tabNavigation->addTab(searchPage, QString());
    // The query widget only signals; the search itself is started here with its current input.
    connect(query, &QHelpSearchQueryWidget::search, search, [search, query] { search->search(query->searchInput()); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpWindow::OpenLink);
    // The index of the words is built once per run, in the background.
    search->reindexDocumentation();

    Browser1 = new HelpBrowser(m_help, splitter);
    // Clicked links are not followed by the browser itself but go through OpenLink.
    Browser1->setOpenLinks(false);
    connect(Browser1, &QTextBrowser::anchorClicked, this, &HelpWindow::OpenLink);
    splitter->addWidget(tabNavigation);
    splitter->addWidget(Browser1);
    // The page gets three times the navigation pane's share of any extra width.
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);
    // The tab and field texts are set here and again on each language change.
    ShowTexts();
}

void HelpWindow::ShowTexts()
{
    setWindowTitle(LocalizeText(QStringLiteral("Snaphold Help")));
    tabNavigation->setTabText(0, LocalizeText(QStringLiteral("Contents")));
    tabNavigation->setTabText(1, LocalizeText(QStringLiteral("Index")));
    tabNavigation->setTabText(2, LocalizeText(QStringLiteral("Search")));
    edtIndexFilter->setPlaceholderText(LocalizeText(QStringLiteral("Look for")));
}

void HelpWindow::changeEvent(QEvent *event)
{
    // Handles LanguageChange, which the language menu sends to every top-level window.
    if (event->type() == QEvent::LanguageChange)
        ShowTexts();
    QMainWindow::changeEvent(event);
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::OpenLink(const QUrl &url)
{
    // Pages of the help open here; anything else (a web page, a mail
    // address) opens with the desktop's handler.
    if (url.scheme() == QLatin1String("qthelp") || url.isRelative())
        ShowPage(Browser1->source().resolved(url));
    else
        ShellOpen(url.toString());
}

void HelpWindow::ShowPage(const QUrl &url)
{
    Browser1->setSource(url);
    BringUp();
}

// Shows the window, restores it when minimized and brings it to the front with the focus.
void HelpWindow::BringUp()
{
    show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void HelpWindow::ShowContents()
{
    tabNavigation->setCurrentIndex(0);
    ShowPage(m_help.ContentsUrl());
}

// Opens the contents page when no page has been shown yet, so the browser is never blank beside
// the search tab.
void HelpWindow::ShowSearch()
{
    tabNavigation->setCurrentIndex(2);
    QHelpSearchQueryWidget *query = m_help.engine()->searchEngine()->queryWidget();
    query->setSearchInput(QString());
    if (Browser1->source().isEmpty())
        Browser1->setSource(m_help.ContentsUrl());
    BringUp();
    query->setFocus();
}

// A topic number with no page (empty URL) falls back to the contents.
void HelpWindow::ShowTopic(int topic)
{
    const QUrl url = m_help.TopicUrl(topic);
    if (url.isEmpty())
        ShowContents();
    else
        ShowPage(url);
}

namespace {

// Becomes null by itself once the window is deleted, so the next call makes a new one.
QPointer<HelpWindow> g_window;

HelpWindow *helpWindow()
{
    if (g_window)
        return g_window;
    auto help = std::make_unique<SnapholdHelp>(SnapholdHelp::DefaultHelpFile(), SnapholdHelp::DefaultCollectionFile());
    // A help that cannot be loaded leaves g_window null, so every later call tries again and warns
    // again.
    if (!help->isValid()) {
        AppMessageBox(help->error(), QMessageBox::Warning);
        return nullptr;
    }
    g_window = new HelpWindow(std::move(help));
    // The window lives until the program ends; it is only hidden when closed.
    // It goes before the application does, so that the help's search indexer
    // thread is stopped while the database driver it uses still exists.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete g_window.data(); });
    // std::exchange returns the old value, so the post routine is registered only once in the run,
    // however often a window is made.
    static bool routineAdded = false;
    if (!std::exchange(routineAdded, true))
        qAddPostRoutine([] { delete g_window.data(); });
    return g_window;
}

} // namespace

// Converts the window pointer to bool: true when a window exists and has been shown.
bool ShowHelpContents()
{
    HelpWindow *window = helpWindow();
    if (window)
        window->ShowContents();
    return window;
}

bool ShowHelpSearch()
{
    HelpWindow *window = helpWindow();
    if (window)
        window->ShowSearch();
    return window;
}

bool ShowHelpTopic(int topic)
{
    HelpWindow *window = helpWindow();
    if (window)
        window->ShowTopic(topic);
    return window;
}

// Never creates the window; null until the first successful call.
HelpWindow *HelpWindowIfOpen()
{
    return g_window;
}
