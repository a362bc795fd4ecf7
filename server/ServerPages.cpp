/*
 * Builds a small HTML page from a fixed title and body chosen by name, and returns it as UTF-8.
 * The requested name only selects the text and is never written into the page.
 */
#include "server/ServerPages.h"

namespace standin {

QByteArray InfoPage(const QString &which)
{
    QString title;
    QString body;
    if (which == QLatin1String("help")) {
        title = QStringLiteral("Skyvane Help");
        body = QStringLiteral("<p>Pick a category, a product and a time in the lists above the picture. "
                              "Click a forecast map to see the forecast for that point.</p>");
    } else if (which == QLatin1String("support")) {
        title = QStringLiteral("Skyvane Support");
        body = QStringLiteral("<p>This is the local test server: there is no support desk behind it.</p>");
    } else if (which == QLatin1String("share")) {
        title = QStringLiteral("Share Skyvane");
        body = QStringLiteral("<p>Tell your friends about Skyvane.</p>");
    } else {
        // Any other name, "news" included, gets the newsletter, so the caller always receives a
        // page.
        title = QStringLiteral("Skyvane Monthly Newsletter");
        body = QStringLiteral("<p>News of the month: radar loops now cover every place you follow.</p>");
    }
    // Passing both texts to one arg() call replaces the markers in a single pass, so a percent
    // sign inside title or body would not be taken for a marker.
    return QStringLiteral("<html><head><title>%1</title></head><body bgcolor='#FFFFFF'>"
                          "<h2><font face='Tahoma'>%1</font></h2><font face='Tahoma'>%2</font></body></html>")
        .arg(title, body)
        .toUtf8();
}

} // namespace standin
