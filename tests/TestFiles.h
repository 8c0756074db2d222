#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

// The whole content of a file; empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file, creating its folder.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The bytes of a list file holding the clips, each with the metadata line of
// a new clip (no title, type 1, no colour).
inline QByteArray clipFile(const QStringList &clips)
{
    QByteArray bytes;
    for (const QString &clip : clips)
        bytes += "\x01\t1\t-16777211\t\r\n" + clip.toUtf8() + "\r\n\x0c\r\n";
    return bytes;
}
