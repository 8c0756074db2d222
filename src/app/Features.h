#pragma once

#include <memory>

// The window's features, each in its own folder, owning its own state and
// given only what it needs: the clip list document, the window's door
// (ListWindow) and, where one feature relies on another, that feature's own
// small door. The window makes them after its menus (createFeatures) and
// they go before the window's parts.

// --- list files, recovery, text files and backups (files/)

// --- editing, find and replace, zoom, the grid's mouse (cliplist/)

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

    // --- editing, find and replace, zoom, the grid's mouse (cliplist/)

    // --- capture, paste and hotkeys, options, language, updates, help
    std::unique_ptr<PasteCommands> paste;      // owns the clipboard and the hotkeys
    std::unique_ptr<CaptureCommands> capture;  // watches paste's clipboard
    std::unique_ptr<OptionsCommand> options;
    std::unique_ptr<LanguageMenu> language;
    std::unique_ptr<UpdateCommands> update;
    std::unique_ptr<HelpCommands> help;
};
