/*
 * Answers from Qt's primary screen, or with an empty rectangle when there is none.
 */
#include "platform/SysInfo.h"

#include <QGuiApplication>
#include <QScreen>

namespace SysInfo {

QRect WorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace SysInfo
