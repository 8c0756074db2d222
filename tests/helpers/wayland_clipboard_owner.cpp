// Another program on a Wayland desktop, for tests: puts the formats named on
// the command line ("mime/type=value" each) on the clipboard through the
// compositor's clipboard-manager interface (which needs no keyboard focus),
// says "ready" and serves them until another program takes the clipboard
// over.
#include "platform/wayland/WaylandClipboard.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const std::unique_ptr<WaylandClipboard> clipboard = WaylandClipboard::create();
    if (!clipboard) {
        QTextStream(stderr) << "wayland_clipboard_owner: the compositor offers no data-control" << Qt::endl;
        return 1;
    }
    auto *data = new QMimeData;
    for (const QString &arg : QGuiApplication::arguments().mid(1)) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0)
            data->setData(arg.left(eq), arg.mid(eq + 1).toUtf8());
    }
    clipboard->setMimeData(data);
    QObject::connect(clipboard.get(), &SystemClipboard::changed, &app, [&clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
