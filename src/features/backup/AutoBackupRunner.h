#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class Config;

// Runs the automatic backup (AutoBackup) after each save of a list, on a
// thread of its own so that the window never waits for it, one run at a
// time. The program's end does not wait for a run either: an archive is
// written whole or not at all. A failure is reported once; the next save
// tries again.
class AutoBackupRunner final : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // Reads the clip folder and the backup settings from `config` at each run.
    explicit AutoBackupRunner(const Config &config, QObject *parent = nullptr, Clock clock = {});
    ~AutoBackupRunner() override;

    // A list was saved: starts a run unless the backups are off or one runs.
    void listSaved();
    bool running() const;

signals:
    // A run failed after the last one succeeded (or after the start).
    void failed(const QString &message);
    // A run ended; `archive` is the new archive's path, or empty.
    void finished(const QString &archive);

private:
    struct Shared;
    void runEnded(const QString &archive, const QString &error);

    const Config &m_config;
    Clock m_clock;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
    bool m_failing = false;  // the last run failed and said so
};
