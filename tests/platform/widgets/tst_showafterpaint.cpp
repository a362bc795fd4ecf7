#include "platform/widgets/ShowAfterPaint.h"

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// Notes, in order, the first paint of the first window and the show of the second.
class Order : public QObject
{
public:
    Order(QWidget &first, QWidget &second) : m_first(&first), m_second(&second)
    {
        first.installEventFilter(this);
        second.installEventFilter(this);
    }
    QStringList seen;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_first && event->type() == QEvent::Paint && !seen.contains(QStringLiteral("first painted")))
            seen << QStringLiteral("first painted");
        if (object == m_second && event->type() == QEvent::Show)
            seen << QStringLiteral("second shown");
        return false;
    }

private:
    QObject *m_first;
    QObject *m_second;
};

} // namespace

class TestShowAfterPaint : public QObject
{
    Q_OBJECT
private slots:
    // Both shown in one run of code: the second waits for the first one's paint and comes
    // after it, in a later turn of the event loop.
    void theSecondWindowShowsAfterTheFirstOnesPaint()
    {
        QWidget first, second;
        first.resize(300, 200);
        second.resize(100, 20);
        Order order(first, second);
        first.show();
        ShowAfterFirstPaint(second, first);
        QVERIFY(!second.isVisible());
        QVERIFY(ShowPending(second));
        QTRY_VERIFY(second.isVisible());
        QVERIFY(!ShowPending(second));
        QCOMPARE(order.seen, (QStringList{QStringLiteral("first painted"), QStringLiteral("second shown")}));
    }

    // Nothing to wait for: the first window is on screen already, or not shown at all.
    void showsAtOnceWhenThereIsNoPaintToWaitFor()
    {
        QWidget shown, second;
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        ShowAfterFirstPaint(second, shown);
        QVERIFY(second.isVisible());

        QWidget hidden, third;
        ShowAfterFirstPaint(third, hidden);
        QVERIFY(third.isVisible());
    }

    // Hidden again before it appeared (the strip switched off, the windows put away): it stays
    // hidden.
    void aCancelledShowNeverHappens()
    {
        QWidget first, second;
        first.resize(300, 200);
        first.show();
        ShowAfterFirstPaint(second, first);
        CancelPendingShow(second);
        QVERIFY(!ShowPending(second));
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QTest::qWait(700);
        QVERIFY(!second.isVisible());
    }

    // The first window hidden before it painted: the second is not kept waiting for it.
    void theFirstWindowHiddenReleasesTheSecond()
    {
        QWidget first, second;
        first.resize(300, 200);
        first.show();
        ShowAfterFirstPaint(second, first);
        first.hide();
        QVERIFY(second.isVisible());
        QVERIFY(!ShowPending(second));
    }
};

QTEST_MAIN(TestShowAfterPaint)
#include "tst_showafterpaint.moc"
