#pragma once

#include <QString>

#include <functional>

// A message text in the active language; English when the language is
// "English", the text has no translation or no translator is set.
QString LocalizeText(const QString &text);

// Sets how messages are translated (the settings set it for the run's
// language file); an empty function leaves every text in English. Set
// before other threads translate and cleared after they end.
void SetMessageTranslator(std::function<QString(const QString &)> translate);
