#pragma once
// The web pages the catalogue's "url" products open: help, support, sharing and the newsletter.

#include <QByteArray>
#include <QString>

namespace standin {

// The page of one of "help", "support", "share", "news".
QByteArray InfoPage(const QString &which);

} // namespace standin
