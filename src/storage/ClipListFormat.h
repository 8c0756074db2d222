#pragma once

#include "storage/ClipRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringConverter>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QIODevice;

// The .clp clip list file: for each clip with text, a metadata line (byte 1,
// title, TAB, type, TAB, colour, TAB), the text's lines, and a line holding
// only a form feed. The format's own lines end with CR LF; a clip's text is
// written as it is, and each of its line ends is read back as it was written
// (CR LF, or a lone LF). The text is in the locale's encoding without a
// byte-order mark.

// A clip row taken out of the grid. The text is shared with the grid, not
// copied, so taking every row costs the same whatever the clips hold; the
// copy can be encoded on another thread while the grid goes on changing.
struct ClipRowCopy {
    QString text;
    std::optional<ClipRecord> meta;
};
// The file's bytes for every row whose text is not blank.
QByteArray EncodeClipList(const std::vector<ClipRowCopy> &rows);

// A row as the encoder reads it: its text and its record, or none.
using ClipRowView = std::pair<const QString &, const ClipRecord *>;
// The file's bytes for `count` rows, row i given by rowAt(i), read where
// they are, so that a list is encoded without a copy of its rows.
QByteArray EncodeClipRows(int count, const std::function<ClipRowView(int)> &rowAt);

// One clip as read from a file, before it goes into the grid.
struct ParsedClip {
    std::optional<ClipRecord> meta;  // title, type and colour, when a metadata line was seen
    QString text;
    bool touched = false;             // any line at all was read for it
};

// The encoding of list files: the locale's (UTF-8 on current systems).
QStringConverter::Encoding ListFileEncoding();

// Reads the clips of a file: at most maxClips of them (the free rows that
// will receive them). Throws SnapholdError for a type or colour field whose
// number does not fit 32 bits.
std::vector<ParsedClip> DecodeClipList(const QByteArray &bytes, int maxClips);
// The same, read from an open file piece by piece, so that the whole file is
// never in memory beside its clips; throws SnapholdError also when reading
// fails.
std::vector<ParsedClip> DecodeClipList(QIODevice &in, int maxClips);

// Whether the start of a file is binary data rather than the text of a clip
// list: a NUL character, or more than one character in 32 a control
// character that text does not hold (the format's own, TAB, backspace,
// vertical tab and escape are text). Decoded as the reader decodes it, so
// that a list an editor saved as UTF-16 with its mark is text. The start
// looked at is the first BinaryCheckBytes of the file.
inline constexpr qint64 BinaryCheckBytes = 64 * 1024;
bool HoldsBinaryData(const QByteArray &head);

// Field `index` of the text, split at `delimiter` outside double quotes; a
// doubled quote is one literal quote; enclosing quotes and surrounding
// characters up to U+0020 are removed.
QString GetDelimitedField(const QString &text, QChar delimiter, int index);
// Not empty and every character a number of any script.
bool IsAllDigits(const QString &text);
// The first integer written in the text (0 when none); throws SnapholdError
// when it does not fit 32 bits.
qint64 ExtractFirstInteger(const QString &text);
// The trimmed text is exactly the decimal form of its first integer.
bool IsCanonicalInteger(const QString &text);
// Every character is U+0020 or below; true for the empty text.
bool IsBlankText(const QString &text);
