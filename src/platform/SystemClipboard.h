#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QMimeData;

// The clipboard the program watches and writes. On X11 (and through
// XWayland) it is the toolkit's; on a Wayland compositor that lets a
// clipboard manager in, it is read and written through that compositor's
// clipboard-manager interface, which works without keyboard focus.
class SystemClipboard : public QObject
{
    Q_OBJECT
public:
    // The clipboard of the running desktop.
    static std::unique_ptr<SystemClipboard> create(QObject *parent = nullptr);

    using QObject::QObject;
    ~SystemClipboard() override = default;

    // The current content. Its formats() are the offered formats, known
    // without fetching any data; null when the clipboard is empty.
    virtual const QMimeData *mimeData() = 0;
    // The current content's text ("" when there is none).
    virtual QString text() = 0;
    // Reads the current content's text, without holding up the window where
    // the desktop allows it: textRead() or textTooLarge() follows, at once or
    // later. A change of the content, or a newer call, drops a read still
    // under way. `maxBytes` bounds the text as the owner sends it (UTF-8).
    virtual void readText(qint64 maxBytes);
    // Whether the current content is one the program wrote.
    virtual bool ownsClipboard() const = 0;
    // Offers the formats and data of `data` (taken over) as the new content.
    virtual void setMimeData(QMimeData *data) = 0;
    virtual void clear() = 0;

signals:
    // The content changed (whoever changed it).
    void changed();
    // The text asked for with readText(): "" when there is none, or the
    // owner did not send it in time.
    void textRead(const QString &text);
    // The text asked for is longer than `maxBytes` (`bytes` long, or at
    // least that): nothing of it was kept.
    void textTooLarge(qint64 bytes);
};
