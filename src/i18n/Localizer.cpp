#include "i18n/Localizer.h"

TLocalizer *AppLocalizer = nullptr;

QString LocalizeText(const QString &text)
{
    return AppLocalizer ? AppLocalizer->translate(text) : text;
}
