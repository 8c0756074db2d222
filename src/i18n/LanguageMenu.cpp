// The main window's translation at creation and its Language menu.
#include "app/AppGlobals.h"
#include "app/MainForm.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"
#include "shell/TextUtils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

void TSHMainForm::TranslateAtCreation()
{
    const QString languageFile = LanguageFilePath(AppFolder, AppConfig->Language);
    AppLocalizer->LanguageFile = languageFile;
    if (AppConfig->Language != QLatin1String("English") && QFileInfo(languageFile).isFile())
        AppLocalizer->TranslateForm(this);
}

void TSHMainForm::CreateLanguageMenu()
{
    auto *menu = findChild<QMenu *>(QStringLiteral("Language2"));
    const QDir folder(LanguagesFolder(AppFolder));
    // In the order the file system lists them, as the menu always has.
    for (const QString &file : folder.entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Unsorted)) {
        QString caption = FileNameWithoutExt(file);
        auto *item = new QAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")), menu);
        connect(item, &QAction::triggered, this, [this, item] { LanguageItemClick(item); });
        menu->addAction(item);
    }
}

void TSHMainForm::LanguageItemClick(QAction *item)
{
    QString name = item->text();
    if (const qsizetype amp = name.indexOf(QLatin1Char('&')); amp >= 0)
        name.remove(amp, 1);
    AppLocalizer->LanguageFile = LanguageFilePath(AppFolder, name);
    AppLocalizer->TranslateForm(this);
    const bool rightToLeft = name == QLatin1String("Arabic") || name == QLatin1String("Hebrew");
    QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    AppConfig->Language = name;
    QString error;
    if (!AppConfig->SaveOptions(&error))
        ShowStatus(error);
}
