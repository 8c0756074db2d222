#pragma once

#include <memory>

// The window's features, each in its own folder, owning its own state and
// given only what it needs: the clip list document, the window's door
// (ListWindow) and, where one feature relies on another, that feature's own
// small door. The window makes them after its menus (createFeatures) and
// they go before the window's parts.

// --- list files, recovery, text files and backups (files/)
class AutoSave;
class BackupCommands;
class ListCommands;
class ListRecovery;
class TextFileCommands;

// --- editing, find and replace, zoom, the grid's mouse (cliplist/)
class EditCommands;
class FindCommands;
class GridMouse;
class ZoomCommands;

// --- capture, paste and hotkeys, options, language, updates, help
class CaptureCommands;
class HelpCommands;
class LanguageMenu;
class OptionsCommand;
class PasteCommands;
class UpdateCommands;

struct Features {
    Features();
    ~Features();

    // --- list files, recovery, text files and backups (files/)
    std::unique_ptr<ListRecovery> recovery;
    std::unique_ptr<ListCommands> listFiles;
    std::unique_ptr<AutoSave> autoSave;
    std::unique_ptr<TextFileCommands> textFiles;
    std::unique_ptr<BackupCommands> backups;

    // --- editing, find and replace, zoom, the grid's mouse (cliplist/)
    std::unique_ptr<EditCommands> editing;
    std::unique_ptr<FindCommands> finding;
    std::unique_ptr<ZoomCommands> zoom;
    std::unique_ptr<GridMouse> gridMouse;

    // --- capture, paste and hotkeys, options, language, updates, help
    std::unique_ptr<PasteCommands> paste;      // owns the clipboard and the hotkeys
    std::unique_ptr<CaptureCommands> capture;  // watches paste's clipboard
    std::unique_ptr<OptionsCommand> options;
    std::unique_ptr<LanguageMenu> language;
    std::unique_ptr<UpdateCommands> update;
    std::unique_ptr<HelpCommands> help;
};
