#include "platform/widgets/WindowSurface.h"

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace {

QColor StoredPixel(QWidget &window, QPoint at)
{
    QBackingStore *store = window.backingStore();
    if (!store || !store->paintDevice() || store->paintDevice()->devType() != QInternal::Image)
        return QColor();
    return static_cast<QImage *>(store->paintDevice())->pixelColor(at);
}

} // namespace

class TestWindowSurface : public QObject
{
    Q_OBJECT
private slots:
    // A hidden window gets its native window and a store of its size, painted in its
    // background, before it is ever shown; it stays hidden.
    void aHiddenWindowGetsItsStoreAtItsSize()
    {
        QWidget window;
        QPalette palette;
        palette.setColor(QPalette::Window, QColor(0x10, 0x1f, 0x2c));
        window.setPalette(palette);
        window.resize(320, 200);
        PrepareWindowSurface(window);
        QVERIFY(window.testAttribute(Qt::WA_WState_Created));
        QVERIFY(!window.isVisible());
        QVERIFY(window.backingStore());
        QCOMPARE(window.backingStore()->size(), QSize(320, 200));
        QCOMPARE(StoredPixel(window, QPoint(319, 199)), QColor(0x10, 0x1f, 0x2c));
    }

    // Resized while still hidden (the ticker follows the work area): the store follows.
    void aResizedHiddenWindowGetsItsNewSize()
    {
        QWidget window;
        window.resize(320, 200);
        PrepareWindowSurface(window);
        window.resize(1280, 24);
        PrepareWindowSurface(window);
        QCOMPARE(window.backingStore()->size(), QSize(1280, 24));
    }

    // Nothing for a window without a size, nor for a widget inside a window: a child painted
    // into its own store would be a native child the window never had.
    void leavesOtherWidgetsAlone()
    {
        QWidget empty;
        empty.resize(0, 0);
        PrepareWindowSurface(empty);
        QVERIFY(!empty.testAttribute(Qt::WA_WState_Created));

        QWidget window;
        auto *child = new QWidget(&window);
        child->resize(50, 50);
        PrepareWindowSurface(*child);
        QVERIFY(!child->testAttribute(Qt::WA_WState_Created));
        QVERIFY(!window.testAttribute(Qt::WA_WState_Created));
    }

    // A window on screen paints through its own updates: its store is not painted over.
    void aShownWindowIsLeftAlone()
    {
        QWidget window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setFixedSize(240, 120);
        const QSize before = window.backingStore()->size();
        PrepareWindowSurface(window);
        QCOMPARE(window.backingStore()->size(), before);
    }
};

QTEST_MAIN(TestWindowSurface)
#include "tst_windowsurface.moc"
