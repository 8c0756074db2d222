/*
 * Translates forms and message texts from an INI-style language file. Keys under "Translations",
 * named form, control and Caption, Hint or Items, rewrite captions, tooltips and item lists. Keys
 * under "Messages" map a written text to its translation. languageFile() loads the file once and
 * keeps it until its path, modification time or size changes, and drops it when the file is gone
 * or unreadable. TranslateForm and TranslateText hold the mutex while they use that cache.
 * LocalizeText is the entry point for messages, and SplitItemList parses the quoted,
 * semicolon-separated item lists that setItems applies.
 */
#include "i18n/Localizer.h"

#include "app/AppGlobals.h"
#include "dialogs/RadioGroup.h"
#include "settings/Config.h"
#include "settings/IniFile.h"
#include "shell/Error.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QWidget>

TLocalizer *AppLocalizer = nullptr;

namespace {

const QString Translations = QStringLiteral("Translations");
const QString Messages = QStringLiteral("Messages");

// Space and every code unit below it count, so tabs and line breaks separate unquoted items like
// spaces do.
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= ' ';
}

void setCaption(QWidget *w, const QString &text, bool isForm)
{
    // Only the form gets its window title set; widget kinds not listed here keep their text even
    // when a caption is found.
    if (isForm)
        w->setWindowTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *menu = qobject_cast<QMenu *>(w))
        menu->setTitle(text);
}

void setItems(QWidget *w, const QString &value)
{
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        combo->clear();
        combo->addItems(SplitItemList(value, false));
    } else if (auto *radio = qobject_cast<TRadioGroup *>(w)) {
        radio->setItems(SplitItemList(value, false));
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        // A check list stays a check list: the new items can be ticked too.
        const bool checkable = list->count() > 0 && (list->item(0)->flags() & Qt::ItemIsUserCheckable);
        list->clear();
        for (const QString &text : SplitItemList(value, true)) {
            auto *item = new QListWidgetItem(text, list);
            if (checkable) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        }
    }
}

class FormTranslator
{
public:
    FormTranslator(const IniFile &ini, QWidget *form) : m_ini(ini), m_form(form), m_name(form->objectName()) {}

    void controlWalk(QWidget *c)
    {
        const QString name = c->objectName();
        // The form's caption key is "Form.Caption", while its hint and items keys still use the
        // doubled "Form.Form" prefix.
        const bool isForm = c == m_form || name == m_name;
        const QString prefix = m_name + QLatin1Char('.') + name;
        if (const QString caption = value(isForm ? m_name + QStringLiteral(".Caption") : prefix + QStringLiteral(".Caption"));
            !caption.isEmpty())
            setCaption(c, caption, c == m_form);
        if (const QString hint = value(prefix + QStringLiteral(".Hint")); !hint.isEmpty())
            c->setToolTip(hint);
        if (const QString items = value(prefix + QStringLiteral(".Items")); !items.isEmpty())
            setItems(c, items);
        // Menus are windows of their own but parts of the form; other
        // windows (dialogs the form owns) are translated on their own.
        for (QObject *child : c->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            // A widget tagged -1 is skipped along with everything under it; a widget without the
            // property reads as 0 and is walked.
            if (w && (!w->isWindow() || qobject_cast<QMenu *>(w)) && w->property("tag").toInt() != -1)
                controlWalk(w);
        }
    }

    // Menu items and toolbar buttons are actions, owned by their menus and
    // toolbars; every action anywhere under the form is reached.
    void componentWalk(QObject *k)
    {
        if (auto *action = qobject_cast<QAction *>(k)) {
            const QString prefix = m_name + QLatin1Char('.') + action->objectName();
            if (const QString caption = value(prefix + QStringLiteral(".Caption")); !caption.isEmpty())
                action->setText(caption);
            if (const QString hint = value(prefix + QStringLiteral(".Hint")); !hint.isEmpty())
                action->setToolTip(hint);
        }
        for (QObject *child : k->children())
            componentWalk(child);
    }

private:
    // A missing key and an empty translation both come back empty, and every caller then leaves
    // the text as it was.
    QString value(const QString &key) const { return m_ini.readString(Translations, key, QString()); }

    const IniFile &m_ini;
    QWidget *m_form;
    QString m_name;
};

} // namespace

TLocalizer::TLocalizer() = default;
TLocalizer::~TLocalizer() = default;

const IniFile *TLocalizer::languageFile()
{
    const QFileInfo info(LanguageFile);
    if (LanguageFile.isEmpty() || !info.isFile()) {
        m_ini.reset();
        return nullptr;
    }
    // The cache is reused only while the path, modification time and size all match; a language
    // file edited on disk is read again on the next call.
    if (!m_ini || m_iniPath != LanguageFile || m_iniModified != info.lastModified() || m_iniSize != info.size()) {
        auto ini = std::make_unique<IniFile>(LanguageFile);
        try {
            ini->load();
        } catch (const SnapholdError &) {
            // An unreadable file is a missing one: the texts stay English,
            // rather than a message or a menu command failing half-way.
            m_ini.reset();
            return nullptr;
        }
        // The cache is replaced only after load() succeeds, so a failed load never leaves a
        // half-read file in use.
        m_ini = std::move(ini);
        m_iniPath = LanguageFile;
        m_iniModified = info.lastModified();
        m_iniSize = info.size();
    }
    return m_ini.get();
}

void TLocalizer::TranslateForm(QWidget *frm)
{
    QMutexLocker locker(&m_mutex);
    const IniFile *ini = languageFile();
    // No file, such as English with no English.lng, or a null form leaves every text as built.
    if (!ini || !frm)
        return;
    FormTranslator translator(*ini, frm);
    translator.controlWalk(frm);
    translator.componentWalk(frm);
}

QString TLocalizer::TranslateText(const QString &sText)
{
    QMutexLocker locker(&m_mutex);
    const IniFile *ini = languageFile();
    if (!ini)
        return sText;
    // The key is the English text itself: "Cannot set clipboard" is looked up as that key under
    // Messages.
    const QString value = ini->readString(Messages, sText, QString());
    return value.isEmpty() ? sText : value;
}

QString LocalizeText(const QString &text)
{
    // Before the settings and localizer exist, or while the language is English, no file is
    // touched.
    if (!AppConfig || !AppLocalizer || AppConfig->Language == QLatin1String("English"))
        return text;
    const QString result = AppLocalizer->TranslateText(text);
    return result.isEmpty() ? text : result;
}

QString LanguagesFolder(const QString &appFolder)
{
    // appFolder is expected to end with a separator. With "/usr/bin/", the folder beside it is
    // "/usr/bin/Languages/" and the installed one is "/usr/share/snaphold/Languages/".
    const QString beside = appFolder + QStringLiteral("Languages/");
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed = QDir::cleanPath(appFolder + QStringLiteral("../share/snaphold/Languages")) + QLatin1Char('/');
    if (QFileInfo(installed).isDir())
        return installed;
    // When neither folder exists, the path beside the program is still returned; languageFile()
    // then finds no file there.
    return beside;
}

QString LanguageFilePath(const QString &appFolder, const QString &language)
{
    // Names that could leave the folder, or hold control characters, give an empty path, which
    // languageFile() treats as no file. "German" becomes the folder plus "German.lng", while
    // "../x" gives "".
    const bool plain = !language.isEmpty() && language != QLatin1String(".") && language != QLatin1String("..")
        && !language.contains(QLatin1Char('/')) && !language.contains(QLatin1Char('\\'))
        && std::none_of(language.begin(), language.end(), [](QChar c) { return c.unicode() < ' '; });
    return plain ? LanguagesFolder(appFolder) + language + QStringLiteral(".lng") : QString();
}

QStringList SplitItemList(const QString &value, bool listBox)
{
    QString text = value;
    const QString quotedDelimiter = QStringLiteral("\";\"");
    // For list boxes without quoted delimiters, every ';' becomes a boundary between quoted items,
    // so blanks stay inside them: a b;c becomes "a b";"c", giving "a b" and "c".
    if (listBox && !text.contains(quotedDelimiter))
        text = QLatin1Char('"') + text.replace(QLatin1Char(';'), quotedDelimiter) + QLatin1Char('"');

    QStringList items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < n && isBlankOrControl(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString item;
        if (text[p] == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
                    // A doubled quote inside quotes stands for one quote character, and a closing
                    // quote ends the item.
                    if (p + 1 < n && text[p + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += text[p++];
            }
        } else {
            const qsizetype start = p;
            // An unquoted item also ends at a blank, so "a b;c" without quotes gives "a", "b" and
            // "c".
            while (p < n && !isBlankOrControl(text[p]) && text[p] != QLatin1Char(';'))
                ++p;
            item = text.mid(start, p - start);
        }
        items << item;
        skipBlanks();
        if (p < n && text[p] == QLatin1Char(';')) {
            // A trailing ';' adds one empty item: "a;" gives "a" and "". A leading ';' gives an
            // empty first item too.
            if (p + 1 == n)
                items << QString();
            ++p;
            skipBlanks();
        }
    }
    return items;
}
