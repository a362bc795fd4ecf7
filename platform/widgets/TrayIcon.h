#pragma once
// One icon of the notification area: a picture, a tooltip, shown or hidden, and the left and
// right clicks on it. The tooltip is plain text. Showing an icon that is already shown only
// updates it; a new picture or tooltip reaches a shown icon in place.

#include <QObject>
#include <QString>
#include <optional>

class QSystemTrayIcon;

class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);

    // Loads the picture from an image file; false, keeping the picture it had, when the file
    // cannot be read as a picture.
    bool SetPicture(const QString &path);
    QString Picture() const { return m_picture; }

    void SetToolTip(const QString &text);
    QString ToolTip() const { return m_toolTip; }

    void Show();
    void Hide();
    bool IsShown() const;

    // Whether the desktop has a notification area the icons can show in. Tests may decide it.
    static bool SystemTrayAvailable();
    static void SetSystemTrayAvailableForTests(std::optional<bool> available);

signals:
    // Raised after the tray's own handling of the click has returned.
    void LeftClick();
    void RightClick();

private:
    QSystemTrayIcon *m_icon;
    QString m_picture;
    QString m_toolTip;
};
