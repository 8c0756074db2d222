/*
 * Defines the program folder and the shared config pointer, null until assigned.
 */
#include "app/AppGlobals.h"

QString AppFolder;
Config *AppConfig = nullptr;
