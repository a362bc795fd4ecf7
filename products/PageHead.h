#pragma once
// What every generated page (conditions panels, planner pages, ticker data pages) shares: the
// style sheet they link and the head they begin with.

#include <QString>

// The address of the style sheet the generated pages link: the program's own file in AppPath
// ("file:" URL), laid out with the other resources, so no page loads anything remote.
QString StyleSheetUrl();

// "<html><head>" with the windows-1252 content type, `Title` (HTML-escaped), an inline style
// sheet holding `InlineStyle` and the link, for the screen medium, to StyleSheetUrl(); then
// "</head>". `Language`, when given, is declared on the html element ("en-us").
QString GeneratedPageHead(const QString &Title, const QString &InlineStyle,
                          const QString &Language = QString());
