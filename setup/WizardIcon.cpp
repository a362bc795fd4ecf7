/*
 * Keeps a picture together with its path and paints it unscaled from the top left corner of the
 * widget.
 */
#include "setup/WizardIcon.h"

#include <QPainter>

WizardIcon::WizardIcon(QWidget *parent) : QWidget(parent) {}

bool WizardIcon::LoadPicture(const QString &path)
{
    m_path = path;
    m_picture = QPixmap(path);
    update();
    return !m_picture.isNull();
}

void WizardIcon::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}
