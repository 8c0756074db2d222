#pragma once

#include <QString>

// Clip list files (*.clp) opening with the program, the desktop's way: a
// MIME type of our own for "*.clp" (a shared-mime-info package in the user's
// data folder), a desktop entry that opens such files with the program, and
// that entry as the type's default application (mimeapps.list).
//
// Turning it off removes only what is ours: our package and our entry, and
// the default only while it names our entry. Another program's claim on
// "*.clp" and a default the user chose elsewhere stay.
struct FileAssociation {
    QString mimeType;      // "application/x-snaphold"
    QString packageFile;   // $XDG_DATA_HOME/mime/packages/snaphold.xml
    QString desktopEntry;  // $XDG_DATA_HOME/applications/snaphold-file.desktop
    QString mimeAppsList;  // $XDG_CONFIG_HOME/mimeapps.list

    // The names for a file-type name ("Snaphold").
    static FileAssociation forType(const QString &fileTypeName);
};

// Registers ("on") or unregisters clip list files for the program at
// programPath. Failures are not reported: the option keeps its value.
void AssociateClpFiles(const QString &fileTypeName, bool on, const QString &programPath);
