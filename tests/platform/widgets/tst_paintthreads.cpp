#include "platform/widgets/PaintThreads.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

class TestPaintThreads : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(30000);
        pool->setMaxThreadCount(QThread::idealThreadCount());
    }

    // The threads are kept however long the pool has nothing to do, and none is left busy.
    void threadsAreKept()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->setExpiryTimeout(50);
        pool->setMaxThreadCount(3);
        KeepPaintThreads();
        QCOMPARE(pool->expiryTimeout(), -1);
        QTRY_COMPARE(pool->activeThreadCount(), 0);
    }

    // A pool whose threads are all at work already: returns rather than waiting for them.
    void returnsWhenThePoolIsBusy()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(1);
        QSemaphore release;
        pool->start([&] { release.acquire(); });
        KeepPaintThreads();
        release.release();
        QVERIFY(pool->waitForDone(5000));
    }
};

QTEST_GUILESS_MAIN(TestPaintThreads)
#include "tst_paintthreads.moc"
