/*
 * Splits the path at its last slash, then either removes the one named file or lists the folder
 * and removes the entries that match the pattern.
 */
#include "core/KillFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool HasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// Only * and ? are special; every other character, [ and ] included, stands for itself.
QRegularExpression WildcardPattern(const QString &pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            expression += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole name: *.htm does not match a.html.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

void KillFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    if (!HasWildcard(name)) {
        if (!QFileInfo(path).isDir())
            QFile::remove(path);
        return;
    }

    // The slash is kept so that a pattern in the root folder yields "/" and not an empty text;
    // without a slash the current folder is searched.
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    const QRegularExpression matcher = WildcardPattern(name);
    const bool dotNamed = name.startsWith(QLatin1Char('.'));
    const QDir dir(folder);
    // The list is complete before the first removal, so deleting does not disturb the loop.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        if (entry.startsWith(QLatin1Char('.')) && !dotNamed)
            continue;
        if (matcher.match(entry).hasMatch())
            QFile::remove(dir.filePath(entry));
    }
}
