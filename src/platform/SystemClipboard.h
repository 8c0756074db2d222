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
    // Whether the current content is one the program wrote.
    virtual bool ownsClipboard() const = 0;
    // Offers the formats and data of `data` (taken over) as the new content.
    virtual void setMimeData(QMimeData *data) = 0;
    virtual void clear() = 0;

signals:
    // The content changed (whoever changed it).
    void changed();
};
