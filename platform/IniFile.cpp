/*
 * Reads or writes one entry of an INI file by going through it line by line. Both public functions
 * cut the content with SplitLines and classify lines with ParseLine, so the entry the reader finds
 * is the one the writer replaces. The reader stops at the first match or falls back to the
 * default. The writer checks its input, edits the list of lines in memory and hands the joined
 * bytes to WriteFileAtomically. No content is kept between calls: each one opens the file afresh.
 */
#include "platform/IniFile.h"

#include "platform/AtomicFile.h"
#include "platform/StoreStatus.h"

#include <QFile>
#include <QList>

namespace {

enum class LineKind { Other, Section, Entry };

struct IniLine
{
    LineKind kind = LineKind::Other;
    QString name;   // section or entry name, trimmed
    QString value;  // entry value, trimmed, quotes kept
};

// A line that starts with '[' but has no ']' falls through and counts as an entry. A line without
// '=' is an entry with an empty value, so reading it gives an empty text, not the default. The
// last ']' closes a header: "[a]b] x" names the section "a]b".
IniLine ParseLine(const QByteArray &raw)
{
    IniLine line;
    const QString text = QString::fromUtf8(raw).trimmed();
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')))
        return line;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = LineKind::Section;
            line.name = text.mid(1, close - 1).trimmed();
            return line;
        }
    }
    line.kind = LineKind::Entry;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    line.name = (equals < 0 ? text : text.left(equals)).trimmed();
    if (equals >= 0)
        line.value = text.mid(equals + 1).trimmed();
    return line;
}

bool SameName(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool QuotedPair(const QString &value)
{
    return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

QString Unquoted(const QString &value)
{
    return QuotedPair(value) ? value.mid(1, value.size() - 2) : value;
}

// Counts UTF-16 units, then drops a high surrogate left without its partner: "ab" plus an emoji is
// four units, and a limit of 3 gives "ab". A negative limit counts as 0.
QString CutTo(QString text, int maxLength)
{
    if (maxLength < 0)
        maxLength = 0;
    if (text.size() > maxLength) {
        text.truncate(maxLength);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// The lines of a file without their line ends; a final line end does not start a new line.
QList<QByteArray> SplitLines(const QByteArray &content)
{
    QList<QByteArray> lines = content.split('\n');
    if (!content.isEmpty() && content.endsWith('\n'))
        lines.removeLast();
    // Splitting empty content gives one empty line; without this, a new file would begin with a
    // blank line.
    if (content.isEmpty())
        lines.clear();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

int StatusOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError: return StoreStatus::Done;
    case QFileDevice::OpenError:
    case QFileDevice::RenameError:
    case QFileDevice::PermissionsError: return StoreStatus::AccessDenied;
    case QFileDevice::ResourceError: return StoreStatus::DiskFull;
    default: return StoreStatus::WriteFault;
    }
}

} // namespace

namespace IniFile {

QString readString(const QString &path, const QString &section, const QString &key,
                   const QString &defaultText, int maxLength)
{
    QString fallback = defaultText;
    while (fallback.endsWith(QLatin1Char(' ')))
        fallback.chop(1);
    fallback = CutTo(fallback, maxLength);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    bool inSection = false;
    for (const QByteArray &raw : SplitLines(file.readAll())) {
        const IniLine line = ParseLine(raw);
        if (line.kind == LineKind::Section) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = SameName(line.name, section);
        } else if (line.kind == LineKind::Entry && inSection && SameName(line.name, key)) {
            return CutTo(Unquoted(line.value), maxLength);
        }
    }
    return fallback;
}

int writeString(const QString &path, const QString &section, const QString &key,
                const QString &value)
{
    const QString name = key.trimmed();
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)
        || section.contains(QLatin1Char(']')) || name.isEmpty()
        || name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char('['))
        || name.startsWith(QLatin1Char(';')))
        return StoreStatus::InvalidParameter;

    QByteArray content;
    QFile existing(path);
    if (existing.exists()) {
        // Going on without the old content would replace the whole file with just the new entry.
        if (!existing.open(QIODevice::ReadOnly))
            return StoreStatus::AccessDenied;
        content = existing.readAll();
        existing.close();
    }
    // Content with no line break yet, such as that of a new file, gets CR LF.
    const QByteArray eol = content.contains("\r\n") || !content.contains('\n') ? "\r\n" : "\n";

    // Reading strips one pair of quotes, so a value that already has a pair needs another: 'x' is
    // stored as "'x'" and reads back as 'x'.
    const bool quote = value != value.trimmed() || QuotedPair(value);
    const QString stored = quote ? QLatin1Char('"') + value + QLatin1Char('"') : value;

    QList<QByteArray> lines = SplitLines(content);
    qsizetype sectionLine = -1;  // header of the first section of that name
    qsizetype lastContent = -1;  // last non-blank line inside it
    qsizetype entryLine = -1;
    QString entryName = name;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const IniLine line = ParseLine(lines[i]);
        if (line.kind == LineKind::Section) {
            if (sectionLine >= 0)
                break;
            if (SameName(line.name, section))
                sectionLine = lastContent = i;
        } else if (sectionLine >= 0) {
            // Comment lines count as content too, so a new entry lands below them.
            if (!lines[i].trimmed().isEmpty())
                lastContent = i;
            if (line.kind == LineKind::Entry && SameName(line.name, name)) {
                entryLine = i;
                entryName = line.name; // keep the spelling the file has
                break;
            }
        }
    }

    const QByteArray entry = (entryName + QLatin1Char('=') + stored).toUtf8();
    if (entryLine >= 0) {
        lines[entryLine] = entry;
    } else if (sectionLine >= 0) {
        // Blank lines before the next header stay there: with [A], x=1, a blank line and [B],
        // lastContent is 1 and the entry goes in at index 2.
        lines.insert(lastContent + 1, entry);
    } else {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append((QLatin1Char('[') + section.trimmed() + QLatin1Char(']')).toUtf8());
        lines.append(entry);
    }

    QByteArray written;
    for (const QByteArray &line : lines)
        written += line + eol;
    // The caller's file, not one of the program's own: it keeps its mode.
    return StatusOf(WriteFileAtomically(path, written, FileAccess::KeepExisting));
}

} // namespace IniFile
