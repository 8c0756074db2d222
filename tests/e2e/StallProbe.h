#pragma once

#include "app/SingleInstance.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// Measures how long the running program's window leaves remote requests
// unanswered: a thread of the test sends a request that changes nothing
// ("resume" while capturing) every 20 ms and keeps the longest round trip,
// a request still waiting included.
class StallProbe
{
public:
    StallProbe()
    {
        m_clock.start();
        m_thread = std::thread([this] {
            while (!m_stop) {
                const qint64 start = m_clock.elapsed();
                m_waitingSince = start;
                const auto result = SingleInstance::sendRequest({RemoteRequest::Kind::Resume, 0});
                const qint64 ms = m_clock.elapsed() - start;
                m_waitingSince = -1;
                if (result != SingleInstance::SendResult::Done)
                    m_failures.fetch_add(1);
                else
                    m_answered.fetch_add(1);
                qint64 longest = m_longest.load();
                while (ms > longest && !m_longest.compare_exchange_weak(longest, ms)) {}
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~StallProbe() { stop(); }
    StallProbe(const StallProbe &) = delete;
    StallProbe &operator=(const StallProbe &) = delete;

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // The longest round trip so far, in milliseconds.
    qint64 longestMs() const
    {
        const qint64 since = m_waitingSince.load();
        return std::max(m_longest.load(), since < 0 ? 0 : m_clock.elapsed() - since);
    }
    // Requests refused or not answered.
    int failures() const { return m_failures.load(); }
    // Requests answered.
    int answered() const { return m_answered.load(); }
    void reset()
    {
        m_longest = 0;
        m_failures = 0;
        m_answered = 0;
    }

private:
    QElapsedTimer m_clock;
    std::atomic<qint64> m_waitingSince{-1};  // when the request under way was sent
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_longest{0};
    std::atomic<int> m_failures{0};
    std::atomic<int> m_answered{0};
};
