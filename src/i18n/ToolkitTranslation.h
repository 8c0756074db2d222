#pragma once

class QString;

// The toolkit's own texts (the buttons of message boxes, the file, colour
// and font dialogs, the key names of menu shortcuts) in the language of the
// locale a language file names, from the toolkit's translation catalogue
// (qtbase_<locale>.qm in the toolkit's translations folder). An empty
// locale, or one without a catalogue, puts the built-in English back. True
// when a catalogue is in use.
bool UseToolkitTranslation(const QString &locale);
