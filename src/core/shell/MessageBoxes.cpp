/*
 * Builds every message box of the program through one function, ask. It records the caption and
 * text, counts the box, and then either returns an answer a test set through MessageBoxSeam or
 * shows a modal QMessageBox centred over its parent or the active window. The answers form a
 * queue: g_nextAnswer holds the one to use next, and g_queuedAnswers holds the rest, which move up
 * one at a time as each is used. The public wrappers only choose the caption, icon, buttons and
 * Escape button.
 */
#include "core/shell/MessageBoxes.h"

#include "core/i18n/MessageText.h"
#include "core/shell/DialogPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>

#include <functional>
#include <optional>

namespace {

// The answer for the next box; when it is empty, the box is really shown.
std::optional<QMessageBox::StandardButton> g_nextAnswer;
// Answers waiting behind g_nextAnswer, oldest first.
QList<QMessageBox::StandardButton> g_queuedAnswers;
QString g_lastText;
QString g_lastCaption;
// Counts every call of ask, those answered by the seam included; reset leaves it alone.
int g_shownCount = 0;

// The captions are in the user's language like every other text.
QString captionFor(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical: return LocalizeText(QStringLiteral("Stop"));
    case QMessageBox::Question: return LocalizeText(QStringLiteral("Question"));
    case QMessageBox::Warning: return LocalizeText(QStringLiteral("Warning"));
    case QMessageBox::Information: return LocalizeText(QStringLiteral("Information"));
    case QMessageBox::NoIcon: break;
    }
    // NoIcon, and any value not listed, gives an empty caption.
    return QString();
}

QMessageBox::StandardButton ask(const QString &caption, const QString &text, QMessageBox::Icon icon,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape,
                                QWidget *parent, const std::function<void(QMessageBox &)> &prepare = {})
{
    g_lastText = text;
    g_lastCaption = caption;
    ++g_shownCount;
    // A set answer is returned without building a widget, so a test never blocks in exec. The next
    // queued answer then moves up: with Yes then No queued, the first box gets Yes and the second
    // gets No.
    if (g_nextAnswer) {
        const auto answer = *g_nextAnswer;
        g_nextAnswer.reset();
        if (!g_queuedAnswers.isEmpty())
            g_nextAnswer = g_queuedAnswers.takeFirst();
        return answer;
    }
    QMessageBox box(icon, caption, text, buttons, parent);
    box.setObjectName(QStringLiteral("AppMessageBox"));
    UseDialogFrame(&box);
    // A box without a parent is centred over whichever window is active.
    CentreOverWindow(&box, parent ? parent : QApplication::activeWindow());
    // NoButton leaves the choice of Escape button to Qt.
    if (escape != QMessageBox::NoButton)
        box.setEscapeButton(escape);
    // prepare runs after the standard buttons exist, so it can rename them or pick the default
    // among them.
    if (prepare)
        prepare(box);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

QMessageBox::StandardButton AppMessageBox(const QString &text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons, QWidget *parent)
{
    return ask(captionFor(icon), text, icon, buttons, QMessageBox::NoButton, parent);
}

bool ConfirmBox(const QString &text, QWidget *parent)
{
    // No is the Escape button, so Escape or closing the box counts as No.
    return ask(LocalizeText(QStringLiteral("Confirmation")), text, QMessageBox::Question,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, parent)
        == QMessageBox::Yes;
}

SaveChoice AskToSaveChanges(const QString &text, QWidget *parent)
{
    const auto answer = ask(LocalizeText(QStringLiteral("Confirmation")), text, QMessageBox::Question,
                            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel,
                            parent, [](QMessageBox &box) {
                                // The toolkit names this button after the desktop ("Discard",
                                // "Close without Saving"); the question asks about saving.
                                box.button(QMessageBox::Discard)->setText(LocalizeText(QStringLiteral("Do&n't Save")));
                                box.setDefaultButton(QMessageBox::Save);
                            });
    switch (answer) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::DontSave;
    default: return SaveChoice::Cancel;  // Cancel, Escape, the close button, a box closed from outside
    }
}

void CaptionedMessageBox(const QString &caption, const QString &text, QWidget *parent)
{
    // OK is also the Escape button, so every way of closing the box ends the same way.
    ask(caption, text, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, parent);
}

void MessageBoxSeam::setNextAnswer(QMessageBox::StandardButton answer)
{
    // Replaces an answer not yet used, but leaves the queued ones behind it.
    g_nextAnswer = answer;
}

void MessageBoxSeam::reset()
{
    // The shown count is not cleared, so it keeps counting from the start of the program.
    g_nextAnswer.reset();
    g_lastText.clear();
    g_lastCaption.clear();
    g_queuedAnswers.clear();
}

void MessageBoxSeam::queueAnswer(QMessageBox::StandardButton answer)
{
    // The first answer fills the empty slot; later ones wait in the order given.
    if (g_nextAnswer)
        g_queuedAnswers.append(answer);
    else
        g_nextAnswer = answer;
}

int MessageBoxSeam::shownCount()
{
    return g_shownCount;
}

QString MessageBoxSeam::lastText()
{
    return g_lastText;
}

QString MessageBoxSeam::lastCaption()
{
    return g_lastCaption;
}
