#pragma once

#include <QString>

class QUrl;

// Opens web pages, documents and mail links with the desktop's own handler
// (QDesktopServices). Nothing passes through a shell: the address reaches the
// handler whole, spaces, quotes and semicolons included.

// Opens a web page in the browser; with askFirst, only after the user
// answered Yes to "Connect to the Internet now?". False when declined or when
// no browser could be started (the user is told).
bool OpenWebPage(const QString &url, bool askFirst);

// Opens a document, a file or a URL with its default application; false,
// after telling the user, when nothing could be started.
bool ShellOpen(const QString &document);

// A "mailto:" link to the address with the subject. Built as a URL, so that
// the address stays the address: a "?" or "&" in it cannot add headers.
QString MailLink(const QString &address, const QString &subject);

// What ShellOpen hands to the desktop: a text with a scheme ("https:",
// "mailto:", "file:") is taken as a URL, anything else as a local path.
QUrl DocumentUrl(const QString &document);
