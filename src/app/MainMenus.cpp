// The main menu, the tray menu, the grid's pop-up menu and the toolbar.
// Every item exists from the start, disabled until connectActions gives it
// its command; an item whose command is not available stays disabled.
#include "app/MainWindow.h"
#include "core/shell/Icons.h"

#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolBar>

namespace {

// One row of the tables below; a row whose name is "-" makes a separator and no action, so it
// never reaches m_actions.
struct MenuItem {
    // It is also the key that action() looks up. It must be unique across all tables, which is why
    // a command shown in two menus has two rows, such as Delete1 and Delete2.
    const char *name;      // objectName; "-" is a separator
    // "&" marks the accelerator letter. On the toolbar the caption becomes both the button's text
    // and its tooltip.
    const char *caption;   // for toolbar buttons: the hint
    const char *shortcut;  // empty for none
    // Menu rows leave this at -1. Only toolButtons rows give it, and createMenus passes it to
    // ToolbarImage.
    int image = -1;        // toolbar picture
};

// Language2 is only a holder: createMenus hangs a submenu on it and enables it, since it has no
// command of its own.
const MenuItem fileMenu[] = {
    {"NewClipList1", "&New Clip List", ""},
    {"OpenClipList1", "&Open Clip List", "Ctrl+O"},
    {"SaveClipList1", "&Save Clip List", "Ctrl+S"},
    {"SaveAs1", "Save As", ""},
    {"EditClipList1", "&Edit Clip List", ""},
    {"AppendClipList1", "&Append Clip List", ""},
    {"-", "", ""},
    {"ImportTextFile1", "&Import Text File", ""},
    {"ImportTextFileIntoCell1", "&Load Text File Into Clip", ""},
    {"ExportCliptoFile1", "Ex&port Clip to File", ""},
    {"-", "", ""},
    {"BackupClipLists1", "&Backup Clip Lists", ""},
    {"RestoreClipLists1", "&Restore Clip Lists", ""},
    {"-", "", ""},
    {"Language2", "Lan&guage", ""},
    {"-", "", ""},
    {"Exit1", "E&xit", ""},
};

// Sort1 is a holder for sortMenu. ClearClipList1 is built, so it has an action, but it is hidden.
const MenuItem editMenu[] = {
    {"InsertClip1", "&Insert Clip", "Ctrl+Ins"},
    {"Delete1", "&Delete Clips", "Ctrl+Del"},
    {"ClearClipList1", "&Clear Clip List", ""},
    {"RemoveDuplicates1", "Re&move Duplicates", ""},
    {"-", "", ""},
    {"Find1", "&Find", "Ctrl+F"},
    {"FindandReplace1", "Find and &Replace", "Ctrl+R"},
    {"-", "", ""},
    {"SelectClip1", "Copy C&lip", "Ctrl+L"},
    {"SelectAll1", "Copy &All Clips to Clipboard", "Ctrl+Shift+A"},
    {"-", "", ""},
    {"MoveDown1", "Move Do&wn", "Ctrl+Shift+D"},
    {"MoveUp1", "Move U&p", "Ctrl+Shift+U"},
    {"-", "", ""},
    {"Sort1", "&Sort", ""},
    {"-", "", ""},
    {"AppendMode1", "Append M&ode", "Ctrl+Alt+A"},
    {"SuspendClipArchiving1", "S&uspend Clip Archiving", "Ctrl+Alt+U"},
};

const MenuItem sortMenu[] = {
    {"SortClips1", "&Ascending", ""},
    {"SortDescending1", "&Descending", ""},
};

const MenuItem viewMenu[] = {
    {"Options1", "O&ptions", ""},
    {"-", "", ""},
    {"Expand1", "Zoom &In", "Ctrl+PgUp"},
    {"Contract1", "Zoom &Out", "Ctrl+PgDown"},
    {"Minimize1", "Mi&nimize", "Ctrl+N"},
};

const MenuItem helpMenu[] = {
    {"Contents1", "Snaphold &Help", "F1"},
    {"KeywordSearch1", "&Keyword Search", ""},
    {"TipoftheDay1", "&Tip of the Day", ""},
    {"-", "", ""},
    {"GettingStartedVideo1", "Getting &Started Video", ""},
    {"SnapholdWebPage1", "Snaphold &Web Page", ""},
    {"TarnwellWebPage1", "Tar&nwell Web Page", ""},
    {"EmailFeedback1", "&E-mail Feedback", ""},
    {"CheckforNewVersion1", "Check for New &Version", ""},
    {"-", "", ""},
    {"OtherTarnwellSoftware1", "&Other Tarnwell Software", ""},
    {"About1", "&About Snaphold", ""},
};

const MenuItem clipListPopup[] = {
    {"ZoomIn1", "Zoom &In", ""},
    {"ChangeColor1", "Change Background &Color", ""},
    {"-", "", ""},
    {"InsertClip2", "I&nsert Clip", ""},
    {"Delete2", "&Delete Clip", ""},
    {"LoadTextFileIntoClip1", "&Load Text File Into Clip", ""},
    {"SaveCliptoTextFile1", "Sa&ve Clip to Text File", ""},
};

// Restore2 becomes the menu's default action.
const MenuItem trayPopup[] = {
    {"SuspendClipArchiving2", "&Suspend Clip Archiving", ""},
    {"ClearClipboard1", "C&lear System Clipboard", ""},
    {"StayOnTop1", "Stay On &Top", ""},
    {"-", "", ""},
    {"Help3", "&Help", ""},
    {"-", "", ""},
    {"Close2", "&Close", ""},
    {"-", "", ""},
    {"Restore2", "&Restore", ""},
};

// refreshOptions shows or hides these ten buttons by name from config.VisibleToolBarButtons. A
// renamed or added button must also change its list there.
const MenuItem toolButtons[] = {
    {"btnNew", "New Clip List", "", 0},
    {"btnOpen", "Open Clip List", "", 1},
    {"btnSave", "Save Clip List", "", 2},
    {"btnExportClip", "Export Current Clip to a Text File", "", 12},
    {"-", "", ""},
    {"btnZoom", "Expand Clip Contents", "", 3},
    {"-", "", ""},
    {"btnInsert", "Insert Clip", "", 6},
    {"btnDelete", "Delete Clip", "", 5},
    {"-", "", ""},
    {"btnOptions", "Configure Program", "", 7},
    {"btnSuspendArchiving", "Suspend Clip Archiving", "", 8},
    {"btnAppendMode", "Set or Unset Clip Append Mode", "", 11},
};

} // namespace

void MainWindow::createMenus()
{
    // Every menu entry and toolbar button is made here, so each one is named, disabled and
    // registered in the same way.
    auto makeAction = [this](const MenuItem &item, QWidget *owner) {
        auto *action = new QAction(QString::fromUtf8(item.caption), owner);
        action->setObjectName(QString::fromLatin1(item.name));
        if (*item.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        action->setEnabled(false);  // until connectActions gives it its command
        m_actions.insert(action->objectName(), action);
        return action;
    };
    // `items` is a reference to a whole array, so the range-for knows its length without a count.
    auto fill = [&](QMenu *menu, const auto &items) {
        for (const MenuItem &item : items) {
            if (QLatin1String(item.name) == QLatin1String("-"))
                menu->addSeparator();
            else
                menu->addAction(makeAction(item, menu));
        }
    };

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The order of addMenu calls is the order on the menu bar: File, Edit, Lists, View, Help.
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    fill(file, fileMenu);
    // The QMenu shares the objectName Language2 with its action. createWindow finds it with
    // findChild<QMenu *>, whose type filter skips the action, and the language feature fills it
    // there.
    auto *language = new QMenu(QStringLiteral("Lan&guage"), file);
    language->setObjectName(QStringLiteral("Language2"));
    action(QStringLiteral("Language2"))->setMenu(language);
    // It has no command, so connectActions would leave it disabled. Enabling it here lets the
    // submenu open.
    action(QStringLiteral("Language2"))->setEnabled(true);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    fill(edit, editMenu);
    auto *sort = new QMenu(QStringLiteral("&Sort"), edit);
    sort->setObjectName(QStringLiteral("Sort1Menu"));
    fill(sort, sortMenu);
    action(QStringLiteral("Sort1"))->setMenu(sort);
    // Enabled for the same reason as Language2. Its two entries stay disabled until they get
    // commands.
    action(QStringLiteral("Sort1"))->setEnabled(true);
    action(QStringLiteral("ClearClipList1"))->setVisible(false);  // never shown
    action(QStringLiteral("AppendMode1"))->setCheckable(true);

    // Left without entries here. The table-driven menus are View and Help.
    QMenu *lists = bar->addMenu(QStringLiteral("&Lists"));
    lists->setObjectName(QStringLiteral("Lists1"));
    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    fill(view, viewMenu);
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    fill(help, helpMenu);

    // The grid's customContextMenuRequested handler pops this menu up at the clicked point. Its
    // parent is the window, so it lives as long as the window does.
    m_clipListMenu = new QMenu(this);
    m_clipListMenu->setObjectName(QStringLiteral("popupClipList"));
    fill(m_clipListMenu, clipListPopup);

    // createWindow attaches this to the tray icon after the start-up translation.
    m_trayMenu = new QMenu(this);
    m_trayMenu->setObjectName(QStringLiteral("popupTray"));
    fill(m_trayMenu, trayPopup);
    action(QStringLiteral("StayOnTop1"))->setCheckable(true);
    m_trayMenu->setDefaultAction(action(QStringLiteral("Restore2")));

    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(16, 16));
    // Buttons are not made with fill, because each one also needs its tooltip and picture. Like
    // menu items, they go into m_actions and start disabled.
    for (const MenuItem &item : toolButtons) {
        if (QLatin1String(item.name) == QLatin1String("-")) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction *button = makeAction(item, m_toolBar);
        button->setToolTip(button->text());
        button->setIcon(ToolbarImage(item.image));
        m_toolBar->addAction(button);
    }
}

// Looks names up only among actions made by makeAction. QMenu objects such as Sort1Menu are not in
// m_actions.
QAction *MainWindow::action(const QString &name) const
{
    return m_actions.value(name);
}
