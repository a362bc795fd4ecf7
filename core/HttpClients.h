#pragma once
// The program's four HTTP clients. Http carries the XML queries and text replies, HttpData
// the images and data files the user waits for, HttpRadar the background radar frames, and
// UpdateHttp only the update installer. The main window and the progress window own them
// and put theirs in place at start-up; a client left unset (or gone) gets a default instance
// on first use, which is what tests use.

#include "platform/HttpClient.h"

#include <QPointer>

struct HttpClientSet
{
    QPointer<HttpClient> Http;
    QPointer<HttpClient> HttpData;
    QPointer<HttpClient> HttpRadar;
    QPointer<HttpClient> UpdateHttp;
};

// Every member is set when this returns.
HttpClientSet &HttpClients();
