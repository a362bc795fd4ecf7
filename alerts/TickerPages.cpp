#include "alerts/TickerPages.h"

QString BlankTickerHTML()
{
    return QStringLiteral("<html><body bgcolor='000000' topmargin='0' leftmargin='0' marginheight='0' "
                          "marginwidth='0'></body></html>");
}

void TickerDisplay()
{
}
