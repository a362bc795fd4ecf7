#pragma once
// The content of one hive file of the settings store (HKCU.ini, ...): named texts under
// '/'-separated keys ("Software/Quarrow/Skyvane/Settings/Location"), read from and written as
// an INI file in the layout QSettings has always given these files, so files written by
// earlier versions read the same and files written now read the same in QSettings:
//
//   [Software]
//   Quarrow\Skyvane\Settings\Location=2
//
// A section name and an entry name together make the key ('\' in them stands for '/', other
// characters outside letters, digits, '_', '-' and '.' are written %XX or %UXXXX); [General]
// holds the keys without a group. Values are escaped C-style (\n, \", \\, \xHH ...), quoted
// when they hold ';', ',' or '=' or begin or end with a blank, and a text beginning with '@'
// is written with a second '@'.
//
// Reading is forgiving where a hand edit goes wrong: a quote that is not closed ends with its
// line, so one stray '"' never hides the keys after it; lines without '=' and ';' comments are
// skipped; a key given twice keeps its last value. Values read as QSettings reads them
// (unquoted commas make a list, which reads as its items joined by ", ").

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class HiveValues
{
public:
    // How a stored value reads as a text.
    enum class Stored { Text, Missing, NotText };

    static HiveValues parse(const QByteArray &content);
    QByteArray serialize() const;

    // The text of `key`: Missing when there is none (or it is stored as "no value"), NotText
    // when it holds another kind of value (a rectangle, a serialised variant).
    Stored value(const QString &key, QString &text) const;
    // Sets the text of `key`, keeping its place in the file, or adds it to the section of its
    // first key part.
    void setValue(const QString &key, const QString &text);
    // True when some key lies below `group` ("a/b" holds "a/b/c" and "a/b/c/d").
    bool hasGroup(const QString &group) const;
    // Every key, '/'-separated, in no particular order.
    QStringList keys() const { return m_where.keys(); }

    bool isEmpty() const { return m_where.isEmpty(); }

private:
    struct Entry
    {
        QString name;   // the key less its section's group
        QByteArray raw; // the value as written in the file, unescaped when read
    };
    struct Section
    {
        QString group;  // "" for [General]
        QList<Entry> entries;
    };
    struct Where
    {
        int section;
        int entry;
    };

    void store(const QString &group, const QString &name, const QByteArray &raw);
    int sectionFor(const QString &group);

    QList<Section> m_sections;
    QHash<QString, int> m_sectionOfGroup;
    QHash<QString, Where> m_where;
};
