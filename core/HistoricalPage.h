#pragma once
// The page of a location's recent observations, AppPath/temp/historical.htm: a head with the
// column titles, one table row per observation of the reply and a foot that closes the page.
// Every server text on it is HTML-escaped, and the page is always complete: a reply with more
// observations than the page takes is cut after the last row that fits, never mid-page.

#include "platform/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <vector>

constexpr int HistoricalRowsMax = 101;

// One observation as the reply gives it; Wd in degrees.
struct HistoricalRow
{
    QString Lt;
    QString Ic;
    QString Desc;
    QString Tf;
    QString Df;
    QString Rh;
    QString Wd;
    QString Ws;
    QString Vi;
};

// The rows of a recent-observations reply: one per "Vi" element, at most 101, the other tags
// matched to them by position (empty where a tag has fewer elements).
std::vector<HistoricalRow> ReadHistoricalRows(const XmlDocument &reply);

// The page's lines, head, rows and foot, without line breaks.
QStringList HistoricalPageLines(const std::vector<HistoricalRow> &rows);

// AppPath + "/temp/historical.htm".
QString HistoricalPagePath();

// Writes the page (lines ended by CR LF, UTF-8) over the old one atomically; on failure the
// old page stays. Returns whether it was written.
bool WriteHistoricalPage(const std::vector<HistoricalRow> &rows);

// Fetches the recent observations of the current location (LocationIndex) and writes the
// page. Nothing is fetched or written while the text client is busy.
void DownloadHistoricalConditions();
