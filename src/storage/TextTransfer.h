#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Moving clips between the list and ordinary text files.

// Text files larger than this are refused rather than read into memory
// (64 MiB: far beyond any text a clip is used for).
constexpr qint64 MaxTextFileSize = qint64(64) << 20;

// The lines of a text file imported as a list, one clip each, read with the
// list file's text rules: lines end at LF or CR LF, a CR before anything
// else is dropped, byte 26 at a line's start ends the file and inside a line
// ends that line; a byte-order mark selects its encoding, as for list files.
// At most maxLines lines are returned; *more says whether the file holds
// further lines. With `cut` the bytes are only the start of a longer file:
// a last line without its end is not taken then.
QStringList ImportTextLines(const QByteArray &bytes, int maxLines, bool cut, bool *more);

// A text file's bytes as one clip: a byte-order mark selects UTF-8 or
// UTF-16, otherwise the locale's encoding; every line (ended by CR LF, LF or
// a lone CR) is followed by CR LF.
QString ClipTextFromFile(const QByteArray &bytes);

// A clip as an exported text file: UTF-16 little-endian with the mark FF FE,
// every line (ended by CR LF, LF or a lone CR) followed by CR LF.
QByteArray ExportedClipBytes(const QString &text);

// A dialog filter written as "Description|pattern|Description|pattern" in
// the form the file dialogs take ("Description (pattern);;...").
QString DialogFilter(const QString &pairs);
