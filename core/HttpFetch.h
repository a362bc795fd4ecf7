#pragma once
// The fetch wrappers every download goes through, one per HTTP client of the main window,
// plus GetXML for the server table. Each does nothing while its client is busy (the request
// is dropped, not queued), dials the connection, sets the address and makes one blocking GET
// into a text or a file. A text fetch names the cap of its kind of reply (core/ReplyCaps.h); a
// longer reply is a failure. None reports a failure: a failed or skipped request leaves the
// target as it was, and callers see missing data.

#include "platform/HttpClient.h"

#include <QString>

void HttpGetText(const QString &Url, QString &Target, qint64 Cap = HttpClient::SizeLimit);
void HttpGetText(const QString &Url, const FileTarget &Target);
void HttpDataGet(const QString &Url, QString &Target, qint64 Cap = HttpClient::SizeLimit);
void HttpDataGet(const QString &Url, const FileTarget &Target);
void HttpRadarGet(const QString &Url, QString &Target, qint64 Cap = HttpClient::SizeLimit);
void HttpRadarGet(const QString &Url, const FileTarget &Target);

// As HttpGetText, but first reloads AutoConnect from the stored option, so a change made in
// the options dialog reaches every download from the next server-table fetch on.
void GetXML(const QString &URL, QString &Data);

// The dial flag for the program-wide AutoConnect: unattended when it is the number 1.
int AutodialFlag();
