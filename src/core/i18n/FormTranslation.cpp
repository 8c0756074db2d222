#include "dialogs/FormTranslation.h"

#include "settings/AppGlobals.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"

#include <QFileInfo>

bool TranslateOwnForm(QWidget *form)
{
    if (!AppConfig || !AppLocalizer || !form || AppConfig->Language == QLatin1String("English"))
        return false;
    const QString file = LanguageFilePath(AppFolder, AppConfig->Language);
    if (!QFileInfo(file).isFile())
        return false;
    AppLocalizer->LanguageFile = file;
    AppLocalizer->TranslateForm(form);
    return true;
}
