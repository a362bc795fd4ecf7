#pragma once
// A picture box of the setup wizard's alert frames: a 30 x 30 picture that only shows a state.
// It draws its picture whether it is enabled or not (the disabled state has a picture of its
// own), and a file that cannot be read leaves it empty.

#include <QPixmap>
#include <QString>
#include <QWidget>

class WizardIcon : public QWidget
{
    Q_OBJECT
public:
    explicit WizardIcon(QWidget *parent = nullptr);

    // Shows the picture of this file; false, showing nothing, when it cannot be read.
    bool LoadPicture(const QString &path);
    QString PicturePath() const { return m_path; }
    bool HasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QString m_path;
};
