/*
 * Shows the tip form modally and carries its state from one run to the next: the tips, the
 * show-on-startup check and the starting tip go into the form before exec and are read back after
 * it, so the next Execute starts at the tip the user last saw.
 */
#include "dialogs/TipOfTheDayDlg.h"

#include "dialogs/TipNavigation.h"
#include "dialogs/TipOfTheDayForm.h"

#include <QCheckBox>
#include <QFile>

TTipOfTheDayDlg::TTipOfTheDayDlg(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TipOfTheDayDlg1"));
}

void TTipOfTheDayDlg::Execute(QWidget *parent)
{
    TTipOfTheDayForm form(parent);
    form.Tips = Tips;
    // The stored tip is passed through StartingTipFor with the tip count before the form uses it.
    StartingTip = StartingTipFor(StartingTip, int(Tips.size()));
    form.CurrentTip = StartingTip;
    form.ShowOnStartup->setChecked(ShowOnStart);
    form.exec();
    Tips = form.Tips;
    ShowOnStart = form.ShowOnStartup->isChecked();
    StartingTip = form.CurrentTip;
}

QStringList TTipOfTheDayDlg::BuiltInTips()
{
    QFile file(QStringLiteral(":/tips/tips.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the file's final line break
    return lines;
}
