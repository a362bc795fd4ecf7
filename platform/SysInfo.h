#pragma once
// What the program asks of the system about the screen: the work area, the part of the
// primary screen that task bars and docks leave free, in pixels, as it is at the moment of
// the call.

#include <QRect>

namespace SysInfo {
QRect WorkArea();
}
