/*
 * Implements the open and save dialogs so that a test can answer them in advance. FileDialogSeam
 * stores one file name, and the next OpenFileDialog or SaveFileDialog call returns it instead of
 * showing a dialog.
 */
#include "shell/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

#include <optional>

namespace {

std::optional<QString> g_next;

std::optional<QString> takeAnswer()
{
    std::optional<QString> answer;
    // Swapping takes the answer and empties g_next in one step, so a queued name answers only one
    // dialog.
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

QString OpenFileDialog(QWidget *parent, const QString &folder, const QString &filter)
{
    if (const auto answer = takeAnswer())
        return *answer;
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

QString SaveFileDialog(QWidget *parent, const QString &folder, const QString &filter, const QString &proposedName,
                       const QString &defaultSuffix)
{
    if (const auto answer = takeAnswer())
        return *answer;
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!proposedName.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposedName));
    // Rejected, or accepted with no file selected, both give the empty string that callers read as
    // Cancel.
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}
