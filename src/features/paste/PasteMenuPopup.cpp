#include "features/paste/PasteMenuPopup.h"

#include "core/i18n/Localizer.h"
#include "core/shell/DialogPlacement.h"
#include "document/ClipGridModel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// On Wayland a popup needs a parent window on screen; the menu is a
// frameless window of its own there, placed by the compositor, that closes
// when it loses the focus.
bool popupsNeedParent()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

PasteMenuPopup::PasteMenuPopup(const ClipGridModel &grid, QWidget *parent)
    : QFrame(parent, (popupsNeedParent() ? Qt::Window | Qt::WindowStaysOnTopHint : Qt::Popup) | Qt::FramelessWindowHint),
      m_grid(grid)
{
    setObjectName(QStringLiteral("PasteMenu"));
    // The window's name for the desktop's tools; a popup shows no title.
    setWindowTitle(QStringLiteral("Snaphold Paste Menu"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("edtPasteMenuFilter"));
    m_filter->setPlaceholderText(LocalizeText(QStringLiteral("Type to filter the clips")));
    m_lines = new QListWidget(this);
    m_lines->setObjectName(QStringLiteral("lstPasteMenuClips"));
    m_lines->setFocusPolicy(Qt::NoFocus);
    m_lines->setUniformItemSizes(true);
    m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lines->setTextElideMode(Qt::ElideRight);
    layout->addWidget(m_filter);
    layout->addWidget(m_lines);
    m_filter->installEventFilter(this);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clipFilter.setText(text);
        refilter();
    });
    connect(m_lines, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { choose(m_lines->row(item)); });
    // A clip captured or edited while the menu is open shows at once, so
    // that a number always names the clip beside it.
    connect(&m_grid, &ClipGridModel::contentChanged, this, [this] {
        m_clipFilter.listChanged();
        refilter();
    });
    refilter();
    // Tall enough for every line: there is no scroll bar.
    const int lineHeight = std::max(m_lines->sizeHintForRow(0), m_lines->fontMetrics().height());
    m_lines->setFixedSize(m_lines->fontMetrics().averageCharWidth() * 48, lineHeight * Lines + 2 * m_lines->frameWidth());
}

void PasteMenuPopup::refilter()
{
    m_rows = m_clipFilter.firstMatches(m_grid, Lines);
    m_lines->clear();
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int row = m_rows[i];
        const QString &title = m_grid.shownCell(0, row);
        QString line = QString::number((i + 1) % 10) + QStringLiteral("  ");
        if (!title.isEmpty())
            line += QLatin1Char('[') + title + QStringLiteral("]  ");
        m_lines->addItem(line + m_grid.shownCell(1, row));
    }
    if (m_rows.empty()) {
        auto *none = new QListWidgetItem(LocalizeText(QStringLiteral("No clip matches the filter.")), m_lines);
        none->setFlags(Qt::NoItemFlags);
    } else {
        m_lines->setCurrentRow(0);
    }
}

void PasteMenuPopup::popUpAtPointer()
{
    adjustSize();
    const QPoint pointer = QCursor::pos();
    if (QScreen *screen = QGuiApplication::screenAt(pointer) ? QGuiApplication::screenAt(pointer)
                                                            : QGuiApplication::primaryScreen())
        move(PlaceAt(pointer, size(), screen->availableGeometry()));
    show();
    raise();
    // A popup takes the keyboard without taking the focus from the program
    // the clip goes to; a window of its own has to be activated.
    if (!(windowFlags() & Qt::Popup))
        activateWindow();
    m_filter->setFocus(Qt::PopupFocusReason);
    // The list is made ready for filtering once the menu is on the screen,
    // before the first key comes.
    QTimer::singleShot(0, this, [this] { m_clipFilter.prepare(m_grid); });
}

QPoint PasteMenuPopup::PlaceAt(const QPoint &pointer, const QSize &size, const QRect &screen)
{
    int x = pointer.x() + size.width() <= screen.right() + 1 ? pointer.x() : pointer.x() - size.width();
    int y = pointer.y() + size.height() <= screen.bottom() + 1 ? pointer.y() : pointer.y() - size.height();
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

bool PasteMenuPopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_filter || event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int current = m_lines->currentRow();
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(current);
        return true;
    case Qt::Key_Up:
        if (current > 0)
            m_lines->setCurrentRow(current - 1);
        return true;
    case Qt::Key_Down:
        if (current + 1 < int(m_rows.size()))
            m_lines->setCurrentRow(current + 1);
        return true;
    default:
        break;
    }
    // A digit chooses its line (0 the tenth); the filter takes every other key.
    if (key->text().size() == 1 && key->text()[0].isDigit() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int digit = key->text()[0].digitValue();
        choose(digit == 0 ? Lines - 1 : digit - 1);
        return true;
    }
    return false;
}

void PasteMenuPopup::changeEvent(QEvent *event)
{
    // Where the menu is a window of its own, going to another window closes it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !(windowFlags() & Qt::Popup) && isVisible())
        close();
    QFrame::changeEvent(event);
}

void PasteMenuPopup::choose(int line)
{
    if (m_choosing || line < 0 || line >= int(m_rows.size()))
        return;
    m_choosing = true;
    const int row = m_rows[size_t(line)];
    // Closed first: the keyboard goes back to the program that had it, and
    // the paste keystroke reaches that program.
    close();
    emit chosen(row);
}
