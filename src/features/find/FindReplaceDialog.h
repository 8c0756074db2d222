#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The modeless find dialog and the find-and-replace dialog of the clip
// list: find text, match case, Find Next and Close; the replace dialog adds
// the replace text, Replace and Replace All. The dialog only reports the
// buttons; the window that owns it does the searching.
class FindReplaceDialog final : public QDialog
{
    Q_OBJECT
public:
    enum Kind { Find, Replace };
    explicit FindReplaceDialog(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString FindText() const;
    QString ReplaceText() const;
    bool MatchCase() const;
    void SetFindText(const QString &text);
    void SetReplaceText(const QString &text);
    void SetMatchCase(bool on);
    // The find text and match case of `other`.
    void TakeSearchFrom(const FindReplaceDialog &other);

signals:
    void find();                  // Find Next
    void replace(bool replaceAll);  // Replace, or Replace All
    void searched();              // before find or replace: the find text is in use

protected:
    // A new language chosen while the dialog is kept: its texts follow.
    void changeEvent(QEvent *event) override;

private:
    void updateButtons();
    void showTexts();

    Kind m_kind;
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QLabel *m_findLabel = nullptr;
    QLabel *m_replaceLabel = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_findNext = nullptr;
    QPushButton *m_replaceOne = nullptr;
    QPushButton *m_replaceAll = nullptr;
};

// A search in either dialog becomes the other's find text.
void ShareSearch(FindReplaceDialog &first, FindReplaceDialog &second);

// Shows the dialog in front; one that was closed opens centred over the
// owner's window (one still open stays where the user put it).
void ShowFindReplaceDialog(FindReplaceDialog *dialog, QWidget *owner);
