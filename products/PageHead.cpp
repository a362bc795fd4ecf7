/*
 * Builds the opening of a generated page as one string, ending at the closed head so that the
 * caller adds the body.
 */
#include "products/PageHead.h"

#include "core/WeatherState.h"

#include <QDir>
#include <QUrl>

QString StyleSheetUrl()
{
    return QUrl::fromLocalFile(QDir(State().AppPath).filePath(QStringLiteral("styles/skyvane.css"))).toString();
}

// Title and Language are escaped, but InlineStyle goes in as it stands and must be valid CSS.
QString GeneratedPageHead(const QString &Title, const QString &InlineStyle, const QString &Language)
{
    QString page = Language.isEmpty()
        ? QStringLiteral("<html>")
        : QStringLiteral("<html lang=\"") + Language.toHtmlEscaped() + QStringLiteral("\">");
    page += QStringLiteral("<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
    page += QStringLiteral("<title>") + Title.toHtmlEscaped() + QStringLiteral("</title>");
    page += QStringLiteral("<style type=\"text/css\">") + InlineStyle + QStringLiteral("</style>");
    // Linked after the inline style, so the style sheet's rules win where both have equal weight.
    page += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" media=\"screen\" href=\"")
        + StyleSheetUrl().toHtmlEscaped() + QStringLiteral("\">");
    page += QStringLiteral("</head>");
    return page;
}
