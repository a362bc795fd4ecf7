// The event-loop lateness probe of bench_lateness: a small library the benchmark preloads into
// the real program (LD_PRELOAD), so the program itself carries nothing for it. It does nothing
// unless SKYVANE_LATENESS_LOG names a file.
//
// When the application object is made it starts a precise 1 ms timer on the UI thread and
// records the moment of every firing; the gaps between firings show how long the event loop
// was held up. It also records a few moments the benchmark cuts its phases by: the main
// window shown, the first paint of any window (its start, and its end once the paint and the
// flush to the screen are done), the end of the main window's first paint, every key or mouse
// button pressed, and every tick of a 30-second timer (the update timer). Beside
// the file, in <file>.events, it notes as text the events that stalls are made of: windows
// shown, exposed, resized and redrawn, input, and the program's timers.
//
// Moments are read from the machine's monotonic clock with the system call itself, which a
// faked clock (libfaketime, preloaded beside the probe) does not reach: the benchmark moves
// the program's clock in jumps, and the probe still measures real time, comparable with the
// server's request times. With each moment goes the time the UI thread had waited for a
// processor so far, so that on a busy machine the delays other processes cause can be told
// from the program's own. Records go to the file in binary, appended in small batches.

#include "bench/LatenessRecord.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

qint64 MonotonicNs()
{
    timespec now{};
    syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 ThreadCpuNs()
{
    timespec used{};
    syscall(SYS_clock_gettime, CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

class Probe : public QObject
{
public:
    Probe(int fd, int eventsFd, int schedstat) : QObject(qApp), m_fd(fd), m_eventsFd(eventsFd), m_schedstat(schedstat)
    {
        m_records.reserve(BatchRecords);
        record(LatenessRecord::ProbeStart);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            record(LatenessRecord::TimerFired);
            if (m_records.size() >= BatchRecords || m_records.back().ns - m_flushedNs > FlushEveryNs)
                flush();
        });
        m_timer.start();
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (Noted(object, event))
            note(object, event);
        switch (event->type()) {
        case QEvent::Timer:
            if (const auto *timer = qobject_cast<QTimer *>(object);
                timer && timer->interval() == UpdateTimerMs
                && static_cast<QTimerEvent *>(event)->timerId() == timer->timerId())
                record(LatenessRecord::UpdateTick);
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            // Once, as the window (not each widget it passes through) gets it.
            if (object->isWindowType()) {
                record(LatenessRecord::InputPressed);
                flush();
            }
            break;
        case QEvent::Show:
            if (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow()
                && qstrcmp(object->metaObject()->className(), "MainForm") == 0) {
                record(LatenessRecord::MainWindowShown);
                flush();
            }
            break;
        case QEvent::Paint:
            if (!object->isWidgetType())
                break;
            if (!m_painted) {
                m_painted = true;
                record(LatenessRecord::FirstPaintBegun);
                // Runs once the whole paint, and the flush of the window to the screen, are
                // done.
                QTimer::singleShot(0, this, [this] {
                    record(LatenessRecord::FirstPaintDone);
                    flush();
                });
            }
            if (!m_mainPainted && qstrcmp(static_cast<QWidget *>(object)->window()->metaObject()->className(), "MainForm") == 0) {
                m_mainPainted = true;
                QTimer::singleShot(0, this, [this] {
                    record(LatenessRecord::MainWindowPainted);
                    flush();
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr qsizetype BatchRecords = 512;
    static constexpr qint64 FlushEveryNs = 50'000'000;
    static constexpr int UpdateTimerMs = 30000;

    void record(LatenessRecord::Kind kind)
    {
        m_records.push_back({MonotonicNs(), WaitedNs(), ThreadCpuNs(), kind, 0});
    }

    // The events a stall may be made of, for the list of stalls: the window system's (a window
    // shown, exposed, resized, redrawn), the user's, and the program's timers of a second or
    // more.
    bool Noted(QObject *object, QEvent *event) const
    {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::UpdateRequest:
        case QEvent::Resize:
        case QEvent::Show:
            return object->isWindowType() || (object->isWidgetType() && static_cast<QWidget *>(object)->isWindow());
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
            return object->isWindowType();
        case QEvent::Timer: {
            const auto *timer = qobject_cast<QTimer *>(object);
            return timer && timer != &m_timer && timer->interval() >= 1000
                && static_cast<QTimerEvent *>(event)->timerId() == timer->timerId();
        }
        default:
            return false;
        }
    }

    // One line to the events file: the moment, the event type, the receiver's class and name.
    void note(QObject *object, QEvent *event)
    {
        m_events += QByteArray::number(MonotonicNs()) + ' ' + QByteArray::number(int(event->type())) + ' '
            + object->metaObject()->className() + ' ' + object->objectName().toUtf8() + '\n';
    }

    // The second field of the thread's schedstat: nanoseconds spent runnable but waiting.
    qint64 WaitedNs() const
    {
        char text[96];
        const ssize_t n = m_schedstat < 0 ? -1 : ::pread(m_schedstat, text, sizeof text - 1, 0);
        if (n <= 0)
            return 0;
        text[n] = '\0';
        const char *second = std::strchr(text, ' ');
        return second ? std::strtoll(second + 1, nullptr, 10) : 0;
    }

    void flush()
    {
        if (!m_events.isEmpty() && m_eventsFd >= 0) {
            const ssize_t written = ::write(m_eventsFd, m_events.constData(), size_t(m_events.size()));
            (void)written;
            m_events.clear();
        }
        if (m_records.empty())
            return;
        const char *data = reinterpret_cast<const char *>(m_records.data());
        size_t left = m_records.size() * sizeof(LatenessRecord);
        while (left > 0) {
            const ssize_t written = ::write(m_fd, data, left);
            if (written <= 0)
                break;
            data += written;
            left -= size_t(written);
        }
        m_records.clear();
        m_flushedNs = MonotonicNs();
    }

    int m_fd;
    int m_eventsFd;
    int m_schedstat;
    QByteArray m_events;
    QTimer m_timer;
    std::vector<LatenessRecord> m_records;
    qint64 m_flushedNs = 0;
    bool m_painted = false;
    bool m_mainPainted = false;
};

void StartProbe()
{
    const QByteArray path = qgetenv("SKYVANE_LATENESS_LOG");
    if (path.isEmpty())
        return;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray events = path + ".events";
    const int eventsFd = ::open(events.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // Opened here, on the UI thread: the file stays that thread's.
    new Probe(fd, eventsFd, ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
