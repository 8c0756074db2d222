#pragma once

#include "storage/AutoBackup.h"

#include <QDialog>

#include <vector>

class QTreeWidget;

// The archive to restore from: the archives of the backup folder with their
// dates and kinds (automatic, manual, kept by a restore), newest first, and a
// button for an archive elsewhere.
class BackupChooser final : public QDialog
{
    Q_OBJECT
public:
    BackupChooser(const std::vector<BackupArchive> &archives, QWidget *parent = nullptr);

    // The archive picked; empty when the user wants another file.
    QString chosenArchive() const;
    bool wantsOtherFile() const { return m_otherFile; }

    QTreeWidget *archiveList() const { return m_list; }

    // How a kind of archive is named in the list.
    static QString KindText(BackupArchive::Kind kind);

private:
    std::vector<BackupArchive> m_archives;
    QTreeWidget *m_list = nullptr;
    bool m_otherFile = false;
};

// Asks for the archive to restore: the list above when the backup folder has
// archives, else (or when the user asks for another file) the open dialog
// titled `title`, starting in `dialogFolder`. Empty for Cancel.
QString ChooseBackupArchive(QWidget *parent, const QString &title, const QString &backupFolder,
                            const QString &dialogFolder);
