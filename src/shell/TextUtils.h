#pragma once

#include <QString>

// The file name without folder and extension; cut before the first occurrence
// of the extension in the name ("a.clp.clp" gives "a").
QString FileNameWithoutExt(const QString &fileName);

// Number texts with '.' as the decimal separator whatever the user's locale.
QString FloatToStrDot(double value);
// Throws SnapholdError for a text that is not a number.
double StrToFloatDot(const QString &text);

// The first n characters (all of them when the text is shorter).
QString FirstChars(const QString &text, int n);
