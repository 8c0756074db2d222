#pragma once

#include "core/i18n/MessageText.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

class IniFile;
class QWidget;

// Translates the program's forms and messages from a language file: INI text
// with a section "Translations" (form name + "." + control name + ".Caption",
// ".Hint" or ".Items") and a section "Messages" (English text = translation).
class Localizer final
{
public:
    Localizer();
    ~Localizer();
    Localizer(const Localizer &) = delete;
    Localizer &operator=(const Localizer &) = delete;

    // Full path of the active language file; empty for a language name that
    // cannot be a file of the Languages folder.
    QString LanguageFile;

    // Translates the form, its controls and its menu items; does nothing
    // when LanguageFile does not exist.
    void TranslateForm(QWidget *frm);
    // The translation of a message, or the text itself when there is none.
    QString TranslateText(const QString &sText);
    // The locale the language file names ("Locale" in its section
    // "Language", such as "de"), by which the toolkit's own texts follow the
    // language; empty when it names none or there is no such file.
    QString LanguageLocale();

private:
    // The parsed language file, read again when the file changed on disk;
    // null when there is no such file.
    const IniFile *languageFile();

    // Messages are also translated on other threads (a restore's checks).
    QMutex m_mutex;
    std::unique_ptr<IniFile> m_ini;
    QString m_iniPath;
    QDateTime m_iniModified;
    qint64 m_iniSize = -1;
};

// The texts a form shows, kept under the keys a language file gives them
// (captions and hints), so that the form can show them again: the built-in
// English of the main window, back after another language was chosen.
class FormTexts final
{
public:
    explicit FormTexts(QWidget *form);
    void Apply(QWidget *form) const;

private:
    QHash<QString, QString> m_texts;
};

// The one localizer; it lives exactly as long as the settings object.
extern Localizer *AppLocalizer;

// The folder of the language files for a program folder (trailing
// separator): "Languages/" beside the program in a build tree, or
// share/snaphold/Languages/ of an installed program.
QString LanguagesFolder(const QString &appFolder);

// The language file of a language name; empty when the name is not a plain
// file stem (a separator, "..", a control character), so that a stored
// language can never name a file outside the Languages folder.
QString LanguageFilePath(const QString &appFolder, const QString &language);

// Splits an item list value at ";". Items may be quoted ("a b;c", doubled
// quotes for one); an unquoted blank ends an item. For a list box a value
// without the three characters "\";\"" is first quoted item by item, so its
// items keep their blanks.
QStringList SplitItemList(const QString &value, bool listBox);
