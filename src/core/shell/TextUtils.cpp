/*
 * Small text helpers: a file name without its extension, number text that does not depend on the
 * locale, decoding that honours a byte-order mark, and a guarded cut from the left.
 */
#include "core/shell/TextUtils.h"

#include "core/i18n/MessageText.h"
#include "core/shell/Error.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

QString FileNameWithoutExt(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name;
    // The text from the last dot is searched from the start of the name, so "a.clp.clp" finds
    // ".clp" at 1 and gives "a", while ".profile" gives an empty string.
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
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // Blanks around the number are allowed; the message shows the text as it was passed,
    // untrimmed.
    if (!ok)
        throw SnapholdError(LocalizeText(QStringLiteral("'%1' is not a valid floating point value")).arg(text));
    return value;
}

QString DecodeMarkedText(const QByteArray &bytes)
{
    const auto marked = QStringConverter::encodingForData(bytes);
    // Without a mark, the system encoding decodes the bytes.
    QStringDecoder decoder(marked.value_or(QStringConverter::System));
    QString text = decoder.decode(bytes);
    // A mark left at the start is dropped only when the data was marked, so unmarked text keeps a
    // leading U+FEFF.
    if (marked && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString FirstChars(const QString &text, int n)
{
    // A count of zero or less gives an empty text.
    return n <= 0 ? QString() : text.left(n);
}
