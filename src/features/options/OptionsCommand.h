#pragma once

#include <functional>

class ClipListDocument;
class ListWindow;

// The Options command: the options dialog, then the window and the list
// made to follow the options.
class OptionsCommand final
{
public:
    // `refreshLists` reads the Lists menu again (after the clip folder
    // moved); `applyOptions` applies the stored options to the window.
    OptionsCommand(ClipListDocument &document, ListWindow &window, std::function<void()> refreshLists,
                   std::function<void()> applyOptions);

    void showOptions();

private:
    ClipListDocument &m_document;
    ListWindow &m_window;
    std::function<void()> m_refreshLists;
    std::function<void()> m_applyOptions;
};
