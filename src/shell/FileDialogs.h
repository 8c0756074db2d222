#pragma once

#include <QString>

class QWidget;

// The open and save dialogs of the program. An empty result is Cancel.
QString OpenFileDialog(QWidget *parent, const QString &folder, const QString &filter);
QString SaveFileDialog(QWidget *parent, const QString &folder, const QString &filter, const QString &proposedName,
                       const QString &defaultSuffix);

// Test seam: the next dialog is not shown but answered with `fileName`
// (empty for Cancel).
namespace FileDialogSeam {
void setNextFileName(const QString &fileName);
void reset();  // forget an answer that was not used
} // namespace FileDialogSeam
