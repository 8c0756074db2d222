#pragma once

#include <QString>

#include <functional>

class QWidget;
struct WorkProgress;

// Runs the work on a thread of its own while a progress dialog with a
// Cancel button shows how far it has come, so that the window goes on
// answering. Cancel sets progress.cancelled; the work decides where it can
// stop. Returns once the work has ended, and throws what it threw.
void RunWithProgress(QWidget *parent, const QString &label, WorkProgress &progress, const std::function<void()> &work);
