/*
 * Draws one picture centred in the widget and turns Qt mouse events into signals carrying button
 * and shift codes. Loading or clearing changes the picture and its path together, then schedules a
 * repaint.
 */
#include "player/PictureButton.h"

#include "platform/widgets/MouseCodes.h"

#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

bool PictureButton::LoadPicture(const QString &path)
{
    // Loaded into a local first, so a failed read leaves the current picture and path untouched.
    QPixmap picture;
    if (!picture.load(path))
        return false;
    m_picture = picture;
    m_picturePath = path;
    update();
    return true;
}

void PictureButton::ClearPicture()
{
    m_picture = QPixmap();
    m_picturePath.clear();
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    const QSize size = m_picture.deviceIndependentSize().toSize();
    // A picture larger than the widget gets negative offsets and is cropped evenly: width 40 with
    // a picture of 60 starts at -10.
    p.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, m_picture);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                   float(event->position().x()), float(event->position().y()));
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                 float(event->position().x()), float(event->position().y()));
    // The release comes first, so a picture the click sets is the one that stays.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}
