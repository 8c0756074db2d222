// The main window's translation at creation and its Language menu.
#include "features/language/LanguageMenu.h"

#include "core/i18n/ToolkitTranslation.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/TextUtils.h"
#include "document/ListWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>

const QString LanguageMenu::English = QStringLiteral("English");

LanguageMenu::LanguageMenu(QWidget &form, ListWindow &window, std::function<void()> showStateTexts)
    : m_form(&form), m_window(window), m_showStateTexts(std::move(showStateTexts)), m_builtIn(&form)
{
    setObjectName(QStringLiteral("LanguageMenu"));
}

void LanguageMenu::translateAtStart()
{
    const QString language = AppConfig->Language;
    const QString languageFile = LanguageFilePath(AppFolder, language);
    AppLocalizer->LanguageFile = languageFile;
    const bool translated = language != English && QFileInfo(languageFile).isFile();
    if (translated)
        AppLocalizer->TranslateForm(m_form);
    UseToolkitTranslation(translated ? AppLocalizer->LanguageLocale() : QString());
}

void LanguageMenu::fill(QMenu *menu)
{
    m_items = new QActionGroup(menu);
    m_items->setExclusive(true);
    auto add = [&](const QString &name) {
        QString caption = name;
        auto *item = new QAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")), menu);
        item->setCheckable(true);
        m_items->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { languageItemClicked(item); });
        menu->addAction(item);
    };
    add(English);
    const QDir folder(LanguagesFolder(AppFolder));
    // In the order the file system lists them, as the menu always has. A
    // file named English would stand for the built-in texts twice.
    for (const QString &file : folder.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Unsorted)) {
        if (const QString name = FileNameWithoutExt(file); name != English)
            add(name);
    }
    const bool fileExists = QFileInfo(LanguageFilePath(AppFolder, AppConfig->Language)).isFile();
    checkActive(fileExists ? AppConfig->Language : English);
}

void LanguageMenu::choose(const QString &name)
{
    AppLocalizer->LanguageFile = LanguageFilePath(AppFolder, name);
    if (name == English) {
        m_builtIn.Apply(m_form);
        UseToolkitTranslation(QString());
    } else {
        AppLocalizer->TranslateForm(m_form);
        UseToolkitTranslation(AppLocalizer->LanguageLocale());
    }
    checkActive(name);
    // Windows kept open or hidden for the next use (find and replace, help)
    // take their texts again; the toolkit's own windows retranslate too.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == m_form || qobject_cast<QMenu *>(window))
            continue;
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &changed);
    }
}

void LanguageMenu::checkActive(const QString &name)
{
    if (!m_items)
        return;
    for (QAction *item : m_items->actions()) {
        QString caption = item->text();
        item->setChecked(caption.replace(QLatin1String("&&"), QLatin1String("&")) == name);
    }
}

void LanguageMenu::languageItemClicked(QAction *item)
{
    QString name = item->text();
    if (const qsizetype amp = name.indexOf(QLatin1Char('&')); amp >= 0)
        name.remove(amp, 1);
    // Set first: the messages the windows take again are in the new language.
    AppConfig->Language = name;
    choose(name);
    const bool rightToLeft = name == QLatin1String("Arabic") || name == QLatin1String("Hebrew");
    QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // The texts the window sets as it goes (the suspend command's caption,
    // the zoom button's hint) follow the new language at once.
    m_showStateTexts();
    QString error;
    if (!AppConfig->SaveOptions(&error))
        m_window.showStatus(error);
}
