#pragma once

#include "core/shell/Error.h"

#include <QtGlobal>

#include <atomic>

// How far a long task on another thread has come, and whether the user
// asked it to stop: the task adds what it has done and looks at
// `cancelled` between pieces; the window shows the share done and sets
// `cancelled`.
struct WorkProgress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
};

// What a task throws when it stops because the user cancelled it: no
// failure, so the window only says it.
class WorkCancelled : public SnapholdError
{
public:
    using SnapholdError::SnapholdError;
};
