/*
 * Turns the bytes of an INI file into keys with raw values, and back. parse cuts the bytes into
 * lines, ReadLine splits each one, and the decoded section and entry names form the key under
 * which store files the still escaped value. value undoes the escapes only when asked, so
 * serialize writes an untouched value back as it was read, while setValue puts a newly escaped one
 * in its place. Two hashes hold indexes into the section lists, which stay valid because nothing
 * is removed or reordered. Comments and blank lines are not stored, so writing drops them.
 */
#include "platform/HiveFile.h"

#include <QStringList>

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// Gives -1 for anything that is no hex digit; UnescapedItems also uses it for octal, turning away
// digits of 8 and more itself.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Line ends need no test here, since parse has already split the content at them.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray Trimmed(QByteArray bytes)
{
    while (!bytes.isEmpty() && IsBlank(bytes.front()))
        bytes.remove(0, 1);
    while (!bytes.isEmpty() && IsBlank(bytes.back()))
        bytes.chop(1);
    return bytes;
}

// "a//b/" and "/a/b" are the key "a/b".
QString NormalisedKey(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// A key part as a section or entry name: '/' becomes '\', anything but letters, digits, '_',
// '-' and '.' is written %XX or %UXXXX.
QByteArray EscapedKey(const QString &key)
{
    QByteArray out;
    // Works on UTF-16 units, not UTF-8 bytes: U+00E9 becomes %E9, and a character beyond U+FFFF
    // becomes two %U escapes, one per surrogate.
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                   || c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += HexDigits[c / 16];
            out += HexDigits[c % 16];
        } else {
            out += "%U";
            // Takes the four hex digits from the highest down: 0x20AC gives 2, 0, A, C, so
            // "%U20AC".
            for (int shift = 12; shift >= 0; shift -= 4)
                out += HexDigits[(c >> shift) & 0xF];
        }
    }
    return out;
}

QString UnescapedKey(const QByteArray &bytes)
{
    // Decoding comes first, so letters typed unescaped as UTF-8 in a hand edit survive and the
    // loop below counts characters, not bytes.
    const QString decoded = QString::fromUtf8(bytes);
    QString out;
    for (qsizetype i = 0; i < decoded.size();) {
        const QChar c = decoded.at(i);
        if (c == QLatin1Char('\\')) {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        // A '%' in last place has no digits after it and stands for itself.
        if (c != QLatin1Char('%') || i == decoded.size() - 1) {
            out += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded.at(first) == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        // The length is tested before slicing, as sliced() must stay within the text; a cut-off
        // escape leaves ok false.
        const ushort code = first + digits <= decoded.size()
            ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        // A malformed escape keeps its '%' and moves on by one character, so "%zz" reads as "%zz"
        // with nothing lost.
        if (!ok) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        out += QChar(code);
        // In "a%20b" the '%' is at 1, first is 2 and digits is 2, so reading goes on at 4, the
        // 'b'.
        i = first + digits;
    }
    return out;
}

// A text as a value: C escapes, UTF-8 for the rest, in quotes when it holds ';', ',' or '='
// or begins or ends with a blank. A NUL makes it "@String(...)", a leading '@' is doubled.
QByteArray EscapedValue(QString text)
{
    // The wrapper is tested first and excludes the doubling: a wrapped text already begins with a
    // single '@', which value() recognises and strips.
    if (text.contains(QChar::Null))
        text = QStringLiteral("@String(") + text + QLatin1Char(')');
    else if (text.startsWith(QLatin1Char('@')))
        text.prepend(QLatin1Char('@'));

    QByteArray out;
    bool quote = false;
    bool escapeHexDigit = false; // after \xHH or \0 a hex digit would join the escape
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u';' || c == u',' || c == u'=')
            quote = true;
        // The flag stays set across this continue, so a whole run of hex digits is escaped: U+0001
        // followed by "ab" becomes \x1\x61\x62. Written plainly, the reader would take \x1ab as
        // one number.
        if (escapeHexDigit && c < 0x80 && HexValue(char(c)) >= 0) {
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case 0: out += "\\0"; escapeHexDigit = true; break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F || c == 0x7F) {
                out += "\\x" + QByteArray::number(c, 16);
                escapeHexDigit = true;
            } else if (c < 0x80) {
                // Both halves of a surrogate pair must be converted together, since neither has a
                // UTF-8 form alone.
                out += char(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                out += text.mid(i, 2).toUtf8();
                ++i;
            } else {
                out += QString(QChar(c)).toUtf8();
            }
        }
    }
    // Looking for spaces is enough here, because a tab has already become \t. Without the quotes
    // the reader would drop outer blanks, split at ',' and end the line at ';'.
    if (quote || (!out.isEmpty() && (out.front() == ' ' || out.back() == ' ')))
        out = '"' + out + '"';
    return out;
}

// The items of a written value: quotes group, unquoted commas separate items, blanks around
// unquoted items are dropped, C escapes are read.
QStringList UnescapedItems(const QByteArray &raw)
{
    QStringList items;
    QString current;
    bool inQuotes = false;
    bool quoted = false;        // the current item had quotes: its blanks count
    qsizetype keepFrom = 0;     // trailing blanks after this length may go
    // Blanks that came from an escape are kept through keepFrom: the raw value a\x20 followed by
    // two spaces gives "a " with keepFrom 2, and just the two plain spaces go.
    const auto chopBlanks = [&] {
        if (quoted)
            return;
        while (current.size() > keepFrom && (current.back() == QLatin1Char(' ') || current.back() == QLatin1Char('\t')))
            current.chop(1);
    };
    const auto skipBlanks = [&](qsizetype &i) {
        while (i < raw.size() && IsBlank(raw.at(i)))
            ++i;
    };

    qsizetype i = 0;
    skipBlanks(i);
    while (i < raw.size()) {
        const char c = raw.at(i);
        if (c == '\\') {
            ++i;
            // A lone backslash at the very end is dropped.
            if (i >= raw.size())
                break;
            const char e = raw.at(i++);
            static const char Codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                            {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                            {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool named = false;
            for (const auto &code : Codes) {
                if (e == code[0]) {
                    current += QLatin1Char(code[1]);
                    named = true;
                    break;
                }
            }
            // Numeric escapes take as many digits as follow, with no fixed length, which is why
            // EscapedValue escapes a hex digit after one. \x41 runs 0, 4, 4 * 16 + 1 = 65, an 'A'.
            if (!named && (e == 'x' || (e >= '0' && e <= '7'))) {
                const int base = e == 'x' ? 16 : 8;
                char32_t value = e == 'x' ? 0 : char32_t(e - '0');
                int digits = e == 'x' ? 0 : 1;
                while (i < raw.size()) {
                    const int digit = HexValue(raw.at(i));
                    // Stopping once the value has passed the last Unicode code point also keeps
                    // the multiplication below from overflowing 32 bits; the digits left over are
                    // then read as plain text.
                    if (digit < 0 || digit >= base || value > 0x10FFFF)
                        break;
                    value = value * base + digit;
                    ++digits;
                    ++i;
                }
                // An escape without digits or beyond Unicode adds nothing, and neither does an
                // unknown one such as \q, whose letter is already consumed.
                if (digits > 0 && value <= 0x10FFFF)
                    current += QString::fromUcs4(&value, 1);
            }
            keepFrom = current.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            // Blanks between a closing quote and the next comma belong to no item.
            if (!inQuotes)
                skipBlanks(i);
        } else if (c == ',' && !inQuotes) {
            chopBlanks();
            items << current;
            current.clear();
            quoted = false;
            keepFrom = 0;
            ++i;
            skipBlanks(i);
        } else {
            // Starting one past i ensures progress. The run is decoded as a whole so that
            // multi-byte UTF-8 characters stay together; the ASCII stop characters cannot occur
            // inside one.
            qsizetype end = i + 1;
            while (end < raw.size() && raw.at(end) != '\\' && raw.at(end) != '"'
                   && (raw.at(end) != ',' || inQuotes))
                ++end;
            current += QString::fromUtf8(raw.mid(i, end - i));
            i = end;
        }
    }
    chopBlanks();
    // The last item has no comma after it and is added here, so the list is never empty, even for
    // an empty value; value() relies on that when it takes front().
    items << current;
    return items;
}

// One line of the file split into its parts; quotes hold only within their line.
struct Line
{
    // Nothing covers blank lines, comments and lines without a '=', which parse passes over.
    enum Kind { Nothing, Section, Entry } kind = Nothing;
    QByteArray name;
    QByteArray value;
};

// Only finds the borders and decodes nothing: a="x;y" ; note gives the name a and the value "x;y"
// with its quotes and trailing blank, left for UnescapedItems.
Line ReadLine(const QByteArray &text)
{
    Line line;
    qsizetype start = 0;
    while (start < text.size() && IsBlank(text.at(start)))
        ++start;
    if (start >= text.size() || text.at(start) == ';')
        return line;

    // The line's content ends at a ';' outside quotes; '=' outside quotes splits it.
    qsizetype end = text.size();
    qsizetype equals = -1;
    bool inQuotes = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char c = text.at(i);
        // Skipping the character after a backslash keeps \" from opening or closing a quote.
        if (c == '\\') {
            ++i;
        } else if (c == '"') {
            // Later '=' signs belong to the value, so a=b=c splits into a and b=c.
            inQuotes = !inQuotes;
        } else if (!inQuotes && c == '=' && equals < 0) {
            equals = i;
        } else if (!inQuotes && c == ';') {
            end = i;
            break;
        }
    }

    // Tested before '=', so [a=b] is a section. A missing ']', or one that stands after the
    // comment sign, lets the name run to the end of the content.
    if (text.at(start) == '[') {
        qsizetype close = text.indexOf(']', start);
        if (close < 0 || close >= end)
            close = end;
        line.kind = Line::Section;
        line.name = Trimmed(text.mid(start + 1, close - start - 1));
        return line;
    }
    if (equals < 0 || equals >= end)
        return line;
    line.kind = Line::Entry;
    line.name = Trimmed(text.mid(start, equals - start));
    line.value = text.mid(equals + 1, end - equals - 1);
    return line;
}

// The reverse of SectionHeader. The %general test must come before UnescapedKey, which would keep
// the '%', as "Ge" is no hex number.
QString GroupOfSection(const QByteArray &name)
{
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(name.mid(1));
    return NormalisedKey(UnescapedKey(name));
}

QByteArray SectionHeader(const QString &group)
{
    if (group.isEmpty())
        return "[General]";
    // A group really called "general", in whatever case, gets the '%' so that it is not read back
    // as the section of keys without a group.
    if (group.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0)
        return "[%" + group.toUtf8() + "]";
    return '[' + EscapedKey(group) + ']';
}

QString Joined(const QString &group, const QString &name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

} // namespace

HiveValues HiveValues::parse(const QByteArray &content)
{
    HiveValues hive;
    QByteArrayView data(content);
    // Left in place, a byte order mark would hide the '[' of the first line.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QString group;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = start;
        // Either character ends a line, so a CR LF pair yields an extra empty line, which ReadLine
        // reports as Nothing.
        while (end < data.size() && data.at(end) != '\n' && data.at(end) != '\r')
            ++end;
        const Line line = ReadLine(data.sliced(start, end - start).toByteArray());
        start = end + 1;
        if (line.kind == Line::Section) {
            // Only the current group changes here; a section comes into being with its first entry
            // in store, so a header without entries leaves no trace.
            group = GroupOfSection(line.name);
        } else if (line.kind == Line::Entry) {
            const QString name = NormalisedKey(UnescapedKey(line.name));
            if (!name.isEmpty() || !group.isEmpty())
                hive.store(group, name, line.value);
        }
    }
    return hive;
}

QByteArray HiveValues::serialize() const
{
    QByteArray out;
    bool first = true;
    for (const Section &section : m_sections) {
        if (section.entries.isEmpty())
            continue;
        if (!first)
            out += '\n';
        first = false;
        out += SectionHeader(section.group) + '\n';
        for (const Entry &entry : section.entries)
            out += EscapedKey(entry.name) + '=' + entry.raw + '\n';
    }
    return out;
}

HiveValues::Stored HiveValues::value(const QString &key, QString &text) const
{
    // The same normalising as for stored keys, so "/a//b" finds "a/b". When the result is Missing
    // or NotText, the caller's text is left unchanged.
    const auto where = m_where.constFind(NormalisedKey(key));
    if (where == m_where.constEnd())
        return Stored::Missing;
    const QByteArray &raw = m_sections[where->section].entries[where->entry].raw;
    const QStringList items = UnescapedItems(raw);
    // A list is joined as it stands; the '@' forms below are looked for only in a single item.
    if (items.size() > 1) {
        text = items.join(QLatin1String(", "));
        return Stored::Text;
    }
    const QString &single = items.front();
    if (single == QLatin1String("@Invalid()"))
        return Stored::Missing;
    // Must precede the wrapper tests: "@@String(a)" is the escaped form of the plain text
    // "@String(a)".
    if (single.startsWith(QLatin1String("@@"))) {
        text = single.mid(1);
        return Stored::Text;
    }
    for (const char *wrapper : {"@String(", "@ByteArray("}) {
        if (single.startsWith(QLatin1String(wrapper)) && single.endsWith(QLatin1Char(')'))) {
            const qsizetype from = qstrlen(wrapper);
            // For "@String(ab)" the size is 11 and from is 8, so 11 - 8 - 1 = 2 characters remain:
            // "ab".
            text = single.mid(from, single.size() - from - 1);
            return Stored::Text;
        }
    }
    // At least one character must stand between '@' and '(', so "@Rect(1 2 3 4)" is NotText while
    // "@(x)" and "@home" are plain texts.
    if (single.startsWith(QLatin1Char('@')) && single.endsWith(QLatin1Char(')'))
        && single.indexOf(QLatin1Char('(')) > 1)
        return Stored::NotText;
    text = single;
    return Stored::Text;
}

void HiveValues::setValue(const QString &key, const QString &text)
{
    const QString normal = NormalisedKey(key);
    const auto where = m_where.constFind(normal);
    if (where != m_where.constEnd()) {
        // The entry stays in the section it was read from, even one that a new key would not be
        // given, such as [a\b] for a/b/c.
        m_sections[where->section].entries[where->entry].raw = EscapedValue(text);
        return;
    }
    // A new key goes where QSettings always put it: its first part names the section.
    const qsizetype slash = normal.indexOf(QLatin1Char('/'));
    // A new a/b/c goes into section a under the name b/c; a key without a slash gets the empty
    // group, written as [General].
    const QString group = slash < 0 ? QString() : normal.left(slash);
    const QString name = slash < 0 ? normal : normal.mid(slash + 1);
    store(group, name, EscapedValue(text));
}

bool HiveValues::hasGroup(const QString &group) const
{
    // The closing slash keeps "a/bc", and the key "a/b" itself, from counting as lying below
    // "a/b".
    const QString prefix = NormalisedKey(group) + QLatin1Char('/');
    for (auto it = m_where.constBegin(); it != m_where.constEnd(); ++it) {
        if (it.key().startsWith(prefix))
            return true;
    }
    return false;
}

void HiveValues::store(const QString &group, const QString &name, const QByteArray &raw)
{
    // Looked up by the whole key, so b\c under [a] and c under [a\b] share one entry: the later
    // value lands in the earlier place.
    const QString key = Joined(group, name);
    const auto where = m_where.constFind(key);
    if (where != m_where.constEnd()) {
        m_sections[where->section].entries[where->entry].raw = raw; // the last one counts
        return;
    }
    const int section = sectionFor(group);
    m_sections[section].entries.append({name, raw});
    m_where.insert(key, {section, int(m_sections[section].entries.size() - 1)});
}

// Hands out an index, not a reference, because appending a section may move the others in memory.
// A group whose header appears twice gets one section.
int HiveValues::sectionFor(const QString &group)
{
    const auto found = m_sectionOfGroup.constFind(group);
    if (found != m_sectionOfGroup.constEnd())
        return *found;
    m_sections.append({group, {}});
    const int index = int(m_sections.size() - 1);
    m_sectionOfGroup.insert(group, index);
    return index;
}
