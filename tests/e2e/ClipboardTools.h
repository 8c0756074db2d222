#pragma once

#include "Patience.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

#include <memory>
#include <vector>

// Puts content on the real X clipboard from other processes, as other
// programs on the desktop do. Every process started is ended with the object.
class ExternalClipboard
{
public:
    ~ExternalClipboard()
    {
        for (auto &p : m_owners) {
            p->kill();
            p->waitForFinished(2000);
        }
    }

    // Plain text through xclip, which keeps serving it in the background
    // until another program takes the clipboard.
    static void copyText(const QString &text)
    {
        QProcess xclip;
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.start("xclip", {"-selection", "clipboard", "-i"});
        QVERIFY(xclip.waitForStarted());
        xclip.write(text.toUtf8());
        xclip.closeWriteChannel();
        QVERIFY(xclip.waitForFinished(Patience::deadline()));
    }

    // Any set of formats, served by the tests' own small program.
    void offer(const QStringList &formats)
    {
        auto owner = std::make_unique<QProcess>();
        owner->start(QStringLiteral(SNAPHOLD_HELPERS "/clipboard_owner"), formats);
        QVERIFY(owner->waitForStarted());
        QByteArray output;
        while (!output.contains("ready") && owner->waitForReadyRead(Patience::deadline()))
            output += owner->readAllStandardOutput();
        QVERIFY2(output.contains("ready"), "the clipboard owner did not start");
        m_owners.push_back(std::move(owner));
    }

    // The bytes as one text format, served by a small program that speaks the
    // X protocol itself (see helpers/selection_owner.cpp for the options:
    // the format, sending in parts, holding the answer back). The process
    // stays with this object.
    QProcess *serve(const QByteArray &bytes, const QStringList &options)
    {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open() || file->write(bytes) != bytes.size() || !file->flush())
            return nullptr;
        auto owner = std::make_unique<QProcess>();
        owner->start(QStringLiteral(SNAPHOLD_HELPERS "/selection_owner"), QStringList{file->fileName()} + options);
        QByteArray output;
        while (!output.contains("ready") && owner->waitForReadyRead(Patience::deadline()))
            output += owner->readAllStandardOutput();
        if (!output.contains("ready"))
            return nullptr;
        m_files.push_back(std::move(file));
        m_owners.push_back(std::move(owner));
        return m_owners.back().get();
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_owners;
    std::vector<std::unique_ptr<QTemporaryFile>> m_files;
};
