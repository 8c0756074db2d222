#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// Reads what a receiver program prints: "ready", "active" when its window
// takes the keyboard focus, and its whole text in base64 on each change.
class ReceiverOutput
{
public:
    explicit ReceiverOutput(QProcess &process) : m_process(process) {}
    bool ready()
    {
        poll();
        return m_ready;
    }
    // Whether the window has had the keyboard focus (the Qt receiver says so).
    bool active()
    {
        poll();
        return m_active;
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
            else if (line == "active")
                m_active = true;
            else
                m_text = QString::fromUtf8(QByteArray::fromBase64(line));
        }
    }
    QProcess &m_process;
    QByteArray m_buffer;
    QString m_text;
    bool m_ready = false;
    bool m_active = false;
};
