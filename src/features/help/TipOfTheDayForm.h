#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

// The tip-of-the-day window: one tip at a time, with buttons to browse them
// and the box that decides whether the tips show at start-up.
class TipOfTheDayForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TipOfTheDayForm(QWidget *parent = nullptr);

    QStringList Tips;         // line 0 is not a tip
    quint16 CurrentTip = 0;   // index into Tips

    QLabel *Image1 = nullptr;
    QLabel *lblDidYouKnow = nullptr;
    QLabel *Tip = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *NextBtn = nullptr;
    QPushButton *PrevBtn = nullptr;
    QCheckBox *ShowOnStartup = nullptr;

    void NextBtnClick();
    void PrevBtnClick();
    // Closing always moves on, so that the next showing starts with the tip
    // after the last one seen.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent *event) override;
    // Escape and the window manager's close act as OK.
    void reject() override;

private:
    void ShowCurrentTip();
};
