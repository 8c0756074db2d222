#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// The tip of the day as the main window holds it: the tip lines, whether
// they show at start-up and where the next showing starts.
class TipOfTheDayDialog final : public QObject
{
    Q_OBJECT
public:
    explicit TipOfTheDayDialog(QObject *parent = nullptr);

    QStringList Tips;         // line 0 is not a tip
    bool ShowOnStart = false;
    quint16 StartingTip = 0;

    // Shows the tips modally, starting at StartingTip (tip 1 when that is 0
    // or beyond the list); afterwards StartingTip is the tip to show next
    // and ShowOnStart the state of the box.
    void Execute(QWidget *parent);

    // The program's own tips, line 0 included.
    static QStringList BuiltInTips();
    // The tips in a language: the tips file beside its language file
    // ("Deutsch.tips" beside "Deutsch.lng", UTF-8, one tip a line, in the
    // order of the built-in tips). The built-in tips for an empty path, a
    // missing file, or one whose count differs (the starting tip kept in the
    // settings counts the same tips in every language).
    static QStringList TipsOfLanguage(const QString &languageFile);
};
