/*
 * Runs file writes on a single thread that the first one starts. Each job goes through m_waiting
 * to run(), which writes it and moves it to m_finished; deliver() then takes it from there and
 * calls its `done`, either from the application's event loop or from finish(). m_mutex guards the
 * queues, the counter and the flags, and is released during a write and during a `done` call.
 */
#include "platform/BackgroundWrites.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Written and read on the writer thread only: a job runs after every job given before it. A
// refused write holds its failure from the start; writes taken together hold their parts.
struct BackgroundWriteOutcome
{
    QFileDevice::FileError result = QFileDevice::NoError;
    std::vector<BackgroundWrite> parts;

    // Looks through the parts recursively; a null part counts as succeeded. A good write together
    // with a refused one gives false.
    bool succeeded() const
    {
        if (result != QFileDevice::NoError)
            return false;
        for (const BackgroundWrite &part : parts)
            if (part && !part->succeeded())
                return false;
        return true;
    }
};

namespace {

struct Job
{
    QString path;
    QByteArray bytes;
    FileAccess access;
    std::function<void(QFileDevice::FileError)> done;
    BackgroundWrite outcome;
    // Holding the pointer keeps the earlier outcome alive until this job has read it, even if the
    // caller dropped its own.
    BackgroundWrite onlyAfter;
    QFileDevice::FileError result = QFileDevice::NoError;
};

class Writer
{
public:
    ~Writer()
    {
        // The program ends: what was given is still written, then the thread goes.
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void give(Job job)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            // run() starts by taking m_mutex, so a thread created just above finds this job in the
            // queue before it can wait.
            m_waiting.push_back(std::move(job));
            ++m_unfinished;
        }
        m_wake.notify_all();
    }

    // Waits for every job given, then runs the `done` calls of the finished ones.
    void finish()
    {
        {
            std::unique_lock lock(m_mutex);
            m_idle.wait(lock, [this] { return m_waiting.empty() && !m_writing; });
        }
        deliver();
    }

    // Runs the `done` calls of the jobs finished so far, in the order they were given.
    void deliver()
    {
        std::vector<Job> finished;
        {
            std::lock_guard lock(m_mutex);
            // Swapped out under the lock so that each `done` runs without it: one that gives
            // another write would otherwise deadlock on m_mutex.
            finished.swap(m_finished);
        }
        for (Job &job : finished) {
            if (job.done)
                job.done(job.result);
            std::lock_guard lock(m_mutex);
            // Counted down after `done` returns, so pending() still answers true inside the
            // callback.
            --m_unfinished;
        }
    }

    bool pending()
    {
        std::lock_guard lock(m_mutex);
        return m_unfinished > 0;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_ending || !m_waiting.empty(); });
            // m_ending alone does not stop the loop: with two jobs left, both are written before
            // the thread returns.
            if (m_waiting.empty())
                return; // ending, nothing left
            Job job = std::move(m_waiting.front());
            m_waiting.pop_front();
            // Set under the same lock as the pop; otherwise finish() could find the queue empty
            // and return before this job is written.
            m_writing = true;
            lock.unlock();
            if (job.onlyAfter && !job.onlyAfter->succeeded())
                job.result = QFileDevice::AbortError;
            else
                job.result = WriteFileAtomically(job.path, job.bytes, job.access);
            job.outcome->result = job.result;
            lock.lock();
            m_writing = false;
            // Comes before the m_idle signal, so the deliver() inside finish() finds the last job
            // here.
            m_finished.push_back(std::move(job));
            if (m_waiting.empty())
                m_idle.notify_all();
            if (QCoreApplication *app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [this] { deliver(); }, Qt::QueuedConnection);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_waiting;
    std::vector<Job> m_finished;
    int m_unfinished = 0; // given, and not yet delivered
    bool m_writing = false;
    bool m_ending = false;
    std::thread m_thread;
};

Writer &TheWriter()
{
    static Writer writer;
    return writer;
}

} // namespace

BackgroundWrite WriteFileInBackground(const QString &path, const QByteArray &bytes, FileAccess access,
                                      std::function<void(QFileDevice::FileError)> done, BackgroundWrite onlyAfter)
{
    auto outcome = std::make_shared<BackgroundWriteOutcome>();
    TheWriter().give(Job{path, bytes, access, std::move(done), outcome, std::move(onlyAfter)});
    return outcome;
}

BackgroundWrite RefusedBackgroundWrite()
{
    auto outcome = std::make_shared<BackgroundWriteOutcome>();
    outcome->result = QFileDevice::AbortError;
    return outcome;
}

BackgroundWrite BackgroundWritesTogether(std::vector<BackgroundWrite> writes)
{
    auto outcome = std::make_shared<BackgroundWriteOutcome>();
    outcome->parts = std::move(writes);
    return outcome;
}

void FinishBackgroundWrites()
{
    TheWriter().finish();
}

bool BackgroundWritesPending()
{
    return TheWriter().pending();
}
