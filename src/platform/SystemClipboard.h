#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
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
    // Whether a content with these offered formats may be read; called on
    // any thread.
    using FormatCheck = std::function<bool(const QStringList &formats)>;
    // Reads the current content's text, without holding up the window where
    // the desktop allows it: textRead() or textTooLarge() follows, at once or
    // later. The offered formats are asked for first, and the text only when
    // `check` allows it (else the text read is ""), so that a secret is never
    // fetched. Each call is answered once, in the order of the calls: a
    // newer call, or a newer content, never drops a read under way, which
    // ends with the text of the content it asked (the owner was asked before
    // it lost the clipboard) or at its own deadline. `maxBytes` bounds the
    // text as the owner sends it (UTF-8).
    virtual void readText(qint64 maxBytes, const FormatCheck &check);
    // Whether the current content is one the program wrote.
    virtual bool ownsClipboard() const = 0;
    // Offers the formats and data of `data` (taken over) as the new content.
    virtual void setMimeData(QMimeData *data) = 0;
    // Whether the content just written, holding `text`, became the
    // clipboard's: a Wayland compositor may ignore a write (one from a
    // window without the focus) and say nothing.
    virtual bool writeTaken(const QString &text) { return ownsClipboard() || this->text() == text; }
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
    // The owner of the content did not send the text asked for in time.
    void textNotSent();
};
