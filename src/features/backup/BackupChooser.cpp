/*
 * A dialog that lists the given backup archives, one row each with the date in the toolkit's
 * locale, the kind and the file name, plus Restore, Cancel and Other Archive buttons.
 * ChooseBackupArchive shows it only when the backup folder holds archives and no test answer is
 * waiting; otherwise it goes straight to the open dialog. After exec, wantsOtherFile chooses
 * between the open dialog and chosenArchive. chosenArchive maps the current row back to m_archives
 * by index, so the rows must stay in the vector's order.
 */
#include "features/backup/BackupChooser.h"

#include "core/i18n/Localizer.h"
#include "core/i18n/ToolkitTranslation.h"
#include "core/shell/DialogPlacement.h"
#include "core/shell/FileDialogs.h"
#include "storage/TextTransfer.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

BackupChooser::BackupChooser(const std::vector<BackupArchive> &archives, QWidget *parent)
    : QDialog(parent), m_archives(archives)
{
    setObjectName(QStringLiteral("frmBackupChooser"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lstBackupArchives"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({LocalizeText(QStringLiteral("Date")), LocalizeText(QStringLiteral("Kind")),
                             LocalizeText(QStringLiteral("File"))});
    // Dates as the user's language writes them.
    const QLocale locale = ToolkitLocale();
    for (const BackupArchive &archive : m_archives) {
        new QTreeWidgetItem(m_list, {locale.toString(archive.time, QLocale::ShortFormat), KindText(archive.kind),
                                     QFileInfo(archive.path).fileName()});
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // With no click, Restore picks the first row. With an empty vector, topLevelItem(0) is null,
    // no row is current, and chosenArchive returns empty.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LocalizeText(QStringLiteral("&Restore")));
    buttons->button(QDialogButtonBox::Cancel)->setText(LocalizeText(QStringLiteral("Cancel")));
    QPushButton *other = buttons->addButton(LocalizeText(QStringLiteral("&Other Archive...")), QDialogButtonBox::ActionRole);
    other->setObjectName(QStringLiteral("btnOtherArchive"));
    // Other Archive closes the dialog as accepted with m_otherFile set. The caller's Accepted
    // check passes, and wantsOtherFile then sends it to the open dialog.
    connect(other, &QPushButton::clicked, this, [this] {
        m_otherFile = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(520, 320);
}

QString BackupChooser::chosenArchive() const
{
    // The current row's index picks the entry. For example, the third row gives 2 and so
    // m_archives[2].path. No current row gives -1 and an empty result.
    const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    if (m_otherFile || row < 0 || row >= int(m_archives.size()))
        return QString();
    return m_archives[size_t(row)].path;
}

// Manual breaks out to the shared return, so any value outside the two named cases is also shown
// as Manual.
QString BackupChooser::KindText(BackupArchive::Kind kind)
{
    switch (kind) {
    case BackupArchive::Kind::Automatic:
        return LocalizeText(QStringLiteral("Automatic"));
    case BackupArchive::Kind::Replaced:
        return LocalizeText(QStringLiteral("Kept by a restore"));
    case BackupArchive::Kind::Manual:
        break;
    }
    return LocalizeText(QStringLiteral("Manual"));
}

QString ChooseBackupArchive(QWidget *parent, const QString &title, const QString &backupFolder,
                            const QString &dialogFolder)
{
    const auto openDialog = [&] {
        return OpenFileDialog(parent, title, dialogFolder, DialogFilter(QStringLiteral("Zip Files|*.zip")));
    };
    // A test's answer for the open dialog answers this question too.
    const std::vector<BackupArchive> archives = ListBackupArchives(backupFolder);
    // With no archives the list would be empty, so the open dialog is asked at once. A waiting
    // test answer also skips the list.
    if (archives.empty() || FileDialogSeam::hasAnswer())
        return openDialog();
    BackupChooser chooser(archives, parent);
    chooser.setWindowTitle(title);
    UseDialogFrame(&chooser);
    CentreOverWindow(&chooser, parent);
    // Cancel, Escape or closing the window return empty, the same as the open dialog's Cancel.
    if (chooser.exec() != QDialog::Accepted)
        return QString();
    return chooser.wantsOtherFile() ? openDialog() : chooser.chosenArchive();
}
