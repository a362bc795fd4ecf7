#include "platform/widgets/PaintThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

void KeepPaintThreads()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    // One task per thread the pool may have, each held until all have started, so that the
    // pool makes every thread now instead of handing the tasks to one.
    const int threads = pool->maxThreadCount();
    const auto started = std::make_shared<QSemaphore>();
    const auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < threads; ++i) {
        if (!pool->tryStart([started, release] {
                started->release();
                release->acquire();
            }))
            break;
        started->acquire();
    }
    release->release(threads);
}
