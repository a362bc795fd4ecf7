#pragma once
// The label of one forecast hour, as the planner's Time row and the ticker's hourly page show
// it: the two-digit hour of the 12-hour clock, a blank and AM or PM ("03 PM", "12 AM").

#include <QString>

// The label of an hourly slot's local time `Lt`, read as a date; "" when it does not read as
// one.
QString HourLabelText(const QString &Lt);
