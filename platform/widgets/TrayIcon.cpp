#include "platform/widgets/TrayIcon.h"

#include <QIcon>
#include <QImageReader>
#include <QSystemTrayIcon>
#include <QTextDocument>

namespace {

std::optional<bool> &AvailableOverride()
{
    static std::optional<bool> available;
    return available;
}

} // namespace

TrayIcon::TrayIcon(QObject *parent) : QObject(parent), m_icon(new QSystemTrayIcon(this))
{
    // Queued: a click's handler may pop up a menu and remove icons meanwhile, which must not
    // happen inside the icon's own press handling (removing an icon deletes its window).
    connect(
        m_icon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                emit LeftClick();
            else if (reason == QSystemTrayIcon::Context)
                emit RightClick();
        },
        Qt::QueuedConnection);
}

bool TrayIcon::SetPicture(const QString &path)
{
    // Every size the file holds, so the tray can pick the one that fits its height.
    if (!QImageReader(path).canRead())
        return false;
    const QIcon picture(path);
    if (picture.isNull() || picture.availableSizes().isEmpty())
        return false;
    m_icon->setIcon(picture);
    m_picture = path;
    return true;
}

void TrayIcon::SetToolTip(const QString &text)
{
    m_toolTip = text;
    // The tray draws a tooltip that looks like markup as markup: such a text is escaped.
    m_icon->setToolTip(Qt::mightBeRichText(text) ? QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>")
                                                 : text);
}

void TrayIcon::Show()
{
    m_icon->show();
}

void TrayIcon::Hide()
{
    m_icon->hide();
}

bool TrayIcon::IsShown() const
{
    return m_icon->isVisible();
}

bool TrayIcon::SystemTrayAvailable()
{
    if (AvailableOverride())
        return *AvailableOverride();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::SetSystemTrayAvailableForTests(std::optional<bool> available)
{
    AvailableOverride() = available;
}
