#include "features/paste/PasteByHand.h"

#include "core/i18n/Localizer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

// A notification through the freedesktop notification service, sent
// without waiting for its answer: a desktop without the service shows the
// status panel only.
void notifyDesktop(const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Snaphold") << uint(0) << QStringLiteral("com.tarnwell.snaphold") << QStringLiteral("Snaphold")
           << body << QStringList() << QVariantMap() << int(-1);
    bus.call(notify, QDBus::NoBlock);
}

} // namespace

void AskForPasteByHand(const std::function<void(const QString &)> &showStatus)
{
    static bool notified = false;
    const QString ask = LocalizeText(QStringLiteral("The clip is on the clipboard: press Ctrl+V to paste it."));
    showStatus(ask);
    if (!notified) {
        notified = true;
        notifyDesktop(ask);
    }
}
