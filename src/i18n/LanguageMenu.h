#pragma once

#include "i18n/Localizer.h"

#include <QObject>

#include <functional>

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
    explicit LanguageMenu(QWidget *form);

    // Translates the form into the stored language, when it is not English
    // and its file exists.
    void TranslateAtStart();
    // Fills the menu; a click on an item calls `chosen` with it.
    void Fill(QMenu *menu, const std::function<void(QAction *)> &chosen);
    // Shows the form in the language of that name: English puts the
    // built-in texts back; another language translates the form over its
    // current texts. The menu's check mark moves to it.
    void Choose(const QString &name);

    static const QString English;

private:
    void CheckActive(const QString &name);

    QWidget *m_form;
    FormTexts m_builtIn;
    QActionGroup *m_items = nullptr;
};
