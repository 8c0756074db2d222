#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every question and message of the program goes through these, so that the
// caption follows the icon ("Stop", "Question", "Warning", "Information";
// "Confirmation" for questions) and tests can answer without a person.
QMessageBox::StandardButton AppMessageBox(const QString &text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                          QWidget *parent = nullptr);

// A Yes/No question with the caption "Confirmation"; true for Yes.
bool ConfirmBox(const QString &text, QWidget *parent = nullptr);

// Test seam: the next box is not shown but answered with `answer`, and its
// text is kept for the test to read.
namespace MessageBoxSeam {
void setNextAnswer(QMessageBox::StandardButton answer);
void reset();  // forget an answer that was not used
QString lastText();
// Adds an answer after those already given, for a command that asks more
// than once; the answers are used in order.
void queueAnswer(QMessageBox::StandardButton answer);
// How many boxes were asked for since the program started.
int shownCount();
} // namespace MessageBoxSeam
