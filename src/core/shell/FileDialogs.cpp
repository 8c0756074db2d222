/*
 * Shows the program's open and save file dialogs, framed and centred over the parent window, and
 * lets tests answer them without showing anything. A file-scope optional holds at most one pending
 * answer. Each dialog call first records its title, then takes and clears that answer, and only
 * when there is none builds and runs a QFileDialog. An answer therefore serves exactly one dialog.
 */
#include "core/shell/FileDialogs.h"

#include "core/shell/DialogPlacement.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>

#include <optional>

namespace {

std::optional<QString> g_next;
QString g_lastTitle;

std::optional<QString> takeAnswer()
{
    std::optional<QString> answer;
    // Swapping leaves g_next empty, so the first dialog that asks uses up the answer.
    answer.swap(g_next);
    return answer;
}

} // namespace

void FileDialogSeam::setNextFileName(const QString &fileName)
{
    g_next = fileName;
}

void FileDialogSeam::reset()
{
    g_next.reset();
}

bool FileDialogSeam::hasAnswer()
{
    return g_next.has_value();
}

namespace {

QString run(QFileDialog &dialog, QWidget *parent)
{
    UseDialogFrame(&dialog);
    CentreOverWindow(&dialog, parent);
    // A rejected dialog, or one accepted with nothing selected, yields an empty string, which
    // callers read as Cancel; only the first selected file is returned.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

} // namespace

QString OpenFileDialog(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    // Recorded before the seam check, so lastTitle also reports dialogs that were answered without
    // being shown.
    g_lastTitle = title;
    if (const auto answer = takeAnswer())
        return *answer;
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog, parent);
}

QString SaveFileDialog(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                       const QString &proposedName, const QString &defaultSuffix)
{
    g_lastTitle = title;
    if (const auto answer = takeAnswer())
        return *answer;
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The proposed name is joined to the starting folder: folder "/home/u/lists" and name "a.clp"
    // preselect "/home/u/lists/a.clp".
    if (!proposedName.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposedName));
    return run(dialog, parent);
}

QString CommandTitle(const QWidget *window, const QString &actionName)
{
    const QAction *command = window ? window->findChild<QAction *>(actionName) : nullptr;
    if (!command)
        return QString();
    return command->text().remove(QLatin1Char('&'));
}

QString FileDialogSeam::lastTitle()
{
    return g_lastTitle;
}
