// Another program that copies many texts in a burst, for the load run: puts
// "storm N" (N = 0 .. count-1) on the clipboard, one every `interval` ms,
// serving each while it holds the clipboard; says "done", then serves the
// last one until another program takes the clipboard over.
//   clipboard_storm COUNT INTERVAL_MS
#include <QApplication>
#include <QClipboard>
#include <QTextStream>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const int count = QByteArray(argv[1]).toInt();
    const int interval = QByteArray(argv[2]).toInt();
    QClipboard *clipboard = QApplication::clipboard();
    int next = 0;
    QTimer timer;
    timer.setInterval(interval);
    QObject::connect(&timer, &QTimer::timeout, &app, [&] {
        clipboard->setText(QStringLiteral("storm %1").arg(next++));
        if (next == count) {
            timer.stop();
            QTextStream(stdout) << "done" << Qt::endl;
            QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
                    QCoreApplication::quit();
            });
        }
    });
    timer.start();
    return app.exec();
}
