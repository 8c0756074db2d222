// Another program to drag text from, for tests: a window captioned
// "Drag Source"; a left press on it drags the text given as the first
// argument (UTF-8) as plain text and prints the result when the drag ends.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextStream>

namespace {

class Source final : public QLabel
{
public:
    explicit Source(const QString &text) : QLabel(QStringLiteral("drag me")), m_text(text) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *data = new QMimeData;
        data->setText(m_text);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
        QTextStream(stdout) << "dropped " << int(result) << Qt::endl;
    }

private:
    QString m_text;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Source source(argc > 1 ? QString::fromUtf8(argv[1]) : QString());
    source.setWindowTitle(QStringLiteral("Drag Source"));
    source.resize(200, 100);
    source.move(800, 500);
    source.show();
    QTextStream(stdout) << "ready" << Qt::endl;
    return app.exec();
}
