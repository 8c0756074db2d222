/*
 * Builds the about dialog: the constructor makes and lays out its labels and OK button, then fills
 * in the version and build texts for the current locale. The picture and the web address label are
 * watched through this dialog's event filter, which passes a double-click on the picture to
 * ProgramIconDblClick and a left click on the address to Image2Click. The credit label stays
 * hidden until that double-click.
 */
#include "features/help/AboutBox.h"

#include "core/i18n/FormTranslation.h"
#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Config.h"
#include "core/shell/DialogPlacement.h"
#include "core/shell/Icons.h"
#include "core/shell/Launching.h"
#include "core/shell/Version.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// The version is printed in fixed notation with two decimals, after the localized word; a version
// value of 5.05 gives "Version 5.05" in an English locale and "Version 5,05" in a German one.
QString AboutVersionText(const QLocale &locale)
{
    return LocalizeText(QStringLiteral("Version")) + QLatin1Char(' ') + locale.toString(SnapholdVersion, 'f', 2);
}

// As AboutVersionText, but with three decimals, so 5.05 gives "Build 5.050".
QString AboutBuildText(const QLocale &locale)
{
    return LocalizeText(QStringLiteral("Build")) + QLatin1Char(' ') + locale.toString(SnapholdBuild, 'f', 3);
}

namespace {

// A pixelSize of 0 or less keeps the inherited size and only makes the text bold.
QLabel *boldLabel(const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Snaphold"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The tray icon scaled to 64 by 64 pixels.
    Image1->setPixmap(TrayIconImage(TrayImage::Normal).pixmap(64, 64));
    Image1->setAlignment(Qt::AlignTop);
    // A label has no click signal, so its mouse events are caught by eventFilter.
    Image1->installEventFilter(this);
    ProductName = boldLabel(QStringLiteral("Snaphold\u2122"), 23, this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    Version = boldLabel(QString(), 0, this);
    Version->setObjectName(QStringLiteral("Version"));
    lblBuild = new QLabel(this);
    lblBuild->setObjectName(QStringLiteral("lblBuild"));
    Copyright = new QLabel(QStringLiteral("Copyright \u00a9 2026 Tarnwell. Snaphold is free software under the "
                                          "MIT license and comes without any warranty."),
                           this);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    Copyright->setWordWrap(true);
    // Without a loaded configuration the address label is empty, and a click on it does nothing.
    Label1 = new QLabel(AppConfig ? AppConfig->HomePageUrl : QString(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    // Plain text, so the address is shown as written and never read as markup.
    Label1->setTextFormat(Qt::PlainText);
    // Takes the palette's link colour for the normal text colour, so the label looks like a link.
    QPalette link = Label1->palette();
    link.setColor(QPalette::WindowText, link.color(QPalette::Link));
    Label1->setPalette(link);
    Label1->installEventFilter(this);
    lblResFree = new QLabel(QStringLiteral("Available System Resources: "), this);
    lblResFree->setObjectName(QStringLiteral("lblResFree"));
    // Hidden until the picture is double-clicked; ProgramIconDblClick then gives it its text.
    lblResFree->setVisible(false);
    Label2 = boldLabel(QStringLiteral("Tarnwell\u00ae"), 0, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(ProductName);
    text->addWidget(Version);
    text->addWidget(lblBuild);
    text->addSpacing(6);
    text->addWidget(Copyright);
    text->addWidget(Label1);
    text->addWidget(lblResFree);
    text->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addLayout(text, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addStretch(1);
    bottom->addWidget(OKButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // The version and build texts are set after the form's translation, each with its word
    // localized on its own.
    TranslateOwnForm(this);
    const QLocale locale;
    Version->setText(AboutVersionText(locale));
    lblBuild->setText(AboutBuildText(locale));
    if (AppConfig) {
        setFont(AppConfig->Font.drawable());  // the labels keep their own weight and size
    }
    // The dialog cannot be resized.
    setFixedSize(398, 221);
    UseDialogFrame(this);
    CentreOverWindow(this, parent);
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brings the dialog to the front and gives it the focus once it is shown.
    raise();
    activateWindow();
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release on the address opens the page; returning true keeps the label from
    // handling the event.
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Image2Click();
        return true;
    }
    if (watched == Image1 && event->type() == QEvent::MouseButtonDblClick) {
        ProgramIconDblClick();
        return true;
    }
    // All other events, and those of other widgets, go to the base class.
    return QDialog::eventFilter(watched, event);
}

void AboutBox::Image2Click()
{
    // The true argument is passed to OpenWebPage, as in openOtherSoftwarePage.
    if (AppConfig)
        OpenWebPage(AppConfig->HomePageUrl, true);
}

void AboutBox::ProgramIconDblClick()
{
    lblResFree->setText(LocalizeText(QStringLiteral("Written by the Snaphold team at Tarnwell.")));
    lblResFree->setVisible(true);
}
