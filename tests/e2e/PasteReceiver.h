#pragma once

#include "Patience.h"
#include "e2e/ReceiverOutput.h"
#include "e2e/XdoTool.h"

#include <QProcess>
#include <QTest>

// The tests' own receiver window in another process: it has the focus, and
// tells what was pasted into it.
class PasteReceiver
{
public:
    PasteReceiver()
    {
        m_process.start(QStringLiteral(SNAPHOLD_HELPERS "/paste_receiver"), {});
        m_process.waitForStarted();
        TRY_VERIFY(m_output.ready());
        const QList<QByteArray> ids = waitForWindows("Paste Receiver");
        if (!ids.isEmpty())
            m_window = ids.first();
    }
    ~PasteReceiver()
    {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    void focus() { QVERIFY(!xdo({"windowfocus", "--sync", m_window}).isNull()); }
    // The receiver's whole text as it last reported it.
    QString text() { return m_output.text(); }

private:
    QProcess m_process;
    ReceiverOutput m_output{m_process};
    QByteArray m_window;
};
