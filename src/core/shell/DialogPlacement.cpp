#include "core/shell/DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect CentredInside(const QSize &size, const QRect &over, const QRect &screen)
{
    QRect placed(QPoint(), size);
    placed.moveCenter(over.isEmpty() ? screen.center() : over.center());
    // Right and bottom edges first, so that the top-left corner wins when the
    // dialog is larger than the screen.
    placed.moveRight(std::min(placed.right(), screen.right()));
    placed.moveBottom(std::min(placed.bottom(), screen.bottom()));
    placed.moveLeft(std::max(placed.left(), screen.left()));
    placed.moveTop(std::max(placed.top(), screen.top()));
    return placed;
}

QRect WorkAreaOf(const QWidget *window)
{
    const QScreen *screen = nullptr;
    if (window) {
        const QWidget *top = window->window();
        screen = QGuiApplication::screenAt(top->frameGeometry().center());
        if (!screen)
            screen = top->screen();
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// The size the dialog will have when shown: its own once laid out or resized,
// otherwise what its layout asks for.
QSize shownSize(QWidget *dialog)
{
    if (!dialog->testAttribute(Qt::WA_Resized) && !dialog->isVisible())
        dialog->adjustSize();
    return dialog->frameGeometry().size().expandedTo(dialog->size());
}

} // namespace

void CentreOverWindow(QWidget *dialog, const QWidget *owner)
{
    const QWidget *top = owner ? owner->window() : nullptr;
    const QRect over = top && top->isVisible() && !top->isMinimized() ? top->frameGeometry() : QRect();
    dialog->move(CentredInside(shownSize(dialog), over, WorkAreaOf(owner)).topLeft());
}

void CentreOnScreen(QWidget *dialog, const QWidget *owner)
{
    dialog->move(CentredInside(shownSize(dialog), QRect(), WorkAreaOf(owner)).topLeft());
}

void UseDialogFrame(QWidget *dialog)
{
    const bool onTop = dialog->windowFlags() & Qt::WindowStaysOnTopHint;
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    dialog->setWindowFlags(flags);
}
