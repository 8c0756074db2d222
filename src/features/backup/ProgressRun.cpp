/*
 * Runs the work on its own QThread while a local event loop keeps the window-modal progress dialog
 * answering. A 100 ms timer copies progress into the dialog, and Cancel only sets
 * progress.cancelled. An exception thrown by the work is caught on the thread and rethrown here,
 * after wait has let the thread end.
 */
#include "features/backup/ProgressRun.h"

#include "storage/WorkProgress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <exception>
#include <memory>

void RunWithProgress(QWidget *parent, const QString &label, WorkProgress &progress, const std::function<void()> &work)
{
    QProgressDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("RestoreProgress"));
    dialog.setWindowTitle(QStringLiteral("Snaphold"));
    dialog.setLabelText(label);
    dialog.setRange(0, 1000);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&progress] { progress.cancelled = true; });

    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&work, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&dialog, &progress] {
        const qint64 total = progress.total;
        // Scaled to thousandths: done 250 of total 1000 gives 250, done above total is capped at
        // 1000, and a total of 0 shows 0.
        dialog.setValue(total > 0 ? int(std::min<qint64>(1000, progress.done * 1000 / total)) : 0);
    });
    thread->start();
    tick.start();
    loop.exec();
    thread->wait();
    tick.stop();
    dialog.close();
    if (failure)
        std::rethrow_exception(failure);
}
