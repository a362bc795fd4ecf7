#pragma once
// Mouse notifications carry the button and shift state as small bit sets, the way the program's
// handlers test them: Button 1 left, 2 right, 4 middle (3 = left and right together); Shift 1
// shift, 2 control, 4 alt.

#include <Qt>

namespace MouseCode {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
constexpr int ShiftKey = 1;
constexpr int ControlKey = 2;
constexpr int AltKey = 4;
}

inline int MouseButtonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= MouseCode::Left;
    if (buttons & Qt::RightButton)
        code |= MouseCode::Right;
    if (buttons & Qt::MiddleButton)
        code |= MouseCode::Middle;
    return code;
}

inline int ShiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= MouseCode::ShiftKey;
    if (modifiers & Qt::ControlModifier)
        code |= MouseCode::ControlKey;
    if (modifiers & Qt::AltModifier)
        code |= MouseCode::AltKey;
    return code;
}
