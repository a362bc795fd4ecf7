#pragma once
// Puts the test process's PC into a given time zone (through TZ) and back when it goes out of
// scope, so time code can be tested as if run on a PC in Chicago, Phoenix or UTC.

#include <QByteArray>

class PcTimeZone
{
public:
    explicit PcTimeZone(const QByteArray &zoneId);
    ~PcTimeZone();
    PcTimeZone(const PcTimeZone &) = delete;
    PcTimeZone &operator=(const PcTimeZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_previous;
};
