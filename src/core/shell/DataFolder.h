#pragma once

#include <QString>

// The folder of the data files that ship with the program (languages, help),
// with a trailing separator: share/snaphold/ beside the bin/ folder of an
// installed program, or the program's own folder in a build tree. Needs the
// application object.
QString AppDataFolder();
