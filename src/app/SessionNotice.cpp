/*
 * Keeps a per-user record of the notice texts already shown. A session notice fills the status
 * panel at every start, but a box pops up only the first time its exact text is met.
 */
#include "app/SessionNotice.h"

#include "app/MainWindow.h"
#include "core/i18n/Localizer.h"
#include "core/shell/DialogPlacement.h"
#include "core/shell/FileUtils.h"
#include "features/help/HelpWindow.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

bool FirstTimeNoticed(const QString &notice)
{
    const QString path = GetTempFolder() + QStringLiteral("notices-seen");
    QFile seen(path);
    // A record that is missing or cannot be read counts as no notice seen.
    if (seen.open(QIODevice::ReadOnly)) {
        const QByteArray line = notice.toUtf8();
        // A notice is one line; the file holds one notice per line.
        while (!seen.atEnd()) {
            if (seen.readLine().trimmed() == line)
                return false;
        }
        seen.close();
    }
    // The user's alone, like every file of the state folder.
    if (MakePrivateFile(path) && seen.open(QIODevice::Append))
        seen.write(notice.toUtf8() + '\n');
    // True even when the record could not be written, so the box would then show again at the next
    // start.
    return true;
}

void ShowSessionNotice(MainWindow &form, const QString &notice)
{
    form.showStatus(notice);
    if (!FirstTimeNoticed(notice))
        return;
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Snaphold"), notice, QMessageBox::Ok, &form);
    box->setObjectName(QStringLiteral("SessionNotice"));
    // The box is not modal and frees itself when closed, so start-up goes on while it is up.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    QPushButton *help = box->addButton(LocalizeText(QStringLiteral("Help")), QMessageBox::HelpRole);
    help->setObjectName(QStringLiteral("btnHelp"));
    box->setEscapeButton(QMessageBox::Ok);  // so that the frame's close button closes it
    QObject::connect(help, &QPushButton::clicked, [] { ShowHelpTopic(WaylandHelpTopic); });
    UseDialogFrame(box);
    CentreOverWindow(box, &form);
    box->show();
}
