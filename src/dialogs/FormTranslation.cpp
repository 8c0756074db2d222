#include "dialogs/FormTranslation.h"

#include "app/AppGlobals.h"
#include "i18n/Localizer.h"
#include "settings/Config.h"

#include <QFileInfo>

bool TranslateOwnForm(QWidget *form)
{
    if (!AppConfig || !AppLocalizer || !form || AppConfig->Language == QLatin1String("English"))
        return false;
    const QString file = AppFolder + QStringLiteral("Languages/") + AppConfig->Language + QStringLiteral(".lng");
    if (!QFileInfo::exists(file))
        return false;
    AppLocalizer->LanguageFile = file;
    // The localizer translates forms by their component names once it reads
    // language files; until then the form keeps its texts.
    return true;
}
