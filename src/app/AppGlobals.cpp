#include "app/AppGlobals.h"

QString AppFolder;
TConfig *AppConfig = nullptr;
