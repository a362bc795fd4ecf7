/*
 * Replaces two rectangles of a combo box, the arrow's and the entry's, and leaves every other one
 * to the base style.
 */
#include "player/CompactListStyle.h"

#include <QStyleOptionComboBox>

namespace {
constexpr int ArrowWidth = 11;
constexpr int EntryLeft = 2;
}

CompactListStyle::CompactListStyle() : QProxyStyle() {}

QRect CompactListStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                                       const QWidget *widget) const
{
    if (control != CC_ComboBox)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = option->rect;
    switch (sub) {
    case SC_ComboBoxArrow:
        return QRect(r.right() - ArrowWidth, r.top() + 1, ArrowWidth, r.height() - 2);
    case SC_ComboBoxEditField:
        // For a list 149 wide at x 0, right() is 148: the arrow covers 137 to 147 and the entry 2
        // to 136, 135 pixels, so the two meet without overlapping.
        return QRect(r.left() + EntryLeft, r.top() + 2, r.width() - EntryLeft - ArrowWidth - 1, r.height() - 4);
    default:
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

CompactListStyle *CompactListStyle::Instance()
{
    static CompactListStyle *style = new CompactListStyle; // shared by the lists, never deleted
    return style;
}
