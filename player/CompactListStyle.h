#pragma once
// The main window's selection lists are 149 pixels wide, laid out for a narrow drop-down
// arrow: the widest time entry ("Wednesday 12:00 PM AKDT") needs 135 pixels of the 149. This
// style gives the arrow 11 pixels and the entry the rest; everything else is drawn by the
// application's own style.

#include <QProxyStyle>

class CompactListStyle : public QProxyStyle
{
public:
    CompactListStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;

    // The one instance the lists share; it lives until the program ends.
    static CompactListStyle *Instance();
};
