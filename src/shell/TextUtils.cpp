/*
 * Text helpers for file names and for numbers written with '.' in any locale.
 */
#include "shell/TextUtils.h"

#include "shell/Error.h"

#include <QFileInfo>
#include <QLocale>

QString FileNameWithoutExt(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name;
    // The extension is the text from the last dot, and the name is cut where that text first
    // appears: "notes.txt.txt" has ".txt", first found at 5, giving "notes"; ".bashrc" gives an
    // empty name.
    const qsizetype first = name.indexOf(name.mid(dot));
    return name.left(first);
}

QString FloatToStrDot(double value)
{
    // The C locale always writes '.', never group separators.
    return QLocale::c().toString(value, 'g', 15);
}

double StrToFloatDot(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are trimmed, so " 1.5 " reads as 1.5.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw SnapholdError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

QString FirstChars(const QString &text, int n)
{
    return n <= 0 ? QString() : text.left(n);
}
