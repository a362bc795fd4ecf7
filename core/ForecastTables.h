#pragma once
// Reading the hourly and extended forecast replies into HourlyForecastTable and
// ExtendedForecastTable, and the hour bookkeeping that follows a download.
//
// A reply lists the periods of its locations one location after the other: with R locations
// each takes the whole part of (elements / R) periods, counted by "Ut", the tag that keys a
// period. The locations land in the consecutive slots from the first target slot on; periods
// the reply does not hold keep their values, periods past the table's end are left out.

#include "platform/XmlDocument.h"

// Copies an hourly reply for `locations` locations into the slots from `firstSlot` on.
// Returns false, copying nothing, when the reply holds fewer "Ut" elements than there are
// locations (an empty, failed or unreadable reply). Another tag the reply lacks, for every
// location or for some, leaves that value empty where it has no element. A location with
// more than 67 periods keeps the first 67; the others are ignored.
bool ReadHourlyForecasts(const XmlDocument &reply, int firstSlot, int locations);

// The same for the extended reply.
bool ReadExtendedForecasts(const XmlDocument &reply, int firstSlot, int locations);

// The planners' hour range for the UTC hour of the first hourly period: 7 and 19 give slots
// 6 to 65, every other hour 0 to 59.
void HourBounds(int gmtStartHour, int &StartHourIndex, int &StopHourIndex);

// GMTStartTime = the hour of Ut of slot 0's first hourly period, StartHourIndex and
// StopHourIndex from it. A Ut that does not read as a time is a run-time error (RuntimeError)
// and changes nothing.
void SetForecastHours();
