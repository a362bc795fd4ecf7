/*
 * Fills a hidden top-level window's backing store once with its palette's background, so that the
 * memory is in use before the first show.
 */
#include "platform/widgets/WindowSurface.h"

#include <QBackingStore>
#include <QPainter>
#include <QWidget>
#include <QWindow>

void PrepareWindowSurface(QWidget &window)
{
    // Checked before winId(), which would give a child widget a native window of its own.
    if (!window.isWindow() || window.isVisible() || window.size().isEmpty())
        return;
    window.winId(); // the native window, and with it the backing store
    QBackingStore *store = window.backingStore();
    if (!store || store->size() == window.size())
        return;
    store->resize(window.size());
    const QRect all(QPoint(0, 0), window.size());
    store->beginPaint(QRegion(all));
    if (QPaintDevice *device = store->paintDevice()) {
        QPainter painter(device);
        painter.fillRect(all, window.palette().window());
    }
    store->endPaint();
}
