#include "platform/SystemClipboard.h"

#ifdef SNAPHOLD_WAYLAND
#include "platform/wayland/WaylandClipboard.h"
#endif

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The toolkit's clipboard: X11 selections (event-driven through XFixes).
class ToolkitClipboard final : public SystemClipboard
{
public:
    explicit ToolkitClipboard(QObject *parent) : SystemClipboard(parent), m_clipboard(QGuiApplication::clipboard())
    {
        connect(m_clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                emit changed();
        });
    }
    const QMimeData *mimeData() override { return m_clipboard->mimeData(); }
    QString text() override { return m_clipboard->text(); }
    bool ownsClipboard() const override { return m_clipboard->ownsClipboard(); }
    void setMimeData(QMimeData *data) override { m_clipboard->setMimeData(data); }
    void clear() override { m_clipboard->clear(); }

private:
    QClipboard *m_clipboard;
};

} // namespace

std::unique_ptr<SystemClipboard> SystemClipboard::create(QObject *parent)
{
#ifdef SNAPHOLD_WAYLAND
    if (auto wayland = WaylandClipboard::create(parent))
        return wayland;
#endif
    return std::make_unique<ToolkitClipboard>(parent);
}
