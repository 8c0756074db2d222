#pragma once

#include <QLocale>

class QString;

// The toolkit's own texts (the buttons of message boxes, the file, colour
// and font dialogs, the key names of menu shortcuts) in the language of the
// locale a language file names, from the toolkit's translation catalogues
// (qtbase_<locale>.qm, and qt_help_<locale>.qm for the help window, in the
// toolkit's translations folder). An empty locale, or one without a
// catalogue, puts the built-in English back.
void UseToolkitTranslation(const QString &locale);

// The locale of the language in use, for dates shown to the user; English
// when no language file names one.
QLocale ToolkitLocale();
