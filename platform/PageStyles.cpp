#include "platform/PageStyles.h"

#include <QHash>
#include <algorithm>

void StyleLength::Add(const StyleLength &other)
{
    Pixels = std::max(Pixels, other.Pixels);
    Ems = std::max(Ems, other.Ems);
}

double StyleLength::InPixels(double fontPixels) const
{
    return Pixels + Ems * LineSpacing * std::max(fontPixels, PlainFontPixels);
}

void ElementStyles::Add(const ElementStyles &other)
{
    SpacesLetters = SpacesLetters || other.SpacesLetters;
    SpacesWords = SpacesWords || other.SpacesWords;
    KeepsSpaces = KeepsSpaces || other.KeepsSpaces;
    NoWrap = NoWrap || other.NoWrap;
    FontPixels = std::max(FontPixels, other.FontPixels);
    Floats = Floats || other.Floats;
    Picture = Picture || other.Picture;
    MarginTop.Add(other.MarginTop);
    MarginBottom.Add(other.MarginBottom);
    PaddingTop.Add(other.PaddingTop);
    PaddingBottom.Add(other.PaddingBottom);
    LinePixels = std::max(LinePixels, other.LinePixels);
    LineScale = std::max(LineScale, other.LineScale);
}

ElementStyles ElementStyles::HandedDown() const
{
    ElementStyles held = *this;
    held.Floats = false;
    held.Picture = false;
    held.MarginTop = held.MarginBottom = held.PaddingTop = held.PaddingBottom = StyleLength();
    return held;
}

bool ElementStyles::Costly() const
{
    // Lengths in ems, and lines a multiple of the font, grow with a large font set elsewhere.
    const bool growsWithFont = MarginTop.Ems > 0 || MarginBottom.Ems > 0 || PaddingTop.Ems > 0 || PaddingBottom.Ems > 0
        || LineScale > 1;
    return SpacesLetters || SpacesWords || KeepsSpaces || NoWrap || FontPixels > PlainFontPixels || Floats || Picture
        || SpacePixels() > OrdinaryPixels || LinePixels > OrdinaryPixels || growsWithFont;
}

double ElementStyles::SpacePixels() const
{
    return MarginTop.InPixels(FontPixels) + MarginBottom.InPixels(FontPixels) + PaddingTop.InPixels(FontPixels)
        + PaddingBottom.InPixels(FontPixels);
}

double ElementStyles::LineHeight() const
{
    const double line = LineSpacing * std::max(FontPixels, PlainFontPixels);
    return std::max({line, LinePixels, LineScale * line});
}

namespace {

// A style's text as the view's style reader takes it: what quotes hold and what comments say are
// left out, a backslash gives the character after it as it is, and letters are in lower case. A
// quote ended by no quote on its line, or a comment never ended, is read as text.
QString StyleText(QStringView css)
{
    QString text;
    text.reserve(css.size());
    bool commentsEnd = true; // once a comment is never ended, none after it is
    qsizetype i = 0;
    while (i < css.size()) {
        const QChar c = css[i];
        if (c == QLatin1Char('\\') && i + 1 < css.size()) {
            text += css[i + 1].toLower();
            i += 2;
            continue;
        }
        if (c == QLatin1Char('/') && commentsEnd && i + 1 < css.size() && css[i + 1] == QLatin1Char('*')) {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            if (end >= 0) {
                text += QLatin1Char(' ');
                i = end + 2;
                continue;
            }
            commentsEnd = false;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype end = i + 1;
            while (end < css.size() && css[end] != c && css[end] != QLatin1Char('\n'))
                end += css[end] == QLatin1Char('\\') ? 2 : 1;
            if (end < css.size() && css[end] == c) {
                text += c;
                text += c;
                i = end + 1;
                continue;
            }
        }
        text += c.toLower();
        ++i;
    }
    return text;
}

// A spacing that changes nothing: normal, or a length of zero.
bool NoSpacing(QStringView value)
{
    if (value == QLatin1String("normal"))
        return true;
    qsizetype i = 0;
    if (i < value.size() && (value[i] == QLatin1Char('+') || value[i] == QLatin1Char('-')))
        ++i;
    bool zero = false;
    while (i < value.size() && (value[i] == QLatin1Char('0') || value[i] == QLatin1Char('.'))) {
        zero = zero || value[i] == QLatin1Char('0');
        ++i;
    }
    while (i < value.size() && (value[i].isLetter() || value[i] == QLatin1Char('%')))
        ++i;
    return zero && i == value.size();
}

// The largest font size a font or font-size value sets in pixels or points, in pixels (the view
// takes no other unit). A number too large to read counts as huge.
double FontPixels(QStringView value)
{
    double largest = 0;
    qsizetype i = 0;
    while (i < value.size()) {
        if (!value[i].isDigit() && value[i] != QLatin1Char('.')) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < value.size() && (value[i].isDigit() || value[i] == QLatin1Char('.')))
            ++i;
        if (i + 1 < value.size() && value[i] == QLatin1Char('e')
            && (value[i + 1].isDigit() || value[i + 1] == QLatin1Char('+') || value[i + 1] == QLatin1Char('-'))) {
            i += 2;
            while (i < value.size() && value[i].isDigit())
                ++i;
        }
        const QStringView unit = value.mid(i, 2);
        const double scale = unit == QLatin1String("px") ? 1 : unit == QLatin1String("pt") ? 4.0 / 3 : 0;
        bool ok = false;
        const double size = value.mid(start, i - start).toDouble(&ok);
        if (scale > 0)
            largest = std::max(largest, ok ? size * scale : 1e9);
    }
    return largest;
}

// A number at the start of a word, as the view's style reader takes it (a sign, digits with a
// point, an exponent), and the unit after it. A negative number, which the view takes as none,
// reads as none; a number too large to read counts as huge.
struct Number
{
    double Value = 0;
    QStringView Unit;
    bool Read = false;
};

Number ReadNumber(QStringView word)
{
    qsizetype i = 0;
    if (i < word.size() && word[i] == QLatin1Char('+'))
        ++i;
    const qsizetype start = i;
    bool digits = false;
    while (i < word.size() && (word[i].isDigit() || word[i] == QLatin1Char('.'))) {
        digits = digits || word[i].isDigit();
        ++i;
    }
    if (!digits)
        return {};
    if (i + 1 < word.size() && word[i] == QLatin1Char('e')
        && (word[i + 1].isDigit()
            || ((word[i + 1] == QLatin1Char('+') || word[i + 1] == QLatin1Char('-')) && i + 2 < word.size()
                && word[i + 2].isDigit()))) {
        i += 2;
        while (i < word.size() && word[i].isDigit())
            ++i;
    }
    bool ok = false;
    const double value = word.mid(start, i - start).toDouble(&ok);
    return {ok ? value : 1e9, word.mid(i), true};
}

// A margin's or padding's length: pixels, a bare number or a percentage (which the view reads as
// pixels), ems or exes; any other unit the view ignores.
StyleLength ReadLength(QStringView word)
{
    const Number number = ReadNumber(word);
    if (!number.Read)
        return {};
    if (number.Unit.isEmpty() || number.Unit == QLatin1String("px") || number.Unit == QLatin1String("%"))
        return {number.Value, 0};
    if (number.Unit == QLatin1String("em"))
        return {0, number.Value};
    if (number.Unit == QLatin1String("ex"))
        return {0, number.Value / 2};
    return {};
}

// The words of a value, apart at spaces.
QList<QStringView> Words(QStringView value)
{
    QList<QStringView> words;
    qsizetype i = 0;
    while (i < value.size()) {
        while (i < value.size() && value[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < value.size() && !value[i].isSpace())
            ++i;
        if (i > start)
            words << value.mid(start, i - start);
    }
    return words;
}

// The length of one side's margin or padding: its first word.
StyleLength ReadSide(QStringView value)
{
    const QList<QStringView> words = Words(value);
    return words.isEmpty() ? StyleLength() : ReadLength(words[0]);
}

// The top and bottom lengths of a margin or padding shorthand: its first word, and its third
// when it has one (else the first again).
void ReadBox(QStringView value, StyleLength &top, StyleLength &bottom)
{
    const QList<QStringView> words = Words(value);
    if (words.isEmpty())
        return;
    top.Add(ReadLength(words[0]));
    bottom.Add(ReadLength(words[words.size() >= 3 ? 2 : 0]));
}

// A line-height: in pixels, or a multiple of the font's line as a bare number or a percentage;
// the view ignores any other unit.
void ReadLineHeight(QStringView value, ElementStyles &styles)
{
    const QList<QStringView> words = Words(value);
    const Number number = words.isEmpty() ? Number() : ReadNumber(words[0]);
    if (!number.Read)
        return;
    if (number.Unit == QLatin1String("px"))
        styles.LinePixels = std::max(styles.LinePixels, number.Value);
    else if (number.Unit.isEmpty())
        styles.LineScale = std::max(styles.LineScale, number.Value);
    else if (number.Unit == QLatin1String("%"))
        styles.LineScale = std::max(styles.LineScale, number.Value / 100);
}

// What a style's declarations (in the form StyleText gives) ask for that the layout pays for.
ElementStyles Declared(QStringView declarations)
{
    ElementStyles styles;
    qsizetype start = 0;
    while (start < declarations.size()) {
        qsizetype end = start;
        while (end < declarations.size() && declarations[end] != QLatin1Char(';') && declarations[end] != QLatin1Char('{')
               && declarations[end] != QLatin1Char('}'))
            ++end;
        const QStringView declaration = declarations.mid(start, end - start);
        start = end + 1;
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QStringView name = declaration.left(colon).trimmed();
        QStringView value = declaration.mid(colon + 1);
        const qsizetype important = value.indexOf(QLatin1Char('!'));
        if (important >= 0)
            value = value.left(important);
        value = value.trimmed();
        if (name == QLatin1String("letter-spacing")) {
            styles.SpacesLetters = styles.SpacesLetters || !NoSpacing(value);
        } else if (name == QLatin1String("word-spacing")) {
            styles.SpacesWords = styles.SpacesWords || !NoSpacing(value);
        } else if (name == QLatin1String("white-space")) {
            styles.KeepsSpaces = styles.KeepsSpaces || value.contains(QLatin1String("pre"))
                || value.contains(QLatin1String("break-spaces"));
            styles.NoWrap = styles.NoWrap || value.contains(QLatin1String("nowrap"));
        } else if (name == QLatin1String("float")) {
            styles.Floats = styles.Floats || value.contains(QLatin1String("left")) || value.contains(QLatin1String("right"));
        } else if (name == QLatin1String("font-size") || name == QLatin1String("font")) {
            styles.FontPixels = std::max(styles.FontPixels, FontPixels(value));
        } else if (name.startsWith(QLatin1String("background"))) {
            styles.Picture = styles.Picture || value.contains(QLatin1String("url"));
        } else if (name == QLatin1String("margin")) {
            ReadBox(value, styles.MarginTop, styles.MarginBottom);
        } else if (name == QLatin1String("padding")) {
            ReadBox(value, styles.PaddingTop, styles.PaddingBottom);
        } else if (name == QLatin1String("margin-top")) {
            styles.MarginTop.Add(ReadSide(value));
        } else if (name == QLatin1String("margin-bottom")) {
            styles.MarginBottom.Add(ReadSide(value));
        } else if (name == QLatin1String("padding-top")) {
            styles.PaddingTop.Add(ReadSide(value));
        } else if (name == QLatin1String("padding-bottom")) {
            styles.PaddingBottom.Add(ReadSide(value));
        } else if (name == QLatin1String("line-height")) {
            ReadLineHeight(value, styles);
        }
    }
    return styles;
}

// The last part of a selector (in the form StyleText gives): the element it selects. What the
// parts before say of the element's ancestors and neighbours is taken as true.
QStringView Subject(QStringView selector)
{
    selector = selector.trimmed();
    qsizetype begin = selector.size();
    int nesting = 0;
    while (begin > 0) {
        const QChar c = selector[begin - 1];
        if (c == QLatin1Char(']') || c == QLatin1Char(')'))
            ++nesting;
        else if (c == QLatin1Char('[') || c == QLatin1Char('('))
            --nesting;
        else if (nesting == 0 && (c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('+') || c == QLatin1Char('~')))
            break;
        --begin;
    }
    return selector.mid(begin);
}

// The rule a selector's last part makes. What it says of the element's attributes and state is
// taken as true, so the rule counts for every element it may apply to. A part the scan cannot
// read applies to any.
StyleRule Selected(QStringView part, const ElementStyles &styles)
{
    StyleRule rule{QString(), QStringList(), QStringList(), styles};
    qsizetype i = 0;
    const auto word = [&] {
        const qsizetype start = i;
        while (i < part.size() && (part[i].isLetterOrNumber() || part[i] == QLatin1Char('-') || part[i] == QLatin1Char('_')
                                   || part[i].unicode() >= 0x80))
            ++i;
        return part.mid(start, i - start).toString();
    };
    const auto skipTo = [&](QChar open, QChar close) {
        int depth = 1;
        while (i < part.size() && depth > 0) {
            depth += part[i] == open ? 1 : part[i] == close ? -1 : 0;
            ++i;
        }
    };
    if (i < part.size() && part[i] == QLatin1Char('*'))
        ++i;
    else
        rule.Name = word();
    while (i < part.size()) {
        const QChar c = part[i++];
        if (c == QLatin1Char('.')) {
            rule.Classes << word();
        } else if (c == QLatin1Char('#')) {
            rule.Ids << word();
        } else if (c == QLatin1Char('[')) {
            skipTo(QLatin1Char('['), QLatin1Char(']'));
        } else if (c == QLatin1Char(':')) {
            if (i < part.size() && part[i] == QLatin1Char(':'))
                ++i;
            word();
            if (i < part.size() && part[i] == QLatin1Char('(')) {
                ++i;
                skipTo(QLatin1Char('('), QLatin1Char(')'));
            }
        } else {
            return StyleRule{QString(), QStringList(), QStringList(), styles};
        }
    }
    return rule;
}

} // namespace

ElementStyles DeclaredStyles(QStringView style)
{
    return Declared(StyleText(style));
}

qsizetype ReadStyleSheet(QStringView css, StyleSheets &sheets, qsizetype limit)
{
    const QString text = StyleText(css);
    QHash<QStringView, size_t> kept; // the rule of each selected element, by the selector's last part
    qsizetype read = 0;
    qsizetype start = 0; // of the selectors before the next '{'
    for (qsizetype i = 0; i < text.size() && read < limit; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(';') || c == QLatin1Char('}')) {
            start = i + 1;
        } else if (c == QLatin1Char('{')) {
            qsizetype end = i + 1;
            while (end < text.size() && text[end] != QLatin1Char('{') && text[end] != QLatin1Char('}'))
                ++end;
            const ElementStyles styles = Declared(QStringView(text).mid(i + 1, end - i - 1));
            for (qsizetype from = start; styles.Costly() && from <= i && read < limit; ++read) {
                const qsizetype comma = QStringView(text).mid(from, i - from).indexOf(QLatin1Char(','));
                const qsizetype to = comma < 0 ? i : from + comma;
                const QStringView part = Subject(QStringView(text).mid(from, to - from));
                from = to + 1;
                const auto found = kept.constFind(part);
                if (found != kept.constEnd()) {
                    sheets.Rules[*found].Styles.Add(styles);
                } else {
                    kept.insert(part, sheets.Rules.size());
                    sheets.Rules.push_back(Selected(part, styles));
                }
            }
            start = i + 1;
        }
    }
    sheets.SelectorsRead += read;
    return read;
}

ElementStyles SheetStyles(const StyleSheets &sheets, const QString &name, const QStringList &classes, const QString &id)
{
    ElementStyles styles;
    for (const StyleRule &rule : sheets.Rules) {
        const bool selects = (rule.Name.isEmpty() || rule.Name == name)
            && std::all_of(rule.Classes.begin(), rule.Classes.end(), [&](const QString &c) { return classes.contains(c); })
            && std::all_of(rule.Ids.begin(), rule.Ids.end(), [&](const QString &i) { return i == id; });
        if (selects)
            styles.Add(rule.Styles);
    }
    return styles;
}
