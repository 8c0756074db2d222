#pragma once

#include <QString>

// Where the file dialogs of the list and text file commands start: the
// folder of the last list opened and of the last list saved.
struct DialogFolders {
    QString open;
    QString save;
};
