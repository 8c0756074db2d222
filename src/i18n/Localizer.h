#pragma once

#include <QString>

// Translates the program's texts into the chosen language. Until language
// files are read, every text stays as written.
class TLocalizer final
{
public:
    QString LanguageFile;  // AppFolder + "Languages/" + language + ".lng"

    QString translate(const QString &text) const { return text; }
};

// The one localizer; it lives exactly as long as the settings object.
extern TLocalizer *AppLocalizer;

// A message text in the active language.
QString LocalizeText(const QString &text);
