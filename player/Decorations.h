#pragma once
// Backgrounds of the main window's frames and strips, drawn to size. Frames are flat, so
// frames that overlap read as one panel; the display's background has a shade and an edge.

#include <QPixmap>
#include <QSize>

QPixmap FramePicture(QSize size);
QPixmap DisplayBackgroundPicture(QSize size);

#include <QWidget>

// A thin light line along the window's rounded outline, drawn above every control and
// invisible to the mouse, so the shape reads against a dark desktop.
class OutlineOverlay : public QWidget
{
public:
    OutlineOverlay(QWidget *window, const QRect &outline, int ellipseW, int ellipseH);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_outline;
    int m_ellipseW;
    int m_ellipseH;
};
