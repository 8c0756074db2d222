/*
 * Shows one tip at a time: the caller sets Tips, CurrentTip and the ShowOnStartup box, then runs
 * the form with exec. The showEvent displays the tip, and Next and Previous move through the tips
 * with wrapping from TipNavigation. OK, Escape and the close button all advance CurrentTip and
 * then accept, so the caller reads the next tip to show from CurrentTip afterwards.
 */
#include "features/help/TipOfTheDayForm.h"

#include "core/i18n/FormTranslation.h"
#include "core/shell/DialogPlacement.h"
#include "features/help/TipNavigation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TipOfTheDayForm::TipOfTheDayForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TipOfTheDayForm"));
    setWindowTitle(QStringLiteral("Tip of the Day"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The bulb picture at 40 by 40 pixels.
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/bulb.svg")).pixmap(40, 40));
    Image1->setAlignment(Qt::AlignTop);
    lblDidYouKnow = new QLabel(QStringLiteral("Did you know..."), this);
    lblDidYouKnow->setObjectName(QStringLiteral("lblDidYouKnow"));
    QFont heading = lblDidYouKnow->font();
    heading.setBold(true);
    // The heading is bold at 1.4 times the inherited point size.
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    lblDidYouKnow->setFont(heading);
    Tip = new QLabel(this);
    Tip->setObjectName(QStringLiteral("Tip"));
    Tip->setWordWrap(true);
    // Tip lines are shown as written, never read as markup.
    Tip->setTextFormat(Qt::PlainText);
    Tip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps room for the tip text in the layout while the label is still empty.
    Tip->setMinimumSize(300, 90);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    NextBtn = new QPushButton(QStringLiteral("&Next Tip"), this);
    NextBtn->setObjectName(QStringLiteral("NextBtn"));
    PrevBtn = new QPushButton(QStringLiteral("&Previous Tip"), this);
    PrevBtn->setObjectName(QStringLiteral("PrevBtn"));
    ShowOnStartup = new QCheckBox(QStringLiteral("Show Tips at Startup"), this);
    ShowOnStartup->setObjectName(QStringLiteral("ShowOnStartup"));

    auto *text = new QVBoxLayout;
    text->addWidget(lblDidYouKnow);
    text->addWidget(Tip, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addLayout(text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ShowOnStartup);
    buttons->addStretch(1);
    buttons->addWidget(PrevBtn);
    buttons->addWidget(NextBtn);
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    TranslateOwnForm(this);
    connect(OKBtn, &QPushButton::clicked, this, &TipOfTheDayForm::OKBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TipOfTheDayForm::NextBtnClick);
    connect(PrevBtn, &QPushButton::clicked, this, &TipOfTheDayForm::PrevBtnClick);
    // The size is fixed from the layout's size hint at this point, before any tip is shown.
    setFixedSize(sizeHint());  // a dialog frame: the tip area holds the longest tip
    CentreOverWindow(this, parent);
}

void TipOfTheDayForm::ShowCurrentTip()
{
    if (CurrentTip > 0 && CurrentTip < Tips.size())
        Tip->setText(Tips.at(CurrentTip));
}

void TipOfTheDayForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Tips and CurrentTip are set after construction, so the first tip can only be shown once the
    // form appears.
    ShowCurrentTip();
}

void TipOfTheDayForm::NextBtnClick()
{
    // With 5 lines (tips 1 to 4), going next from 4 wraps to 1.
    CurrentTip = NextTip(CurrentTip, int(Tips.size()));
    ShowCurrentTip();
}

void TipOfTheDayForm::PrevBtnClick()
{
    // With 5 lines, going back from 1 wraps to 4.
    CurrentTip = PreviousTip(CurrentTip, int(Tips.size()));
    ShowCurrentTip();
}

void TipOfTheDayForm::OKBtnClick()
{
    // Closing at tip 3 leaves CurrentTip at 4 for the next showing.
    CurrentTip = NextTip(CurrentTip, int(Tips.size()));
    accept();
}

void TipOfTheDayForm::reject()
{
    // Escape therefore also ends the dialog as accepted.
    OKBtnClick();
}
