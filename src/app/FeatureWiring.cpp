// The window makes its features and gives each menu, toolbar and tray
// action its command.
#include "app/Features.h"
#include "app/MainWindow.h"

#include <QAction>
#include <QMenu>

#include <functional>

// --- list files, recovery, text files and backups (files/)

// --- editing, find and replace, zoom, the grid's mouse (cliplist/)

// --- capture, paste and hotkeys, options, language, updates, help
#include "capture/CaptureCommands.h"
#include "dialogs/HelpCommands.h"
#include "i18n/LanguageMenu.h"
#include "paste/PasteCommands.h"
#include "settings/OptionsCommand.h"
#include "update/UpdateCommands.h"

Features::Features() = default;
Features::~Features() = default;

void MainWindow::createFeatures()
{
    m_features = std::make_unique<Features>();
    Features &f = *m_features;
    (void)f;

    // --- list files, recovery, text files and backups (files/)

    // --- editing, find and replace, zoom, the grid's mouse (cliplist/)

    // --- capture, paste and hotkeys, options, language, updates, help
    f.paste = std::make_unique<PasteCommands>(*m_document, *this);
    // Capture writes the journal's pending record at once after each clip.
    f.capture = std::make_unique<CaptureCommands>(
        *m_document, *this, f.paste->clipboard(), [&paste = *f.paste] { return paste.isWritingClipboard(); },
        [this] {
            if (journalTimer.isActive()) {
                journalTimer.stop();
                flushJournal();
            }
        });
    f.options = std::make_unique<OptionsCommand>(*m_document, *this, [this] { refreshLists(); },
                                                 [this] { refreshOptions(); });
    // Made after the menus and before the window is translated: it keeps
    // the built-in texts.
    f.language = std::make_unique<LanguageMenu>(*this, *this, [this, &capture = *f.capture] {
        capture.showArchivingState();
        setZoomImage(m_zoomImage);
    });
    f.update = std::make_unique<UpdateCommands>(*this);
    f.help = std::make_unique<HelpCommands>(*this);
}

void MainWindow::connectActions()
{
    const auto on = [this](const char *name, std::function<void()> command) {
        QAction *item = action(QString::fromLatin1(name));
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [command = std::move(command)] { command(); });
    };
    Features &f = *m_features;
    (void)f;

    // --- the window
    on("Exit1", [this] { exitProgram(); });
    on("Close2", [this] { closeFromTray(); });
    on("Restore2", [this] { restoreWindow(); });
    on("Minimize1", [this] { minimizeWindow(); });
    on("StayOnTop1", [this] { toggleStayOnTop(); });

    // --- list files, recovery, text files and backups (files/)
    on("NewClipList1", [this] { newClipList(); });
    on("btnNew", [this] { newClipList(); });
    on("OpenClipList1", [this] { openClipList(); });
    on("btnOpen", [this] { openClipList(); });
    on("SaveClipList1", [this] { saveClipList(); });
    on("btnSave", [this] { saveClipList(); });
    on("SaveAs1", [this] { saveListAs(); });
    on("EditClipList1", [this] { editClipListAsText(); });
    on("AppendClipList1", [this] { appendClipList(); });
    on("ImportTextFile1", [this] { importTextFile(); });
    on("ImportTextFileIntoCell1", [this] { loadTextFileIntoClip(); });
    on("LoadTextFileIntoClip1", [this] { loadTextFileIntoClip(); });
    on("ExportCliptoFile1", [this] { exportClipToFile(); });
    on("SaveCliptoTextFile1", [this] { exportClipToFile(); });
    on("btnExportClip", [this] { exportClipToFile(); });
    on("BackupClipLists1", [this] { backupClipLists(); });
    on("RestoreClipLists1", [this] { restoreClipLists(); });
    // Lists saved, deleted or moved outside the program show the next time
    // the menu opens.
    connect(menuBar()->findChild<QMenu *>(QStringLiteral("Lists1")), &QMenu::aboutToShow, this,
            [this] { refreshLists(); });

    // --- editing, find and replace, zoom, the grid's mouse (cliplist/)
    on("InsertClip1", [this] { insertClip(); });
    on("InsertClip2", [this] { insertClip(); });
    on("btnInsert", [this] { insertClip(); });
    on("Delete1", [this] { deleteClips(); });
    on("Delete2", [this] { deleteClips(); });
    on("btnDelete", [this] { deleteClips(); });
    on("RemoveDuplicates1", [this] { removeDuplicates(); });
    on("MoveDown1", [this] { moveClipDown(); });
    on("MoveUp1", [this] { moveClipUp(); });
    on("SortClips1", [this] { sortAscending(); });
    on("SortDescending1", [this] { sortDescending(); });
    on("ClearClipList1", [this] { clearClipList(); });
    on("btnZoom", [this] { toggleZoom(); });
    on("Expand1", [this] { toggleZoom(); });
    on("Contract1", [this] { toggleZoom(); });
    on("ZoomIn1", [this] { toggleZoom(); });
    on("ChangeColor1", [this] { changeClipColor(); });
    on("Find1", [this] { find(); });
    on("FindandReplace1", [this] { findAndReplace(); });

    // --- capture, paste and hotkeys, options, language, updates, help
    CaptureCommands &capture = *f.capture;
    on("AppendMode1", [&capture] { capture.toggleAppendMode(); });
    on("btnAppendMode", [&capture] { capture.toggleAppendMode(); });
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
