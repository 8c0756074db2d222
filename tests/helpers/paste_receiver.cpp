// A program to paste into, for tests: a text editor window captioned
// "Paste Receiver" that prints "ready" once shown, "active" each time its
// window takes the keyboard focus, and its whole text (base64, one line)
// each time the text changes.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QPlainTextEdit editor;
    editor.setWindowTitle(QStringLiteral("Paste Receiver"));
    editor.resize(300, 200);
    editor.move(700, 100);
    QTextStream out(stdout);
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor, [&] {
        out << editor.toPlainText().toUtf8().toBase64() << Qt::endl;
    });
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &editor, [&](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            out << "active" << Qt::endl;
    });
    editor.show();
    out << "ready" << Qt::endl;
    return app.exec();
}
