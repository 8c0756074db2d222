// Another program on the desktop, for tests: puts the formats named on the
// command line ("mime/type=value" each) on the clipboard, says "ready" and
// serves them until another program takes the clipboard over.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto *data = new QMimeData;
    for (const QString &arg : QApplication::arguments().mid(1)) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0)
            data->setData(arg.left(eq), arg.mid(eq + 1).toUtf8());
    }
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setMimeData(data);
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
