/*
 * Keeps the tip of the day between showings: the tip lines, the start-up box and the tip to begin
 * with. Execute copies this state into a new TipOfTheDayForm, runs it modally and copies the
 * form's state back. Tips come from the built-in resource, and TipsOfLanguage swaps in a
 * translated file only when its line count matches.
 */
#include "features/help/TipOfTheDayDialog.h"

#include "features/help/TipNavigation.h"
#include "features/help/TipOfTheDayForm.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>

TipOfTheDayDialog::TipOfTheDayDialog(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("TipOfTheDayDlg1"));
}

void TipOfTheDayDialog::Execute(QWidget *parent)
{
    TipOfTheDayForm form(parent);
    form.Tips = Tips;
    // Normalized first: with 10 lines a stored 0 or 12 becomes 1, and a stored 4 stays 4.
    StartingTip = StartingTipFor(StartingTip, int(Tips.size()));
    form.CurrentTip = StartingTip;
    form.ShowOnStartup->setChecked(ShowOnStart);
    form.exec();
    Tips = form.Tips;
    ShowOnStart = form.ShowOnStartup->isChecked();
    // The form has already moved past the last tip seen when it closed.
    StartingTip = form.CurrentTip;
}

namespace {

// A tips file is small; anything larger is not one.
constexpr qint64 MaxTipsFileSize = 1 << 20;

// An unreadable or too large file gives an empty list; text mode turns line ends of the form \r\n
// into \n before the split.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > MaxTipsFileSize)
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty line; that empty last line is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the file's final line break
    return lines;
}

} // namespace

QStringList TipOfTheDayDialog::BuiltInTips()
{
    return readLines(QStringLiteral(":/tips/tips.txt"));
}

QStringList TipOfTheDayDialog::TipsOfLanguage(const QString &languageFile)
{
    QStringList tips = BuiltInTips();
    if (languageFile.isEmpty() || tips.isEmpty())
        return tips;
    const QFileInfo info(languageFile);
    const QStringList translated =
        readLines(info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".tips"));
    if (translated.size() != tips.size() - 1)
        return tips;
    return QStringList{tips.first()} + translated;
}
