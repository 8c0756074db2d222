#pragma once

#include <QString>

class Config;

// The program's own folder with a trailing separator, set once at start-up.
extern QString AppFolder;
// The one settings object; it lives from start-up to the end of the run.
extern Config *AppConfig;
