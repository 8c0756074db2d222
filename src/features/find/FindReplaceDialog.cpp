#include "features/find/FindReplaceDialog.h"

#include "core/i18n/Localizer.h"
#include "core/shell/DialogPlacement.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindReplaceDialog::FindReplaceDialog(Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    const bool replacing = kind == Replace;
    setObjectName(replacing ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setModal(false);
    UseDialogFrame(this);

    auto *fields = new QGridLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("edtFind"));
    m_findLabel = new QLabel(this);
    m_findLabel->setBuddy(m_find);
    fields->addWidget(m_findLabel, 0, 0);
    fields->addWidget(m_find, 0, 1);
    if (replacing) {
        m_replace = new QLineEdit(this);
        m_replace->setObjectName(QStringLiteral("edtReplace"));
        m_replaceLabel = new QLabel(this);
        m_replaceLabel->setBuddy(m_replace);
        fields->addWidget(m_replaceLabel, 1, 0);
        fields->addWidget(m_replace, 1, 1);
    }
    m_matchCase = new QCheckBox(this);
    m_matchCase->setObjectName(QStringLiteral("chkMatchCase"));
    fields->addWidget(m_matchCase, 2, 0, 1, 2);

    auto *buttons = new QVBoxLayout;
    auto addButton = [&](const char *name) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    m_findNext = addButton("btnFindNext");
    m_findNext->setDefault(true);
    connect(m_findNext, &QPushButton::clicked, this, [this] {
        emit searched();
        emit find();
    });
    if (replacing) {
        m_replaceOne = addButton("btnReplace");
        m_replaceAll = addButton("btnReplaceAll");
        connect(m_replaceOne, &QPushButton::clicked, this, [this] {
            emit searched();
            emit replace(false);
        });
        connect(m_replaceAll, &QPushButton::clicked, this, [this] {
            emit searched();
            emit replace(true);
        });
    }
    m_close = addButton("btnClose");
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    connect(m_find, &QLineEdit::textChanged, this, &FindReplaceDialog::updateButtons);
    updateButtons();
    showTexts();
}

void FindReplaceDialog::showTexts()
{
    const bool replacing = m_kind == Replace;
    setWindowTitle(LocalizeText(replacing ? QStringLiteral("Replace") : QStringLiteral("Find")));
    m_findLabel->setText(LocalizeText(QStringLiteral("Fi&nd what:")));
    if (replacing) {
        m_replaceLabel->setText(LocalizeText(QStringLiteral("Re&place with:")));
        m_replaceOne->setText(LocalizeText(QStringLiteral("&Replace")));
        m_replaceAll->setText(LocalizeText(QStringLiteral("Replace &All")));
    }
    m_matchCase->setText(LocalizeText(QStringLiteral("Match &case")));
    m_findNext->setText(LocalizeText(QStringLiteral("&Find Next")));
    m_close->setText(LocalizeText(QStringLiteral("Close")));
}

void FindReplaceDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        showTexts();
    QDialog::changeEvent(event);
}

QString FindReplaceDialog::FindText() const
{
    return m_find->text();
}

QString FindReplaceDialog::ReplaceText() const
{
    return m_replace ? m_replace->text() : QString();
}

bool FindReplaceDialog::MatchCase() const
{
    return m_matchCase->isChecked();
}

void FindReplaceDialog::SetFindText(const QString &text)
{
    m_find->setText(text);
}

void FindReplaceDialog::SetReplaceText(const QString &text)
{
    if (m_replace)
        m_replace->setText(text);
}

void FindReplaceDialog::SetMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}

void FindReplaceDialog::TakeSearchFrom(const FindReplaceDialog &other)
{
    SetFindText(other.FindText());
    SetMatchCase(other.MatchCase());
}

void ShareSearch(FindReplaceDialog &first, FindReplaceDialog &second)
{
    FindReplaceDialog *a = &first;
    FindReplaceDialog *b = &second;
    QObject::connect(a, &FindReplaceDialog::searched, b, [a, b] { b->TakeSearchFrom(*a); });
    QObject::connect(b, &FindReplaceDialog::searched, a, [a, b] { a->TakeSearchFrom(*b); });
}

void ShowFindReplaceDialog(FindReplaceDialog *dialog, QWidget *owner)
{
    if (!dialog->isVisible())
        CentreOverWindow(dialog, owner);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void FindReplaceDialog::updateButtons()
{
    // As with the desktop's own find dialogs: nothing to search for, nothing to press.
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    if (m_replaceOne) {
        m_replaceOne->setEnabled(any);
        m_replaceAll->setEnabled(any);
    }
}
