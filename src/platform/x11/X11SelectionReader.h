#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class SelectionTransfer;

// Reads the text of the X clipboard on a display connection and a thread of
// its own, so that asking for the offered formats, the transfer of a long
// text, or an owner that never answers, never hold up the window. One read
// at a time, answered in the order asked: a newer read waits for the one
// under way, which is never dropped.
class X11SelectionReader final : public QObject
{
    Q_OBJECT
public:
    // Null when no second connection to the display can be made.
    static std::unique_ptr<X11SelectionReader> create(QObject *parent = nullptr);
    ~X11SelectionReader() override;
    X11SelectionReader(const X11SelectionReader &) = delete;
    X11SelectionReader &operator=(const X11SelectionReader &) = delete;

    // False once the connection broke: reads must take another way then.
    bool usable() const { return !m_broken; }
    // Whether a content offering these formats (the toolkit's names:
    // "text/plain" for the X text targets) may be read; called on the
    // reader's thread.
    using FormatCheck = std::function<bool(const QStringList &formats)>;
    // Reads the clipboard's text, of at most `maxBytes` as sent, once
    // `check` allowed the offered formats (else the text read is ""): at
    // once, or when the reads asked before have ended. A read that starts
    // on a content read already, unchanged since, reads "".
    void read(qint64 maxBytes, const FormatCheck &check);

signals:
    // The text read; empty when there was none, the formats were not to be
    // read, the owner refused every text format or did not answer within a
    // few seconds.
    void textRead(const QString &text);
    // The text is longer than the most that is read: nothing of it is kept.
    void textTooLarge(qint64 bytes);
    // The owner did not answer, or stopped sending, within a few seconds:
    // nothing of the text is kept.
    void ownerStalled();
    // The connection broke during the read; its result is unknown.
    void connectionLost();

private:
    enum class Outcome { Text, Nothing, Stalled, TooLarge, ConnectionLost };

    X11SelectionReader(std::unique_ptr<SelectionTransfer> transfer, QObject *parent);
    // Called by the transfer on its thread: hands the outcome of a read
    // over to the window's thread.
    void deliver(Outcome outcome, const QString &text, qint64 bytes);

    QThread m_thread;
    SelectionTransfer *m_transfer;  // lives on m_thread, deleted there
    // Set when the reader goes: the transfer stops reading, and no outcome
    // is handed over any more.
    std::atomic<bool> m_stopping{false};
    bool m_broken = false;

    friend class SelectionTransfer;
};
