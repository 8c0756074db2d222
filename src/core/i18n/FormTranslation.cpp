/*
 * Translates a window on demand: when a non-English language is configured and its language file
 * exists, the localizer is pointed at that file and translates the form.
 */
#include "core/i18n/FormTranslation.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"

#include <QFileInfo>

bool TranslateOwnForm(QWidget *form)
{
    // False too when the global config or localizer is not set up yet, or the form is null.
    if (!AppConfig || !AppLocalizer || !form || AppConfig->Language == QLatin1String("English"))
        return false;
    const QString file = LanguageFilePath(AppFolder, AppConfig->Language);
    if (!QFileInfo(file).isFile())
        return false;
    AppLocalizer->LanguageFile = file;
    AppLocalizer->TranslateForm(form);
    return true;
}
