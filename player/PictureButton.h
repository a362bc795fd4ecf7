#pragma once
// A picture box that acts as a button: it shows one picture file, and its picture tells the
// button's state (plain, pressed, disabled, on). It reports presses and releases of any mouse
// button and a click of the left one; a disabled button reports nothing.

#include <QPixmap>
#include <QWidget>

class PictureButton : public QWidget
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

    // Shows the picture of a file; false, with the old picture kept, when it cannot be read.
    [[nodiscard]] bool LoadPicture(const QString &path);
    // Shows no picture.
    void ClearPicture();
    // The file of the picture shown, empty before the first one and while none is shown.
    QString PicturePath() const { return m_picturePath; }
    const QPixmap &Picture() const { return m_picture; }
    // The button's own visibility flag, whether or not its window is shown.
    bool Visible() const { return !isHidden(); }

signals:
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPixmap m_picture;
    QString m_picturePath;
};
