#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Every question and message of the program goes through these, so that the
// caption follows the icon ("Stop", "Question", "Warning", "Information",
// none without an icon; "Confirmation" for questions; each in the active
// language) and tests can answer without a person.
QMessageBox::StandardButton AppMessageBox(const QString &text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                          QWidget *parent = nullptr);

// A Yes/No question with the caption "Confirmation"; true for Yes.
bool ConfirmBox(const QString &text, QWidget *parent = nullptr);

// What the user chose in a question on unsaved clips.
enum class SaveChoice { Save, DontSave, Cancel };
// A question on clips or text that are not saved yet, with the caption
// "Confirmation": Save, Don't Save and Cancel. Escape and the window's close
// button mean Cancel, so that nothing is given up by a key pressed in haste.
// Tests answer it with Save, Discard (Don't Save) or Cancel.
SaveChoice AskToSaveChanges(const QString &text, QWidget *parent = nullptr);

// A box without an icon, with its own caption and an OK button (the launch
// failures: "Launch Error").
void CaptionedMessageBox(const QString &caption, const QString &text, QWidget *parent = nullptr);

// Test seam: the next box is not shown but answered with `answer`, and its
// text is kept for the test to read.
namespace MessageBoxSeam {
void setNextAnswer(QMessageBox::StandardButton answer);
void reset();  // forget an answer that was not used, and the last box
QString lastText();
QString lastCaption();
// Adds an answer after those already given, for a command that asks more
// than once; the answers are used in order.
void queueAnswer(QMessageBox::StandardButton answer);
// How many boxes were asked for since the program started.
int shownCount();
} // namespace MessageBoxSeam
