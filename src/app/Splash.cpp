/*
 * Builds the fixed 400 by 211 splash window and shows it before the main window exists. The
 * constructor nests a raised frame inside a sunken one, each with 5-pixel lines. It puts the
 * picture and the name in a row centred vertically above the notice, and centres the window on the
 * primary screen. ShowSplashIfWanted() makes a splash only when the settings ask for it, and pumps
 * events until it is painted.
 */
#include "app/Splash.h"

#include "core/i18n/FormTranslation.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/Icons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

TfrmSplash::TfrmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Snaphold"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(5);
    auto *inner = new QFrame(panel);
    inner->setObjectName(QStringLiteral("Panel2"));
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setLineWidth(5);

    auto *image = new QLabel(inner);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(TrayIconImage(TrayImage::Normal).pixmap(72, 72));
    auto *product = new QLabel(QStringLiteral("Snaphold\u2122"), inner);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    big.setBold(true);
    big.setPixelSize(37);
    product->setFont(big);
    auto *notice = new QLabel(QStringLiteral("Copyright \u00a9 2026 Tarnwell. MIT license."), inner);
    notice->setObjectName(QStringLiteral("Copyright"));
    notice->setWordWrap(true);

    auto *row = new QHBoxLayout;
    row->addWidget(image);
    row->addWidget(product, 1);
    auto *innerLayout = new QVBoxLayout(inner);
    innerLayout->addStretch(1);
    innerLayout->addLayout(row);
    innerLayout->addStretch(1);
    innerLayout->addWidget(notice);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(inner);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);

    TranslateOwnForm(this);
    setFixedSize(400, 211);
    // Without a primary screen, the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect bounds(QPoint(), size());
        bounds.moveCenter(screen->geometry().center());
        move(bounds.topLeft());
    }
}

std::unique_ptr<TfrmSplash> ShowSplashIfWanted()
{
    // No settings loaded yet also means no splash.
    if (!AppConfig || !AppConfig->ShowSplashScreen)
        return nullptr;
    auto splash = std::make_unique<TfrmSplash>();
    splash->show();
    // Painted now: the main window's set-up keeps the event loop busy until
    // the splash is closed again. The wait is only for the window to be on
    // the screen, and short.
    QElapsedTimer waited;
    waited.start();
    // Each round handles events for up to 20 ms. The loop stops once the window is exposed or 200
    // ms have passed.
    do
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    while (!splash->windowHandle()->isExposed() && waited.elapsed() < 200);
    // The splash is painted at once, whether exposed or not, and a last pass of events without
    // user input lets that paint reach the screen.
    splash->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return splash;
}
