/*
 * Finds the applet and bgsound elements in a page's HTML by pattern matching, without building a
 * document tree. Both readers try a plain text search first, then match the first such element and
 * hand its tag text to Attributes(), which also decodes the values. ReadScrollApplet() goes on to
 * the param tags inside the element and turns their text into bounded numbers, colours and flags,
 * starting from the structure's defaults. Nothing is kept between calls except constant patterns
 * and a table of names.
 */
#include "platform/widgets/ScrollAppletPage.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace {

constexpr int MaxWidth = 8192;
constexpr int MaxHeight = 1024;
constexpr int MaxSpeed = 100;
constexpr int MaxFontSize = 200;

// name="value", name='value' or name=value; names in lower case.
QHash<QString, QString> Attributes(const QString &tagText)
{
    // Groups 2, 3 and 4 hold the value in double quotes, in single quotes and bare; one of them
    // takes part in each match.
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    QHash<QString, QString> values;
    auto it = attribute.globalMatch(tagText);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toLower();
        if (values.contains(name))
            continue; // the first of a repeated attribute counts, as in a browser
        QString value = m.captured(2);
        // A group that took no part in the match starts at -1, so the start tells which form was
        // written.
        if (m.capturedStart(3) >= 0)
            value = m.captured(3);
        else if (m.capturedStart(4) >= 0)
            value = m.captured(4);
        values.insert(name, DecodeCharacterReferences(value));
    }
    return values;
}

// A number out of range goes to the nearer bound, but text that is no int at all gives the
// fallback. For speed, 500 becomes 100 and -3 becomes 1, while "12px" or an empty string leaves
// 10.
int Bounded(const QString &text, int fallback, int low, int high)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::clamp(number, low, high) : fallback;
}

// Without a match the colour is left untouched, so the caller's default survives. The "#" is
// optional in the page and put back for QColor.
void ReadColour(const QString &text, QColor &colour)
{
    static const QRegularExpression hex(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch m = hex.match(text.trimmed());
    if (m.hasMatch())
        colour = QColor(QLatin1Char('#') + m.captured(1));
}

// One line of text: line breaks and other control characters become blanks.
QString OneLine(QString text)
{
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QString DecodeCharacterReferences(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    // The limits on digits keep the number well inside 32 bits, so toUInt() cannot overflow.
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z]+);"));
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QString(QChar(0xA0))},
    };
    // The text is walked once and replacements are not scanned again, so "&amp;lt;" becomes "&lt;"
    // and not "<".
    QString out;
    qsizetype from = 0;
    auto it = reference.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        QString replacement = m.captured(0); // an unknown reference stays as written
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool isHex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
            const uint code = isHex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            // Zero, the surrogate range and numbers past the end of Unicode name no character, and
            // such references stay as written. "&#333;" passes and becomes ō.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t character = code;
                replacement = QString::fromUcs4(&character, 1);
            }
        } else if (named.contains(name)) {
            replacement = named.value(name);
        }
        out += replacement;
    }
    out += text.mid(from);
    return out;
}

std::optional<ScrollAppletParameters> ReadScrollApplet(const QString &html)
{
    if (!html.contains(QLatin1String("<applet"), Qt::CaseInsensitive))
        return std::nullopt;
    // The content runs to the first closing tag, or to the end of the page when the element is
    // never closed. The dot must match line breaks, as the params usually stand on lines of their
    // own.
    static const QRegularExpression applet(QStringLiteral("<applet\\b([^>]*)>(.*?)(?:</applet\\s*>|$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch element = applet.match(html);
    if (!element.hasMatch())
        return std::nullopt;

    ScrollAppletParameters parameters;
    const QHash<QString, QString> size = Attributes(element.captured(1));
    // A missing size, or one such as "50%", reads as 0, and ScrollMarquee::ShowPage() shows no
    // marquee for that.
    parameters.Width = Bounded(size.value(QStringLiteral("width")), 0, 0, MaxWidth);
    parameters.Height = Bounded(size.value(QStringLiteral("height")), 0, 0, MaxHeight);

    static const QRegularExpression param(QStringLiteral("<param\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> values;
    auto it = param.globalMatch(element.captured(2));
    while (it.hasNext()) {
        const QHash<QString, QString> attributes = Attributes(it.next().captured(1));
        const QString name = attributes.value(QStringLiteral("name")).toLower();
        // The first param of a name counts, as with attributes, and one without a name is skipped.
        // Names are kept in lower case for the lookups below.
        if (!name.isEmpty() && !values.contains(name))
            values.insert(name, attributes.value(QStringLiteral("value")));
    }
    // The value is already decoded here, so a line break written as "&#10;" becomes a blank too.
    parameters.Text = OneLine(values.value(QStringLiteral("text")));
    parameters.Speed = Bounded(values.value(QStringLiteral("speed")), parameters.Speed, 1, MaxSpeed);
    ReadColour(values.value(QStringLiteral("bgcolor")), parameters.BgColor);
    ReadColour(values.value(QStringLiteral("fontcolor")), parameters.FontColor);
    const QString fontName = values.value(QStringLiteral("fontname")).trimmed();
    if (!fontName.isEmpty())
        parameters.FontName = fontName;
    parameters.FontSize = Bounded(values.value(QStringLiteral("fontsize")), parameters.FontSize, 1, MaxFontSize);
    parameters.MousePause = values.value(QStringLiteral("mousepause")).trimmed().compare(QLatin1String("on"), Qt::CaseInsensitive) == 0;
    return parameters;
}

QString ReadBackgroundSound(const QString &html)
{
    if (!html.contains(QLatin1String("<bgsound"), Qt::CaseInsensitive))
        return QString();
    static const QRegularExpression bgsound(QStringLiteral("<bgsound\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch element = bgsound.match(html);
    if (!element.hasMatch())
        return QString();
    // A relative address has no "file" scheme, so it is refused below just like a web address.
    const QUrl source(Attributes(element.captured(1)).value(QStringLiteral("src")).trimmed());
    if (!source.isLocalFile())
        return QString();
    return source.toLocalFile();
}
