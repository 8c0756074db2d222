/*
 * Defines the program-folder path and settings pointer; AppConfig stays null until assigned.
 */
#include "core/settings/AppGlobals.h"

QString AppFolder;
Config *AppConfig = nullptr;
