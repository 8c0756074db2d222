#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the user-interface
// thread, so that the program closes in order instead of dying mid-write.
class TerminationSignals final : public QObject
{
    Q_OBJECT
public:
    // Catches the signals from now on; needs no Qt object, so main() calls it
    // first thing. A signal caught before an object of this class exists
    // waits in the pipe and is emitted once the event loop runs.
    static void install();

    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    QSocketNotifier *m_notifier = nullptr;
};
