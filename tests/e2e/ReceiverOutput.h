#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// Reads what a receiver program prints: "ready", then its whole text in
// base64 on each change.
class ReceiverOutput
{
public:
    explicit ReceiverOutput(QProcess &process) : m_process(process) {}
    bool ready()
    {
        poll();
        return m_ready;
    }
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
    QProcess &m_process;
    QByteArray m_buffer;
    QString m_text;
    bool m_ready = false;
};
