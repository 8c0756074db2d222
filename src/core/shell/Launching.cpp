/*
 * Hands documents, web pages and mail links to the desktop's default handler through
 * QDesktopServices, and tells the user in a captioned box when nothing starts. ShellOpen turns its
 * text into a URL with DocumentUrl, and OpenWebPage may first ask for consent with ConfirmBox.
 * MailLink only builds the link text and opens nothing.
 */
#include "core/shell/Launching.h"

#include "core/i18n/MessageText.h"
#include "core/shell/MessageBoxes.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {
QString launchError()
{
    return LocalizeText(QStringLiteral("Launch Error"));
}
} // namespace

QUrl DocumentUrl(const QString &document)
{
    // A scheme needs two letters at least, so that a drive letter or a local
    // name with a colon later in it is never taken for one.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (document.isEmpty())
        return QUrl();
    if (scheme.match(document).hasMatch() && !QFileInfo::exists(document))
        return QUrl(document, QUrl::TolerantMode);
    // A relative path is resolved against the working folder, so the handler always gets a file
    // URL with an absolute path.
    return QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath());
}

QString MailLink(const QString &address, const QString &subject)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address is set as the path and the subject as a query item, rather than being joined
    // into one string, so each part is encoded on its own.
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

bool OpenWebPage(const QString &url, bool askFirst)
{
    if (askFirst && !ConfirmBox(LocalizeText(QStringLiteral("Connect to the Internet now?"))))
        return false;
    const QUrl address(url, QUrl::TolerantMode);
    // An empty text, an address QUrl rejects and a failed start all end in the same error box and
    // return false.
    if (url.isEmpty() || !address.isValid() || !QDesktopServices::openUrl(address)) {
        CaptionedMessageBox(launchError(), LocalizeText(QStringLiteral("Could not start your Internet browser")));
        return false;
    }
    return true;
}

bool ShellOpen(const QString &document)
{
    const QUrl url = DocumentUrl(document);
    if (!url.isValid() || !QDesktopServices::openUrl(url)) {
        CaptionedMessageBox(launchError(), LocalizeText(QStringLiteral("Could not launch")) + QLatin1Char(' ') + document);
        return false;
    }
    return true;
}
