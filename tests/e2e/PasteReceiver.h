#pragma once

#include "e2e/XdoTool.h"

#include <QProcess>
#include <QTest>

// The tests' own receiver window in another process: it has the focus, and
// tells what was pasted into it.
class Receiver
{
public:
    Receiver()
    {
        m_process.start(QStringLiteral(SNAPHOLD_HELPERS "/paste_receiver"), {});
        m_process.waitForStarted();
        QTRY_VERIFY_WITH_TIMEOUT((poll(), m_ready), 10000);
        const QList<QByteArray> ids = waitForWindows("Paste Receiver");
        if (!ids.isEmpty())
            m_window = ids.first();
    }
    ~Receiver()
    {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    void focus() { QVERIFY(!xdo({"windowfocus", "--sync", m_window}).isNull()); }
    // The receiver's whole text as it last reported it.
    QString text()
    {
        poll();
        return m_text;
    }

private:
    void poll()
    {
        m_buffer += m_process.readAllStandardOutput();
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            if (line == "ready")
                m_ready = true;
            else
                m_text = QString::fromUtf8(QByteArray::fromBase64(line));
        }
    }
    QProcess m_process;
    QByteArray m_buffer;
    QByteArray m_window;
    QString m_text;
    bool m_ready = false;
};
