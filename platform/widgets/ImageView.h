#pragma once
// An image view for product pictures and radar frames. It shows one picture (PNG or GIF) at a
// zoom factor, scrolled so that the point (ScrollX, ScrollY) of the unzoomed picture, in its
// pixels, sits at the view's top-left corner. Scroll values may lie outside the picture (a
// negative value shows the ground before its edge); they are never clamped, so what callers
// write is what they read back.
//
// Mouse modes: 0 normal; 3 rectangle zoom, in which the user drags a rectangle with the left
// button and the view zooms to it by itself. Notifications: MouseUp with the button and shift
// codes of MouseCodes.h and the point in view pixels, and Click for a left-button click.

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPoint>

class QRubberBand;

class ImageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int NormalMode = 0;
    static constexpr int RectangleZoomMode = 3;

    explicit ImageView(QWidget *parent = nullptr);

    // Shows the picture of a PNG or GIF file in place of the previous one. Returns false, and
    // keeps the previous picture, when the file cannot be read as a picture.
    [[nodiscard]] bool ImportFromFile(const QString &path);
    // Shows a picture decoded elsewhere; false for an empty picture.
    [[nodiscard]] bool ImportFromPicture(const QImage &picture);
    // Pixel size of the picture shown; 0 x 0 before the first one.
    int ImageWidth() const { return m_picture.width(); }
    int ImageHeight() const { return m_picture.height(); }
    const QImage &Picture() const { return m_picture; }

    double Zoom() const { return m_zoom; }
    // 1.0 shows the picture at its own size. A factor that is not above 0 is refused.
    bool SetZoom(double zoom);
    int ScrollX() const { return m_scrollX; }
    int ScrollY() const { return m_scrollY; }
    void SetScrollX(int x);
    void SetScrollY(int y);
    int MouseMode() const { return m_mouseMode; }
    void SetMouseMode(int mode);

    // Fits every new picture to the view (and keeps it fitted when the view resizes).
    bool AutoZoom() const { return m_autoZoom; }
    void SetAutoZoom(bool on);
    // Centres a new picture whose size differs from the previous one's.
    bool Center() const { return m_center; }
    void SetCenter(bool on) { m_center = on; }
    void SetBackColor(const QColor &colour);
    // A line of this many pixels drawn along the picture's edges (0: none).
    int ImageBorderThickness() const { return m_borderThickness; }
    void SetImageBorderThickness(int pixels);

    // The view-pixel point where a picture point is drawn, and back.
    QPointF ViewPointOf(QPointF picturePoint) const;
    QPointF PicturePointOf(QPointF viewPoint) const;
    // Zooms so that the rectangle `viewRect` (view pixels) fills the view, centred; what a
    // rectangle drag does when it ends. Rectangles smaller than 3 x 3 pixels are ignored.
    bool ZoomToRectangle(const QRect &viewRect);

signals:
    void MouseUp(int Button, int Shift, float X, float Y);
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The view's size without scroll bars: what the zoom and centring work with.
    int ViewWidth() const { return maximumViewportSize().width(); }
    int ViewHeight() const { return maximumViewportSize().height(); }
    void ShowPicture(const QImage &picture);
    void FitToView();
    void CentrePicture();
    void SyncScrollBars();

    QImage m_picture;
    double m_zoom = 1.0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_mouseMode = NormalMode;
    bool m_autoZoom = false;
    bool m_center = true;
    bool m_syncing = false;
    QColor m_backColor = Qt::white;
    int m_borderThickness = 0;
    QRubberBand *m_band = nullptr;
    QPoint m_bandOrigin;
    bool m_dragging = false;
};
