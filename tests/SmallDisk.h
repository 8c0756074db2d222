#pragma once

#include "Patience.h"

#include <QFile>
#include <QProcess>
#include <QString>

// A file system of `bytes` mounted on the folder for the test's length; false
// where mounting is not allowed (not root, no such right in a container).
class SmallDisk
{
public:
    SmallDisk(const QString &folder, qint64 bytes) : m_folder(folder)
    {
        QProcess mount;
        mount.start("mount", {"-t", "tmpfs", "-o", QString("size=%1,mode=0700").arg(bytes), "tmpfs", folder});
        m_mounted = mount.waitForFinished(Patience::deadline()) && mount.exitStatus() == QProcess::NormalExit
            && mount.exitCode() == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute("umount", {"-l", m_folder});
    }
    bool mounted() const { return m_mounted; }
    // Writes a file until the disk is full; its name.
    QString fill() const
    {
        const QString filler = m_folder + "/filler";
        QFile f(filler);
        f.open(QIODevice::WriteOnly);
        const QByteArray block(4096, 'f');
        while (f.write(block) == block.size() && f.flush()) {
        }
        return filler;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
