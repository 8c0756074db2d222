// The window makes its features and gives each menu, toolbar and tray
// action its command.
#include "app/Features.h"
#include "app/MainWindow.h"
#include "features/backup/BackupCommands.h"
#include "features/capture/CaptureCommands.h"
#include "features/editing/EditCommands.h"
#include "features/editing/GridMouse.h"
#include "features/find/FindCommands.h"
#include "features/help/HelpCommands.h"
#include "features/language/LanguageMenu.h"
#include "features/lists/AutoSave.h"
#include "features/lists/ListCommands.h"
#include "features/lists/ListRecovery.h"
#include "features/lists/TextFileCommands.h"
#include "features/options/OptionsCommand.h"
#include "features/paste/PasteCommands.h"
#include "features/update/UpdateCommands.h"
#include "features/zoom/ZoomCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <functional>

// Defined here, where every feature header is included, so the members holding the features are
// created and destroyed with complete types.
Features::Features() = default;
Features::~Features() = default;

// Makes every feature in an order where each constructor gets the features it takes by reference;
// callbacks capture f and look members up only when called, so they may name features made later,
// such as zoom or autoSave, as long as they run after this function.
void MainWindow::createFeatures()
{
    m_features = std::make_unique<Features>();
    Features &f = *m_features;

    // --- list files, recovery, text files and backups (files/)
    // The journal and auto-save also follow the keystrokes in the zoom
    // editor, which is made below.
    const auto zoomed = [&f] { return f.zoom->isZoomed(); };
    // Made first because the list commands take it by reference; its zoomed callback reads f.zoom,
    // which is only made further down.
    f.recovery = std::make_unique<ListRecovery>(*m_document, *this, zoomed);
    // The Lists menu is found by object name and dereferenced unchecked, so the menu bar must be
    // built before this runs.
    QMenu &listsMenu = *menuBar()->findChild<QMenu *>(QStringLiteral("Lists1"));
    // The callback stops auto-save, which is only made on the next line.
    f.listFiles = std::make_unique<ListCommands>(*m_document, *this, listsMenu, *f.recovery,
                                                 [&f] { f.autoSave->stop(); });
    f.autoSave = std::make_unique<AutoSave>(*m_document, *this, *f.listFiles, zoomed);
    // Shares the list commands' folders and asks them, through a callback, to prompt about unsaved
    // changes.
    f.textFiles = std::make_unique<TextFileCommands>(
        *m_document, *this, f.listFiles->folders(), [&f] { return f.listFiles->promptToSaveChanges(); });
    f.backups = std::make_unique<BackupCommands>(*this, *f.listFiles);

    // --- editing, find and replace, zoom, the grid's mouse (cliplist/)
    f.editing = std::make_unique<EditCommands>(*m_document, *this, [this] { fitClipColumn(); });
    f.finding = std::make_unique<FindCommands>(*m_document, *this);
    // Its callbacks save edited list text through the list commands and put text on the clipboard
    // through paste, which is made only further down.
    f.zoom = std::make_unique<ZoomCommands>(
        *m_document, *this, *menuBar()->findChild<QMenu *>(QStringLiteral("Edit1")),
        [&f](const QString &fileName) { return f.listFiles->saveEditedListText(fileName); },
        [&f](const QString &text) { f.paste->putTextOnClipboard(text); });
    // Given the clip list menu and a callback that toggles zoom.
    f.gridMouse = std::make_unique<GridMouse>(*m_document, *this, *m_clipListMenu, [&f] { f.zoom->toggleZoom(); });

    // --- capture, paste and hotkeys, options, language, updates, help
    f.paste = std::make_unique<PasteCommands>(*m_document, *this);
    // Capture writes the journal's pending record at once after each clip.
    f.capture = std::make_unique<CaptureCommands>(
        *m_document, *this, f.paste->clipboard(), [&paste = *f.paste] { return paste.isWritingClipboard(); },
        [&f] { f.recovery->flushPendingChanges(); });
    // Its callbacks refresh the lists and the window's options.
    f.options = std::make_unique<OptionsCommand>(*m_document, *this, [&f] { f.listFiles->refreshLists(); },
                                                 [this] { refreshOptions(); });
    // Made after the menus and before the window is translated: it keeps
    // the built-in texts.
    f.language = std::make_unique<LanguageMenu>(*this, *this, [&f] {
        f.capture->showArchivingState();
        f.zoom->showZoomImage();
    });
    f.update = std::make_unique<UpdateCommands>(*this);
    f.help = std::make_unique<HelpCommands>(*this);
}

// Dereferences m_features, so createFeatures must have run first; the lambdas below capture
// references to features that stay valid while the features are held.
void MainWindow::connectActions()
{
    // Looks each action up by object name, enables it and connects triggered to the command; the
    // action is used without a null check, so every name below must exist, and the window as
    // context ends the connections with it.
    const auto on = [this](const char *name, std::function<void()> command) {
        QAction *item = action(QString::fromLatin1(name));
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [command = std::move(command)] { command(); });
    };
    Features &f = *m_features;

    // --- the window
    on("Exit1", [this] { endSession(); });
    on("Close2", [this] { endSession(); });
    on("Restore2", [this] { restoreWindow(); });
    on("Minimize1", [this] { minimizeWindow(); });
    on("StayOnTop1", [this] { toggleStayOnTop(); });

    // --- list files, recovery, text files and backups (files/)
    ListCommands &lists = *f.listFiles;
    // Menu items and toolbar buttons of the same task share one command, as with the btn names
    // below.
    on("NewClipList1", [&lists] { lists.newClipList(); });
    on("btnNew", [&lists] { lists.newClipList(); });
    on("OpenClipList1", [&lists] { lists.openClipList(); });
    on("btnOpen", [&lists] { lists.openClipList(); });
    on("SaveClipList1", [&lists] { lists.saveClipList(); });
    on("btnSave", [&lists] { lists.saveClipList(); });
    on("SaveAs1", [&lists] { lists.saveListAs(); });
    on("EditClipList1", [&lists] { lists.editClipListAsText(); });
    on("AppendClipList1", [&lists] { lists.appendClipList(); });
    TextFileCommands &textFiles = *f.textFiles;
    on("ImportTextFile1", [&textFiles] { textFiles.importTextFile(); });
    on("ImportTextFileIntoCell1", [&textFiles] { textFiles.loadTextFileIntoClip(); });
    on("LoadTextFileIntoClip1", [&textFiles] { textFiles.loadTextFileIntoClip(); });
    on("ExportCliptoFile1", [&textFiles] { textFiles.exportClipToFile(); });
    on("SaveCliptoTextFile1", [&textFiles] { textFiles.exportClipToFile(); });
    on("btnExportClip", [&textFiles] { textFiles.exportClipToFile(); });
    BackupCommands &backups = *f.backups;
    on("BackupClipLists1", [&backups] { backups.backupClipLists(); });
    on("RestoreClipLists1", [&backups] { backups.restoreClipLists(); });

    // --- editing, find and replace, zoom, the grid's mouse (cliplist/)
    on("InsertClip1", [&f] { f.editing->insertClip(); });
    on("InsertClip2", [&f] { f.editing->insertClip(); });
    on("btnInsert", [&f] { f.editing->insertClip(); });
    on("Delete1", [&f] { f.editing->deleteClips(); });
    on("Delete2", [&f] { f.editing->deleteClips(); });
    on("btnDelete", [&f] { f.editing->deleteClips(); });
    on("RemoveDuplicates1", [&f] { f.editing->removeDuplicates(); });
    on("MoveDown1", [&f] { f.editing->moveClipDown(); });
    on("MoveUp1", [&f] { f.editing->moveClipUp(); });
    on("SortClips1", [&f] { f.editing->sortAscending(); });
    on("SortDescending1", [&f] { f.editing->sortDescending(); });
    on("ClearClipList1", [&f] { f.editing->clearClipList(); });
    // Four actions all call the same toggle, so each one switches zoom on or off.
    on("btnZoom", [&f] { f.zoom->toggleZoom(); });
    on("Expand1", [&f] { f.zoom->toggleZoom(); });
    on("Contract1", [&f] { f.zoom->toggleZoom(); });
    on("ZoomIn1", [&f] { f.zoom->toggleZoom(); });
    // The grid shows first: there is nothing to zoom out of yet.
    action(QStringLiteral("Contract1"))->setEnabled(false);
    on("ChangeColor1", [&f] { f.editing->changeClipColor(); });
    on("Find1", [&f] { f.finding->find(); });
    on("FindandReplace1", [&f] { f.finding->findAndReplace(); });

    // --- capture, paste and hotkeys, options, language, updates, help
    CaptureCommands &capture = *f.capture;
    on("AppendMode1", [&capture] { capture.toggleAppendMode(); });
    on("btnAppendMode", [&capture] { capture.toggleAppendMode(); });
    // Two menu items and a toolbar button toggle the same suspension of capture.
    on("SuspendClipArchiving1", [&capture] { capture.toggleSuspendArchiving(); });
    on("SuspendClipArchiving2", [&capture] { capture.toggleSuspendArchiving(); });
    on("btnSuspendArchiving", [&capture] { capture.toggleSuspendArchiving(); });
    on("ClearClipboard1", [&capture] { capture.clearClipboard(); });
    PasteCommands &paste = *f.paste;
    on("SelectClip1", [&paste] { paste.copyCurrentClip(); });
    on("SelectAll1", [&paste] { paste.copyAllClips(); });
    OptionsCommand &options = *f.options;
    on("Options1", [&options] { options.showOptions(); });
    on("btnOptions", [&options] { options.showOptions(); });
    UpdateCommands &update = *f.update;
    on("CheckforNewVersion1", [&update] { update.checkForNewVersionNow(); });
    HelpCommands &help = *f.help;
    // The contents item and the Help item open the same help contents.
    on("Contents1", [&help] { help.showHelpContents(); });
    on("Help3", [&help] { help.showHelpContents(); });
    on("KeywordSearch1", [&help] { help.searchHelpKeyword(); });
    on("TipoftheDay1", [&help] { help.showTipOfTheDay(); });
    on("GettingStartedVideo1", [&help] { help.openGettingStartedVideo(); });
    on("SnapholdWebPage1", [&help] { help.openSnapholdWebPage(); });
    on("TarnwellWebPage1", [&help] { help.openTarnwellWebPage(); });
    on("EmailFeedback1", [&help] { help.emailFeedback(); });
    on("OtherTarnwellSoftware1", [&help] { help.openOtherSoftwarePage(); });
    on("About1", [&help] { help.showAbout(); });

}
