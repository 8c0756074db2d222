/*
 * A modeless find or replace dialog whose buttons only emit signals; the owner reads the texts and
 * the case setting through the getters and does the searching itself. Each press of Find Next,
 * Replace or Replace All emits searched before its own signal. ShareSearch uses searched to copy
 * the find text and case setting into a second dialog, so a find dialog and a replace dialog stay
 * in step. updateButtons keeps the action buttons disabled while the find text is empty.
 */
#include "dialogs/FindReplaceDialog.h"

#include "dialogs/DialogPlacement.h"
#include "i18n/Localizer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindReplaceDialog::TFindReplaceDialog(Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    // The Kind decides which widgets exist: a Find dialog never creates m_replace, m_replaceOne or
    // m_replaceAll here, and the code below tests them before use.
    const bool replacing = kind == Replace;
    setObjectName(replacing ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(LocalizeText(replacing ? QStringLiteral("Replace") : QStringLiteral("Find")));
    setModal(false);
    UseDialogFrame(this);

    auto *fields = new QGridLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("edtFind"));
    auto *findLabel = new QLabel(LocalizeText(QStringLiteral("Fi&nd what:")), this);
    // The buddy lets the label's mnemonic, Alt+N, move the focus to the field.
    findLabel->setBuddy(m_find);
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    if (replacing) {
        m_replace = new QLineEdit(this);
        m_replace->setObjectName(QStringLiteral("edtReplace"));
        auto *replaceLabel = new QLabel(LocalizeText(QStringLiteral("Re&place with:")), this);
        replaceLabel->setBuddy(m_replace);
        fields->addWidget(replaceLabel, 1, 0);
        fields->addWidget(m_replace, 1, 1);
    }
    m_matchCase = new QCheckBox(LocalizeText(QStringLiteral("Match &case")), this);
    m_matchCase->setObjectName(QStringLiteral("chkMatchCase"));
    // The check box goes in row 2 across both columns; in a Find dialog, row 1 stays empty.
    fields->addWidget(m_matchCase, 2, 0, 1, 2);

    auto *buttons = new QVBoxLayout;
    // No button is auto-default, so Enter in a field presses only the default Find Next, not
    // whichever button last had the focus.
    auto addButton = [&](const char *name, const char *caption) {
        auto *button = new QPushButton(LocalizeText(QString::fromLatin1(caption)), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    m_findNext = addButton("btnFindNext", "&Find Next");
    m_findNext->setDefault(true);
    // searched comes first, so a linked dialog copies the search before the owner acts on find.
    connect(m_findNext, &QPushButton::clicked, this, [this] {
        emit searched();
        emit find();
    });
    if (replacing) {
        m_replaceOne = addButton("btnReplace", "&Replace");
        m_replaceAll = addButton("btnReplaceAll", "Replace &All");
        connect(m_replaceOne, &QPushButton::clicked, this, [this] {
            emit searched();
            emit replace(false);
        });
        connect(m_replaceAll, &QPushButton::clicked, this, [this] {
            emit searched();
            emit replace(true);
        });
    }
    QPushButton *close = addButton("btnClose", "Close");
    // Close only hides the dialog, so it can be shown again with its texts kept.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    connect(m_find, &QLineEdit::textChanged, this, &TFindReplaceDialog::updateButtons);
    // Called once here so the buttons start disabled while the field is empty.
    updateButtons();
}

QString TFindReplaceDialog::FindText() const
{
    return m_find->text();
}

QString TFindReplaceDialog::ReplaceText() const
{
    return m_replace ? m_replace->text() : QString();
}

bool TFindReplaceDialog::MatchCase() const
{
    return m_matchCase->isChecked();
}

void TFindReplaceDialog::SetFindText(const QString &text)
{
    m_find->setText(text);
}

void TFindReplaceDialog::SetReplaceText(const QString &text)
{
    if (m_replace)
        m_replace->setText(text);
}

void TFindReplaceDialog::SetMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}

void TFindReplaceDialog::TakeSearchFrom(const TFindReplaceDialog &other)
{
    // Only the find text and the case setting are copied; each dialog keeps its own replace text.
    SetFindText(other.FindText());
    SetMatchCase(other.MatchCase());
}

void ShareSearch(TFindReplaceDialog &first, TFindReplaceDialog &second)
{
    TFindReplaceDialog *a = &first;
    TFindReplaceDialog *b = &second;
    // Each dialog copies from the other when the other emits searched. Setting the texts does not
    // emit searched, so the two connections do not echo back and forth.
    QObject::connect(a, &TFindReplaceDialog::searched, b, [a, b] { b->TakeSearchFrom(*a); });
    QObject::connect(b, &TFindReplaceDialog::searched, a, [a, b] { a->TakeSearchFrom(*b); });
}

void ShowFindReplaceDialog(TFindReplaceDialog *dialog, QWidget *owner)
{
    // The dialog is centred only when it is not already showing, so one the user moved keeps its
    // place while open.
    if (!dialog->isVisible())
        CentreOverWindow(dialog, owner);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TFindReplaceDialog::updateButtons()
{
    // As with the desktop's own find dialogs: nothing to search for, nothing to press.
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    // Both replace buttons are created together, so testing one covers the other.
    if (m_replaceOne) {
        m_replaceOne->setEnabled(any);
        m_replaceAll->setEnabled(any);
    }
}
