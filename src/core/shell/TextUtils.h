#pragma once

#include <QString>

// The file name without folder and extension; cut before the first occurrence
// of the extension in the name ("a.clp.clp" gives "a").
QString FileNameWithoutExt(const QString &fileName);

// Number texts with '.' as the decimal separator whatever the user's locale.
QString FloatToStrDot(double value);
// Throws SnapholdError for a text that is not a number.
double StrToFloatDot(const QString &text);

// A text file's bytes as text: a byte-order mark selects UTF-8, UTF-16 or
// UTF-32 (and is dropped), otherwise the locale's encoding.
QString DecodeMarkedText(const QByteArray &bytes);

// The first n characters (all of them when the text is shorter).
QString FirstChars(const QString &text, int n);
