#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

// A private home for one test: the documents, config, data, cache and state folders
// all live under it, so no test reads or writes the real user's files.
class TestHome
{
public:
    TestHome()
    {
        const QString home = m_dir.path();
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit());
        qputenv("XDG_STATE_HOME", (home + "/.local/state").toLocal8Bit());
    }
    QString path() const { return m_dir.path(); }
    QString documents() const { return m_dir.path() + "/Documents/"; }
    QString dataFolder() const { return documents() + "Tarnwell/Snaphold/"; }
    // Writes the program's settings file (Snaphold.Ini in the data folder,
    // made first); false when it cannot be written.
    bool writeSettings(const QByteArray &ini) const
    {
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + "Snaphold.Ini");
        return file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size();
    }

private:
    QTemporaryDir m_dir;
};
