#include "platform/widgets/ImageView.h"

#include "platform/widgets/MouseCodes.h"

#include "platform/PictureBounds.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
// The rectangle a drag spans, from where it began to where the mouse is.
QRect DragRectangle(QPoint from, QPoint to)
{
    return QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                 QSize(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
}

// Halves go to the even neighbour, as everywhere in the program.
int Nearest(double value)
{
    return int(std::nearbyint(value));
}
}

ImageView::ImageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Places the viewport in the frameless view now: a view that has not been shown yet (the
    // main window is made ready while hidden) would otherwise keep the framed place, one pixel
    // in, until its first show, and whatever is placed over its pictures would be off by one.
    setViewportMargins(0, 0, 0, 0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
}

bool ImageView::ImportFromFile(const QString &path)
{
    // Server pictures: refused past the bounds before anything is decoded.
    const QImage picture = ReadBoundedPicture(path);
    if (picture.isNull())
        return false;
    ShowPicture(picture);
    return true;
}

bool ImageView::ImportFromPicture(const QImage &picture)
{
    if (picture.isNull())
        return false;
    ShowPicture(picture);
    return true;
}

void ImageView::ShowPicture(const QImage &picture)
{
    const bool sameSize = !m_picture.isNull() && m_picture.size() == picture.size();
    m_picture = picture;
    // A loop of same-size frames keeps the user's zoom and scroll from frame to frame.
    if (m_autoZoom)
        FitToView();
    else if (m_center && !sameSize)
        CentrePicture();
    SyncScrollBars();
    viewport()->update();
}

void ImageView::FitToView()
{
    if (m_picture.isNull() || ViewWidth() <= 0 || ViewHeight() <= 0)
        return;
    m_zoom = std::min(double(ViewWidth()) / m_picture.width(),
                      double(ViewHeight()) / m_picture.height());
    CentrePicture();
}

void ImageView::CentrePicture()
{
    m_scrollX = Nearest((m_picture.width() - ViewWidth() / m_zoom) / 2.0);
    m_scrollY = Nearest((m_picture.height() - ViewHeight() / m_zoom) / 2.0);
}

bool ImageView::SetZoom(double zoom)
{
    if (!(zoom > 0.0) || !std::isfinite(zoom))
        return false;
    m_zoom = zoom;
    SyncScrollBars();
    viewport()->update();
    return true;
}

void ImageView::SetScrollX(int x)
{
    m_scrollX = x;
    SyncScrollBars();
    viewport()->update();
}

void ImageView::SetScrollY(int y)
{
    m_scrollY = y;
    SyncScrollBars();
    viewport()->update();
}

void ImageView::SetMouseMode(int mode)
{
    m_mouseMode = mode;
    viewport()->setCursor(mode == RectangleZoomMode ? Qt::CrossCursor : Qt::ArrowCursor);
}

void ImageView::SetAutoZoom(bool on)
{
    m_autoZoom = on;
    if (on) {
        // A fitted picture never needs scroll bars.
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FitToView();
    }
    viewport()->update();
}

void ImageView::SetBackColor(const QColor &colour)
{
    m_backColor = colour;
    viewport()->update();
}

QPointF ImageView::ViewPointOf(QPointF picturePoint) const
{
    return {(picturePoint.x() - m_scrollX) * m_zoom, (picturePoint.y() - m_scrollY) * m_zoom};
}

QPointF ImageView::PicturePointOf(QPointF viewPoint) const
{
    return {viewPoint.x() / m_zoom + m_scrollX, viewPoint.y() / m_zoom + m_scrollY};
}

bool ImageView::ZoomToRectangle(const QRect &viewRect)
{
    const QRect r = viewRect.normalized();
    if (r.width() < 3 || r.height() < 3 || m_picture.isNull())
        return false;
    const QPointF topLeft = PicturePointOf(r.topLeft());
    const double w = r.width() / m_zoom;
    const double h = r.height() / m_zoom;
    const double zoom = std::min(ViewWidth() / w, ViewHeight() / h);
    const double centreX = topLeft.x() + w / 2.0;
    const double centreY = topLeft.y() + h / 2.0;
    m_zoom = zoom;
    m_scrollX = Nearest(centreX - ViewWidth() / (2.0 * zoom));
    m_scrollY = Nearest(centreY - ViewHeight() / (2.0 * zoom));
    SyncScrollBars();
    viewport()->update();
    return true;
}

void ImageView::SyncScrollBars()
{
    // The bars cover the picture; a scroll value outside it shows the bar at its end.
    m_syncing = true;
    const double shownW = ViewWidth() / m_zoom;
    const double shownH = ViewHeight() / m_zoom;
    const int maxX = m_picture.isNull() ? 0 : std::max(0, int(std::ceil(m_picture.width() - shownW)));
    const int maxY = m_picture.isNull() ? 0 : std::max(0, int(std::ceil(m_picture.height() - shownH)));
    horizontalScrollBar()->setRange(0, maxX);
    horizontalScrollBar()->setPageStep(std::max(1, int(shownW)));
    horizontalScrollBar()->setValue(m_scrollX);
    verticalScrollBar()->setRange(0, maxY);
    verticalScrollBar()->setPageStep(std::max(1, int(shownH)));
    verticalScrollBar()->setValue(m_scrollY);
    m_syncing = false;
}

void ImageView::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    // Only the user moves the bars without syncing.
    m_scrollX = horizontalScrollBar()->value();
    m_scrollY = verticalScrollBar()->value();
    viewport()->update();
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), m_backColor);
    if (m_picture.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom != 1.0);
    const QRectF target(-m_scrollX * m_zoom, -m_scrollY * m_zoom, m_picture.width() * m_zoom,
                        m_picture.height() * m_zoom);
    p.drawImage(target, m_picture);
    if (m_borderThickness > 0) {
        // On the picture's outermost pixels, so the frame shows whenever its edge does.
        const QRect edge = target.toAlignedRect();
        const int t = m_borderThickness;
        p.fillRect(QRect(edge.left(), edge.top(), edge.width(), t), Qt::black);
        p.fillRect(QRect(edge.left(), edge.bottom() - t + 1, edge.width(), t), Qt::black);
        p.fillRect(QRect(edge.left(), edge.top(), t, edge.height()), Qt::black);
        p.fillRect(QRect(edge.right() - t + 1, edge.top(), t, edge.height()), Qt::black);
    }
}

void ImageView::SetImageBorderThickness(int pixels)
{
    m_borderThickness = std::max(0, pixels);
    viewport()->update();
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_autoZoom)
        FitToView();
    SyncScrollBars();
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    if (m_mouseMode == RectangleZoomMode && event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_bandOrigin = event->position().toPoint();
        if (!m_band)
            m_band = new QRubberBand(QRubberBand::Rectangle, viewport());
        m_band->setGeometry(QRect(m_bandOrigin, QSize()));
        m_band->show();
    }
    event->accept();
}

void ImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && m_band)
        m_band->setGeometry(DragRectangle(m_bandOrigin, event->position().toPoint()));
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        if (m_band)
            m_band->hide();
        ZoomToRectangle(DragRectangle(m_bandOrigin, at.toPoint()));
    }
    event->accept();
    emit MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), float(at.x()),
                 float(at.y()));
    if (event->button() == Qt::LeftButton && viewport()->rect().contains(at.toPoint()))
        emit Click();
}
