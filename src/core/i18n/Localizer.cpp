/*
 * Translates forms and messages from a language file: an INI file whose Translations section is
 * keyed by form and part names with .Caption, .Hint or .Items, and whose Messages section is keyed
 * by the English text. Localizer reads that file lazily and reads it again when its path, time or
 * size changes, with every public call under one mutex. FormTranslator walks a form's widgets and
 * actions and sets the texts a lookup function finds; FormTexts records a form's current texts
 * under the same keys and writes them back through the same walk. SplitItemList turns an Items
 * value into the entries of combo boxes, radio groups and list boxes.
 */
#include "core/i18n/Localizer.h"

#include "core/settings/IniFile.h"
#include "core/shell/Error.h"
#include "core/shell/RadioGroup.h"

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
#include <QToolBar>
#include <QWidget>

#include <functional>

// Null here; TranslateOwnForm checks for that before use.
Localizer *AppLocalizer = nullptr;

namespace {

const QString Translations = QStringLiteral("Translations");
const QString Messages = QStringLiteral("Messages");

bool isBlankOrControl(QChar c)
{
    // A space and every code point below it count as blank, so tabs and line breaks separate
    // unquoted items too.
    return c.unicode() <= ' ';
}

void setCaption(QWidget *w, const QString &text, bool isForm)
{
    // Only the widget kinds tested here take a caption; any other kind keeps its text.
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
    } else if (auto *radio = qobject_cast<RadioGroup *>(w)) {
        radio->setItems(SplitItemList(value, false));
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        // A check list stays a check list: the new items can be ticked too.
        const bool checkable = list->count() > 0 && (list->item(0)->flags() & Qt::ItemIsUserCheckable);
        list->clear();
        // Split with listBox true, so a bare ';' separates list box items even without quotes.
        for (const QString &text : SplitItemList(value, true)) {
            auto *item = new QListWidgetItem(text, list);
            if (checkable) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
        }
    }
}

// Walks a form as the language files name its parts: the form, every
// control below it (menus included) and every action under it. Looks texts
// up by their keys (form name + "." + part name + ".Caption", ".Hint",
// ".Items") in a language file or in texts kept earlier, and sets those
// found.
class FormTranslator
{
public:
    using Lookup = std::function<QString(const QString &key)>;
    FormTranslator(Lookup lookup, QWidget *form)
        : m_lookup(std::move(lookup)), m_form(form), m_name(form->objectName())
    {
    }

    void controlWalk(QWidget *c)
    {
        const QString name = c->objectName();
        // A child whose object name equals the form's is looked up under the form's caption key,
        // though only the real form gets a window title.
        const bool isForm = c == m_form || name == m_name;
        // Example: form Options with control btnOK gives the keys Options.btnOK.Caption,
        // Options.btnOK.Hint and Options.btnOK.Items.
        const QString prefix = m_name + QLatin1Char('.') + name;
        // Empty values are never applied, so a key missing from the file leaves the built-in text.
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
            // A widget whose tag property is -1 is skipped with all its children; a widget without
            // a tag reads as 0 and is walked.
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
            const QString caption = value(prefix + QStringLiteral(".Caption"));
            const QString hint = value(prefix + QStringLiteral(".Hint"));
            // A caption key wins; without one a toolbar action takes its hint as text, and any
            // hint found also becomes the tool tip.
            if (!caption.isEmpty())
                action->setText(caption);
            else if (!hint.isEmpty() && qobject_cast<QToolBar *>(action->parent()))
                action->setText(hint);  // a toolbar button's caption is its hint (read aloud, and in the overflow menu)
            if (!hint.isEmpty())
                action->setToolTip(hint);
        }
        // Recurses through every QObject, not only widgets, and checks neither windows nor tags,
        // so actions anywhere below the form are reached.
        for (QObject *child : k->children())
            componentWalk(child);
    }

private:
    QString value(const QString &key) const { return m_lookup(key); }

    Lookup m_lookup;
    QWidget *m_form;
    QString m_name;
};

// Reads back the same widget kinds setCaption writes, so recorded captions can be set again.
QString captionOf(QWidget *w, bool isForm)
{
    if (isForm)
        return w->windowTitle();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *menu = qobject_cast<QMenu *>(w))
        return menu->title();
    return QString();
}

// What a form shows now, under the keys of the walk above.
void recordControls(QWidget *form, QWidget *c, QHash<QString, QString> &texts)
{
    const QString name = c->objectName();
    const bool isForm = c == form;
    const QString prefix = form->objectName() + QLatin1Char('.') + name;
    // An unnamed child is not recorded, since its key would hold only the form name and a dot; its
    // children are still visited.
    if (!name.isEmpty() || isForm) {
        if (const QString caption = captionOf(c, isForm); !caption.isEmpty())
            texts.insert(isForm ? form->objectName() + QStringLiteral(".Caption") : prefix + QStringLiteral(".Caption"),
                         caption);
        if (const QString hint = c->toolTip(); !hint.isEmpty())
            texts.insert(prefix + QStringLiteral(".Hint"), hint);
    }
    for (QObject *child : c->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // The same filter as controlWalk, so recording and applying visit the same widgets.
        if (w && (!w->isWindow() || qobject_cast<QMenu *>(w)) && w->property("tag").toInt() != -1)
            recordControls(form, w, texts);
    }
}

void recordActions(QWidget *form, QHash<QString, QString> &texts)
{
    // findChildren is recursive like componentWalk; no Items keys are recorded anywhere, so Apply
    // restores captions and hints only.
    for (QAction *action : form->findChildren<QAction *>()) {
        // Unnamed actions and separators have no key of their own and are skipped.
        if (action->objectName().isEmpty() || action->isSeparator())
            continue;
        const QString prefix = form->objectName() + QLatin1Char('.') + action->objectName();
        texts.insert(prefix + QStringLiteral(".Caption"), action->text());
        // A menu item's tool tip is only its caption again; a toolbar
        // button's is the text it shows.
        if (!qobject_cast<QMenu *>(action->parent()))
            texts.insert(prefix + QStringLiteral(".Hint"), action->toolTip());
    }
}

} // namespace

FormTexts::FormTexts(QWidget *form)
{
    // Widgets and actions are recorded separately, matching the two walks Apply runs.
    recordControls(form, form, m_texts);
    recordActions(form, m_texts);
}

void FormTexts::Apply(QWidget *form) const
{
    // Keys that were never recorded come back empty from QHash::value, and the walk skips them.
    FormTranslator translator([this](const QString &key) { return m_texts.value(key); }, form);
    translator.controlWalk(form);
    translator.componentWalk(form);
}

Localizer::Localizer() = default;
Localizer::~Localizer() = default;

const IniFile *Localizer::languageFile()
{
    // An empty or missing path drops the cached file and returns null, which callers treat as
    // English.
    const QFileInfo info(LanguageFile);
    if (LanguageFile.isEmpty() || !info.isFile()) {
        m_ini.reset();
        return nullptr;
    }
    // The cached file is reused while path, modification time and size all match; any difference
    // reads it again into a new object, so a failed read leaves no half-loaded file cached.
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
        m_ini = std::move(ini);
        m_iniPath = LanguageFile;
        m_iniModified = info.lastModified();
        m_iniSize = info.size();
    }
    return m_ini.get();
}

void Localizer::TranslateForm(QWidget *frm)
{
    // The lock covers languageFile's cache, and the returned pointer is used only while it is
    // held.
    QMutexLocker locker(&m_mutex);
    const IniFile *ini = languageFile();
    if (!ini || !frm)
        return;
    FormTranslator translator([ini](const QString &key) { return ini->readString(Translations, key, QString()); }, frm);
    translator.controlWalk(frm);
    translator.componentWalk(frm);
}

QString Localizer::TranslateText(const QString &sText)
{
    QMutexLocker locker(&m_mutex);
    const IniFile *ini = languageFile();
    if (!ini)
        return sText;
    // Messages are keyed by the English text itself; an empty or missing translation returns the
    // text unchanged.
    const QString value = ini->readString(Messages, sText, QString());
    return value.isEmpty() ? sText : value;
}

QString Localizer::LanguageLocale()
{
    QMutexLocker locker(&m_mutex);
    const IniFile *ini = languageFile();
    // The locale comes from the Locale key of the Language section; empty with no file.
    return ini ? ini->readString(QStringLiteral("Language"), QStringLiteral("Locale"), QString()) : QString();
}

QString LanguagesFolder(const QString &appFolder)
{
    // appFolder is expected to end in a separator, since folder names are appended to it directly.
    const QString beside = appFolder + QStringLiteral("Languages/");
    if (QFileInfo(beside).isDir())
        return beside;
    const QString installed = QDir::cleanPath(appFolder + QStringLiteral("../share/snaphold/Languages")) + QLatin1Char('/');
    if (QFileInfo(installed).isDir())
        return installed;
    // With neither folder present the path beside the program is returned anyway; the file checks
    // that follow then fail.
    return beside;
}

QString LanguageFilePath(const QString &appFolder, const QString &language)
{
    // Only a bare file name is accepted: not empty, not . or .., no slash, no backslash, no
    // control character. Anything else gives an empty path, which counts as no file.
    const bool plain = !language.isEmpty() && language != QLatin1String(".") && language != QLatin1String("..")
        && !language.contains(QLatin1Char('/')) && !language.contains(QLatin1Char('\\'))
        && std::none_of(language.begin(), language.end(), [](QChar c) { return c.unicode() < ' '; });
    // Example: German becomes the languages folder plus German.lng.
    return plain ? LanguagesFolder(appFolder) + language + QStringLiteral(".lng") : QString();
}

QStringList SplitItemList(const QString &value, bool listBox)
{
    QString text = value;
    const QString quotedDelimiter = QStringLiteral("\";\"");
    // For list boxes a value with no quote-semicolon-quote in it is taken as bare items: every ';'
    // becomes one and the whole is quoted, so a;b c becomes "a";"b c" and gives a and b c.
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
        // Quoted item: a doubled quote inside stands for one quote, and an unclosed quote runs to
        // the end of the text.
        if (text[p] == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (text[p] == QLatin1Char('"')) {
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
            // Unquoted item: it ends at a blank, a control character or ';', so without quotes b c
            // gives two items.
            while (p < n && !isBlankOrControl(text[p]) && text[p] != QLatin1Char(';'))
                ++p;
            item = text.mid(start, p - start);
        }
        items << item;
        skipBlanks();
        // Two semicolons in a row give an empty item between them, and a trailing ';' adds one
        // empty item: a; gives a and an empty string.
        if (p < n && text[p] == QLatin1Char(';')) {
            if (p + 1 == n)
                items << QString();
            ++p;
            skipBlanks();
        }
    }
    return items;
}
