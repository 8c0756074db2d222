#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringConverter>

#include <optional>
#include <utility>
#include <vector>

// An INI file held whole in memory: "[Section]" lines and "Key=Value" lines.
// Section and key names match without regard to case. Writing a key changes
// only its own line (or adds one), so every other line - unknown keys,
// comments, blank lines - is written back exactly as it was read, byte for
// byte, in the encoding the file came in.
class IniFile final
{
public:
    enum class Encoding { System, Utf8Bom, Utf16LE, Utf16BE };

    explicit IniFile(QString path = {});

    // Reads the file. A missing file is an empty one; an unreadable one throws
    // SnapholdError, so that a file we cannot read is never overwritten.
    void load();
    void loadFromBytes(const QByteArray &bytes);

    // Writes the file atomically; false with a reason when that failed.
    bool save(QString *error = nullptr) const;
    QByteArray toBytes() const;

    const QString &path() const { return m_path; }
    Encoding encoding() const { return m_encoding; }

    std::optional<QString> value(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key, const QString &def) const;
    qint32 readInteger(const QString &section, const QString &key, qint32 def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 number);
    void writeBool(const QString &section, const QString &key, bool value);
    // Drops the key's line; every other line stays as it was.
    void removeKey(const QString &section, const QString &key);

    // Decimal, or hexadecimal with a leading "$" or "0x" (a sign may precede
    // either); nullopt for anything else or a number outside 32 bits.
    static std::optional<qint32> parseInteger(QStringView text);

private:
    struct Line {
        QByteArray raw;  // bytes as read (8-bit encodings only)
        QString text;
        bool dirty = false;
    };

    static QString sectionName(const QString &line);
    static bool splitEntry(const QString &line, QString *key, QString *value);
    qsizetype findSection(const QString &section) const;
    qsizetype findKey(const QString &section, const QString &key) const;
    // Builds the index of sections and keys when lines came or went since.
    void index() const;
    QByteArray encode(const QString &text) const;

    QString m_path;
    Encoding m_encoding = Encoding::System;
    QByteArray m_eol = "\n";
    bool m_finalEol = true;
    std::vector<Line> m_lines;
    // Each section's first header line, and the first line of each key of a
    // section, by their names in folded case: a look-up costs the same
    // whatever the file's size. Built once after lines come or go.
    mutable QHash<QString, qsizetype> m_sectionLines;
    mutable QHash<std::pair<QString, QString>, qsizetype> m_keyLines;
    mutable bool m_indexed = false;
};
