#pragma once
// How long the event loop of this process was held at the most: the longest gap between the
// firings of a precise 1 ms timer of the UI thread, for the benchmarks that run the program's
// code in process.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>

class LoopHolds : public QObject
{
public:
    // `eachTick` runs at every firing (a benchmark's own watch, e.g. of memory).
    explicit LoopHolds(std::function<void()> eachTick = {}) : m_eachTick(std::move(eachTick))
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_since.nsecsElapsed() / 1e6);
            m_since.start();
            if (m_eachTick)
                m_eachTick();
        });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    // The longest hold since start(), in ms, the time since the last firing included.
    double stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_since.nsecsElapsed() / 1e6);
    }

private:
    std::function<void()> m_eachTick;
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};
