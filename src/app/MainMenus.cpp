// The main menu, the tray menu, the grid's pop-up menu and the toolbar.
// Every item exists from the start; an item whose command is not available
// yet stays disabled.
#include "app/Icons.h"
#include "app/MainForm.h"

#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QToolBar>

namespace {

struct MenuItem {
    const char *name;      // objectName; "-" is a separator
    const char *caption;   // for toolbar buttons: the hint
    const char *shortcut;  // empty for none
    int image = -1;        // toolbar picture
};

using Handler = void (TSHMainForm::*)();

const QHash<QString, Handler> &handlers()
{
    static const QHash<QString, Handler> map = {
        {"Exit1", &TSHMainForm::Exit1Click},
        {"Minimize1", &TSHMainForm::Minimize1Click},
        {"AppendMode1", &TSHMainForm::AppendMode1Click},
        {"SuspendClipArchiving1", &TSHMainForm::SuspendClipArchiving1Click},
        {"SuspendClipArchiving2", &TSHMainForm::SuspendClipArchiving1Click},
        {"ClearClipboard1", &TSHMainForm::ClearClipboard1Click},
        {"StayOnTop1", &TSHMainForm::StayOnTop1Click},
        {"Close2", &TSHMainForm::Close1Click},
        {"Restore2", &TSHMainForm::Restore1Click},
        {"SelectClip1", &TSHMainForm::SelectClip1Click},
        {"NewClipList1", &TSHMainForm::NewClipList1Click},
        {"OpenClipList1", &TSHMainForm::OpenClipList1Click},
        {"SaveClipList1", &TSHMainForm::SaveClipList1Click},
        {"SaveAs1", &TSHMainForm::SaveAs1Click},
        {"EditClipList1", &TSHMainForm::EditClipList1Click},
        {"AppendClipList1", &TSHMainForm::AppendClipList1Click},
        {"InsertClip1", &TSHMainForm::InsertClip1Click},
        {"InsertClip2", &TSHMainForm::InsertClip1Click},
        {"btnInsert", &TSHMainForm::InsertClip1Click},
        {"Delete1", &TSHMainForm::Delete1Click},
        {"Delete2", &TSHMainForm::Delete1Click},
        {"btnDelete", &TSHMainForm::Delete1Click},
        {"RemoveDuplicates1", &TSHMainForm::RemoveDuplicates1Click},
        {"MoveDown1", &TSHMainForm::MoveDown1Click},
        {"MoveUp1", &TSHMainForm::MoveUp1Click},
        {"SortClips1", &TSHMainForm::SortClips1Click},
        {"SortDescending1", &TSHMainForm::SortDescending1Click},
        {"ClearClipList1", &TSHMainForm::ClearClipList1Click},
        {"btnNew", &TSHMainForm::NewClipList1Click},
        {"btnOpen", &TSHMainForm::OpenClipList1Click},
        {"btnSave", &TSHMainForm::SaveClipList1Click},
        {"SelectAll1", &TSHMainForm::SelectAll1Click},
        {"btnSuspendArchiving", &TSHMainForm::SuspendClipArchiving1Click},
        {"btnAppendMode", &TSHMainForm::AppendMode1Click},
        {"Contents1", &TSHMainForm::Contents1Click},
        {"Help3", &TSHMainForm::Contents1Click},
        {"KeywordSearch1", &TSHMainForm::KeywordSearch1Click},
        {"TipoftheDay1", &TSHMainForm::TipoftheDay1Click},
        {"GettingStartedVideo1", &TSHMainForm::GettingStartedVideo1Click},
        {"SnapholdWebPage1", &TSHMainForm::SnapholdWebPage1Click},
        {"TarnwellWebPage1", &TSHMainForm::TarnwellWebPage1Click},
        {"EmailFeedback1", &TSHMainForm::EmailFeedback1Click},
        {"OtherTarnwellSoftware1", &TSHMainForm::OtherTarnwellSoftware1Click},
        {"About1", &TSHMainForm::About1Click},
        {"ImportTextFile1", &TSHMainForm::ImportTextFile1Click},
        {"ImportTextFileIntoCell1", &TSHMainForm::ImportTextFileIntoCell1Click},
        {"LoadTextFileIntoClip1", &TSHMainForm::ImportTextFileIntoCell1Click},
        {"ExportCliptoFile1", &TSHMainForm::ExportCliptoFile1Click},
        {"SaveCliptoTextFile1", &TSHMainForm::ExportCliptoFile1Click},
        {"btnExportClip", &TSHMainForm::ExportCliptoFile1Click},
        {"BackupClipLists1", &TSHMainForm::BackupClipLists1Click},
        {"RestoreClipLists1", &TSHMainForm::RestoreClipLists1Click},
        {"CheckforNewVersion1", &TSHMainForm::CheckforNewVersion1Click},
        {"Options1", &TSHMainForm::Options1Click},
        {"btnOptions", &TSHMainForm::Options1Click},
        {"btnZoom", &TSHMainForm::btnZoomClick},
        {"Expand1", &TSHMainForm::btnZoomClick},
        {"Contract1", &TSHMainForm::btnZoomClick},
        {"ZoomIn1", &TSHMainForm::btnZoomClick},
        {"ChangeColor1", &TSHMainForm::ChangeColor1Click},
        {"Find1", &TSHMainForm::Find1Click},
        {"FindandReplace1", &TSHMainForm::FindandReplace1Click},
    };
    return map;
}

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

void TSHMainForm::CreateMenus()
{
    auto makeAction = [this](const MenuItem &item, QWidget *owner) {
        auto *action = new QAction(QString::fromUtf8(item.caption), owner);
        action->setObjectName(QString::fromLatin1(item.name));
        if (*item.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        const auto handler = handlers().find(action->objectName());
        if (handler != handlers().end())
            connect(action, &QAction::triggered, this, [this, fn = *handler] { (this->*fn)(); });
        else
            action->setEnabled(false);
        m_actions.insert(action->objectName(), action);
        return action;
    };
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
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    fill(file, fileMenu);
    auto *language = new QMenu(QStringLiteral("Lan&guage"), file);
    language->setObjectName(QStringLiteral("Language2"));
    action(QStringLiteral("Language2"))->setMenu(language);
    action(QStringLiteral("Language2"))->setEnabled(true);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    fill(edit, editMenu);
    auto *sort = new QMenu(QStringLiteral("&Sort"), edit);
    sort->setObjectName(QStringLiteral("Sort1Menu"));
    fill(sort, sortMenu);
    action(QStringLiteral("Sort1"))->setMenu(sort);
    action(QStringLiteral("Sort1"))->setEnabled(true);
    action(QStringLiteral("ClearClipList1"))->setVisible(false);  // never shown
    action(QStringLiteral("AppendMode1"))->setCheckable(true);

    QMenu *lists = bar->addMenu(QStringLiteral("&Lists"));
    lists->setObjectName(QStringLiteral("Lists1"));
    // Lists saved, deleted or moved outside the program show the next time it opens.
    connect(lists, &QMenu::aboutToShow, this, &TSHMainForm::RefreshLists);
    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    fill(view, viewMenu);
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    fill(help, helpMenu);

    popupClipList = new QMenu(this);
    popupClipList->setObjectName(QStringLiteral("popupClipList"));
    fill(popupClipList, clipListPopup);

    popupTray = new QMenu(this);
    popupTray->setObjectName(QStringLiteral("popupTray"));
    fill(popupTray, trayPopup);
    action(QStringLiteral("StayOnTop1"))->setCheckable(true);
    popupTray->setDefaultAction(action(QStringLiteral("Restore2")));

    ToolBar1 = addToolBar(QStringLiteral("Toolbar"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    for (const MenuItem &item : toolButtons) {
        if (QLatin1String(item.name) == QLatin1String("-")) {
            ToolBar1->addSeparator();
            continue;
        }
        QAction *button = makeAction(item, ToolBar1);
        button->setToolTip(button->text());
        button->setIcon(ToolbarImage(item.image));
        ToolBar1->addAction(button);
    }
}

QAction *TSHMainForm::action(const QString &name) const
{
    return m_actions.value(name);
}
