#pragma once

#include <QString>

class QWidget;

// The open and save dialogs of the program, titled `title` and centred over
// the parent's window. An empty result is Cancel.
QString OpenFileDialog(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
QString SaveFileDialog(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                       const QString &proposedName, const QString &defaultSuffix);

// The caption of `window`'s command `actionName` as a dialog title: without
// its access key ("&Open Clip List" gives "Open Clip List").
QString CommandTitle(const QWidget *window, const QString &actionName);

// Test seam: the next dialog is not shown but answered with `fileName`
// (empty for Cancel).
namespace FileDialogSeam {
void setNextFileName(const QString &fileName);
void reset();  // forget an answer that was not used
bool hasAnswer();  // an answer waits for the next dialog
QString lastTitle();  // the title of the last dialog asked for, answered or shown
} // namespace FileDialogSeam
