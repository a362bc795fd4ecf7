/*
 * Checks how IniFile looks up, writes and refuses single entries, using real files in a temporary
 * folder. Each case puts exact bytes into a new file, calls readString or writeString, and
 * compares the value returned or the bytes left on disk. The write tests compare raw bytes because
 * line endings, blank lines and the spelling of existing names have to survive. Cases share the
 * folder but never a file, so their order does not matter.
 */
#include "platform/IniFile.h"
#include "platform/StoreStatus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The counter goes up on every call, giving f1.ini, f2.ini and so on, so no case sees what
    // another one wrote. If the file cannot be created, qFatal ends the whole run, since every
    // later result would be meaningless.
    QString makeFile(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.ini").arg(++m_count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(content);
        return path;
    }
    // Returns the raw bytes, line endings included. A file that cannot be opened reads as empty.
    static QByteArray content(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int m_count = 0;

private slots:
    void readsLikeWindows_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray sample =
            "; comment=not an entry\r\n"
            "top=before any section\r\n"
            "[Main]\r\n"
            "  Name = Skyvane  \r\n"
            "Quoted=\"  padded  \"\r\n"
            "Single='x'\r\n"
            "HalfQuote=\"open\r\n"
            "Equals=a=b=c\r\n"
            "Bare\r\n"
            "Empty=\r\n"
            "Dup=first\r\n"
            "Dup=second\r\n"
            "[Other]\r\n"
            "Name=other\r\n"
            "[main]\r\n"
            "Late=second section of the same name\r\n";
        QTest::newRow("trimmed") << sample << "Main" << "Name" << "Skyvane";
        QTest::newRow("names ignore case") << sample << "MAIN" << "name" << "Skyvane";
        // Here the blanks are in the names asked for, not in the file, so the lookup has to trim
        // its own arguments too.
        QTest::newRow("names ignore blanks") << sample << " Main " << " Name" << "Skyvane";
        QTest::newRow("quotes removed") << sample << "Main" << "Quoted" << "  padded  ";
        QTest::newRow("single quotes removed") << sample << "Main" << "Single" << "x";
        QTest::newRow("unmatched quote kept") << sample << "Main" << "HalfQuote" << "\"open";
        // Only the first equals sign separates key and value; the later ones belong to the value.
        QTest::newRow("equals in value") << sample << "Main" << "Equals" << "a=b=c";
        // The default passed in is "default", so an empty result means the entry was found and has
        // no value. The next row expects the same of "Empty=".
        QTest::newRow("entry without equals") << sample << "Main" << "Bare" << "";
        QTest::newRow("empty value") << sample << "Main" << "Empty" << "";
        QTest::newRow("first entry wins") << sample << "Main" << "Dup" << "first";
        QTest::newRow("own section only") << sample << "Other" << "Name" << "other";
        // "[main]" near the end matches the name Main, but the lookup stays in the first section
        // that matches, so the entry is not found.
        QTest::newRow("first section only") << sample << "Main" << "Late" << "default";
        QTest::newRow("comment is no entry") << sample << "Main" << "; comment" << "default";
        QTest::newRow("missing section") << sample << "None" << "Name" << "default";
        QTest::newRow("missing key") << sample << "Main" << "None" << "default";
        QTest::newRow("LF file") << QByteArray("[A]\nk=v\n") << "A" << "k" << "v";
    }
    void readsLikeWindows()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(IniFile::readString(makeFile(file), section, key, "default", 254), expected);
    }

    void readCutsAndTrimsDefault()
    {
        // One value is longer than the limit of 254 and one just fits: 300 characters come back as
        // 254, while 254 come back whole.
        const QString path = makeFile("[A]\nlong=" + QByteArray(300, 'x') + "\nexact=" + QByteArray(254, 'y') + "\n");
        QCOMPARE(IniFile::readString(path, "A", "long", "", 254), QString(254, 'x'));
        QCOMPARE(IniFile::readString(path, "A", "exact", "", 254), QString(254, 'y'));
        // The default goes through the same steps as a stored value: trailing blanks are dropped
        // here, and the one of 300 characters below is cut to 254.
        QCOMPARE(IniFile::readString(path, "A", "none", "dflt   ", 254), "dflt");
        QCOMPARE(IniFile::readString(path, "A", "none", QString(300, 'd'), 254), QString(254, 'd'));
        QCOMPARE(IniFile::readString(m_dir.filePath("missing.ini"), "A", "long", "d", 254), "d");
    }

    void writeRoundTrips_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "value";
        QTest::newRow("equals") << "a=b;c#d";
        // Reading trims blanks and removes a matching pair of quotes, so these values need
        // protection when written. Stored as they are, " 90 " would come back as "90" and the
        // quoted rows without their quotes.
        QTest::newRow("surrounding blanks") << " 90 ";
        QTest::newRow("tab") << "\tx";
        QTest::newRow("double quoted") << "\"quoted\"";
        QTest::newRow("single quoted") << "'q'";
        QTest::newRow("inner quotes") << "say \"hi\"";
        QTest::newRow("empty") << "";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Zürich ☀");
    }
    void writeRoundTrips()
    {
        QFETCH(QString, value);
        const QString path = makeFile("");
        QCOMPARE(IniFile::writeString(path, "Sec", "Key", value), StoreStatus::Done);
        QCOMPARE(IniFile::readString(path, "Sec", "Key", "default", 254), value);
        // Rewriting the same entry replaces it.
        QCOMPARE(IniFile::writeString(path, "Sec", "Key", value), StoreStatus::Done);
        QCOMPARE(content(path).count("Key="), 1);
    }

    void writeKeepsOtherLines()
    {
        const QString path = makeFile("; settings\r\n[One]\r\nA=1\r\nkey=old\r\nB=2\r\n\r\n[Two]\r\nC=3\r\n");
        // The names match without regard to case, and the line keeps its own spelling: asked for
        // "Key", the file still says "key=new".
        QCOMPARE(IniFile::writeString(path, "ONE", "Key", "new"), 0);
        QCOMPARE(content(path), "; settings\r\n[One]\r\nA=1\r\nkey=new\r\nB=2\r\n\r\n[Two]\r\nC=3\r\n");
        // A new entry goes after the last entry of its section, before the blank line that
        // separates it from the next one.
        QCOMPARE(IniFile::writeString(path, "One", "D", "4"), 0);
        QCOMPARE(content(path), "; settings\r\n[One]\r\nA=1\r\nkey=new\r\nB=2\r\nD=4\r\n\r\n[Two]\r\nC=3\r\n");
        // A section that does not exist yet is added at the end, after a blank line.
        QCOMPARE(IniFile::writeString(path, "Three", "E", "5"), 0);
        QCOMPARE(content(path), "; settings\r\n[One]\r\nA=1\r\nkey=new\r\nB=2\r\nD=4\r\n\r\n[Two]\r\nC=3\r\n\r\n[Three]\r\nE=5\r\n");

        // Added lines take over the line ending the file already uses, here LF instead of CRLF.
        const QString lf = makeFile("[A]\nx=1\n");
        QCOMPARE(IniFile::writeString(lf, "A", "y", "2"), 0);
        QCOMPARE(content(lf), "[A]\nx=1\ny=2\n");
    }

    void refusesWhatTheFormatCannotHold_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Written as it is, the value would end at the line feed and the rest would become a
        // section and an entry of their own.
        QTest::newRow("line feed in value") << "S" << "K" << "a\n[Evil]\nx=1";
        QTest::newRow("CR in value") << "S" << "K" << "a\rb";
        QTest::newRow("line break in key") << "S" << "K\nX" << "v";
        QTest::newRow("line break in section") << "S\n" << "K" << "v";
        QTest::newRow("bracket in section") << "S]x" << "K" << "v";
        // The line would be "K=1=v", which reads back as key K with the value "1=v".
        QTest::newRow("equals in key") << "S" << "K=1" << "v";
        // The key is a single blank. Names are trimmed, so nothing would be left of it.
        QTest::newRow("empty key") << "S" << " " << "v";
        QTest::newRow("key reads as section") << "S" << "[K]" << "v";
        QTest::newRow("key reads as comment") << "S" << ";K" << "v";
    }
    void refusesWhatTheFormatCannotHold()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before = "[S]\nK=old\n";
        const QString path = makeFile(before);
        QCOMPARE(IniFile::writeString(path, section, key, value), StoreStatus::InvalidParameter);
        // A refusal has to come before the file is touched, so its old content must still be there
        // byte for byte.
        QCOMPARE(content(path), before);
    }

    // The missing folders are not created on the way; the write reports a failure and leaves no
    // file behind.
    void failedWriteIsReported()
    {
        const QString path = m_dir.filePath("no/such/folder/x.ini");
        QVERIFY(IniFile::writeString(path, "S", "K", "v") != StoreStatus::Done);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
