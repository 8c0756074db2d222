#pragma once

#include "core/i18n/Localizer.h"

#include <QObject>

#include <functional>

class ListWindow;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;

// The main window's language: its translation at creation, the Language
// menu (English, the built-in texts, first; then one item per language
// file; the active language checked) and the switch between languages while
// the program runs, the toolkit's own texts included.
class LanguageMenu final : public QObject
{
    Q_OBJECT
public:
    // Keeps the form's built-in texts; made before the form is translated.
    // `showStateTexts` sets again the texts the window sets as it goes (the
    // suspend command's caption, the zoom button's hint) after a switch.
    LanguageMenu(QWidget &form, ListWindow &window, std::function<void()> showStateTexts);

    // Translates the form into the stored language, when it is not English
    // and its file exists.
    void translateAtStart();
    // Fills the menu; a click on an item switches to its language and
    // stores it in the settings.
    void fill(QMenu *menu);
    // Shows the form in the language of that name: English puts the
    // built-in texts back; another language translates the form over its
    // current texts. The menu's check mark moves to it.
    void choose(const QString &name);

    static const QString English;

private:
    void languageItemClicked(QAction *item);
    void checkActive(const QString &name);

    QWidget *m_form;
    ListWindow &m_window;
    std::function<void()> m_showStateTexts;
    FormTexts m_builtIn;
    QActionGroup *m_items = nullptr;
};
