/*
 * Checks registry-style reads and writes that are kept in files. The root argument picks the
 * place: a short root name leads to an ini file of its own under the configuration folder, while
 * the path of an existing file makes that file the store. Most tests write with one type letter,
 * S, B or D, then read back and compare the status, the type and the value. A read that finds
 * nothing usable must put the caller's default into the result. The two modes differ in places,
 * such as the status for an absent value, so the ini file cases stand apart at the end.
 */
#include "core/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {
// The escapes yield single backslashes, which separate the levels of the key path.
const QString Key = QStringLiteral("Software\\Quarrow\\Skyvane\\Settings");
}

// Tests share only m_home, and init replaces it before each test function and each data row, so no
// stored value carries over. Replacing the pointer destroys the old QTemporaryDir, which removes
// its folder.
class TestRegistry : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    // Writes the bytes unchanged, so tests control the line ends. The file closes when the
    // function returns, before the code under test opens it. Failure uses qFatal because QVERIFY
    // contains a plain return, which does not compile in a function that returns a QString.
    QString iniFile(const QByteArray &content)
    {
        const QString path = m_home->filePath("profile.ini");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write fixture");
        file.write(content);
        return path;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // Points the configuration folder at the temporary one, so the user's own settings are not
        // touched. It must be set before the first registry call of a test.
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
    }

    void rootNames_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<RootKey>("key");
        QTest::addColumn<QString>("file");
        QTest::newRow("HKCU") << "HKCU" << RootKey::CurrentUser << "HKCU.ini";
        QTest::newRow("hkcu") << "hkcu" << RootKey::CurrentUser << "HKCU.ini";
        QTest::newRow("HKLM") << "HKLM" << RootKey::LocalMachine << "HKLM.ini";
        QTest::newRow("Hku") << "Hku" << RootKey::Users << "HKU.ini";
        QTest::newRow("hkcr") << "hkcr" << RootKey::ClassesRoot << "HKCR.ini";
        QTest::newRow("HKCC") << "HKCC" << RootKey::CurrentConfig << "HKCC.ini";
        // Root names match in any mix of case, but the file name is expected in capitals, which
        // matters on a case-sensitive file system.
        QTest::newRow("hkDD") << "hkDD" << RootKey::DynData << "HKDD.ini";
    }
    void rootNames()
    {
        QFETCH(QString, root);
        QFETCH(RootKey, key);
        QFETCH(QString, file);
        QCOMPARE(GetRootKey(root), key);
        QCOMPARE(WriteRegistryValue(root, Key, "Top", "S", "1200"), RegistryStatus::Done);
        QVERIFY(QFile::exists(m_home->path() + "/skyvane/" + file));
        QVariant result;
        // Reading with the root in capitals shows that every spelling reaches the same file:
        // "hkcu" writes it and "HKCU" finds it.
        QCOMPARE(ReadRegistryValue(root.toUpper(), Key, "Top", "S", "", result), RegistryStatus::Done);
        QCOMPARE(result.toString(), "1200");
        // Each root is a store of its own.
        const QString other = root.compare("HKCU", Qt::CaseInsensitive) == 0 ? "HKLM" : "HKCU";
        // The value was written under one root only, so another root must report NotFound and hand
        // back the default.
        QCOMPARE(ReadRegistryValue(other, Key, "Top", "S", "none", result), RegistryStatus::NotFound);
        QCOMPARE(result.toString(), "none");
    }

    void unknownRootDoesNothing_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("other name") << "HKEY_CURRENT_USER";
        QTest::newRow("empty") << "";
        // A path counts as a root only if it names an existing file. This one does not exist, and
        // the folder in the next row is no file.
        QTest::newRow("missing file") << "/nonexistent/settings.ini";
        QTest::newRow("folder") << "/tmp";
    }
    void unknownRootDoesNothing()
    {
        QFETCH(QString, root);
        QCOMPARE(GetRootKey(root), RootKey::None);
        // Starts with a leftover value to show that even a refused read overwrites it with the
        // default.
        QVariant result = "old";
        QCOMPARE(ReadRegistryValue(root, Key, "Top", "S", "dflt", result), RegistryStatus::NotDone);
        QCOMPARE(result.toString(), "dflt");
        QCOMPARE(WriteRegistryValue(root, Key, "Top", "S", "1"), RegistryStatus::NotDone);
        // A refused write must not even create the folder for the stores.
        QVERIFY(!QDir(m_home->path() + "/skyvane").exists());
    }

    void textValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << QVariant("Home") << "Home";
        QTest::newRow("integer") << QVariant(2) << "2";
        QTest::newRow("negative") << QVariant(-15) << "-15";
        QTest::newRow("decimal") << QVariant(72.5) << "72.5";
        // Numbers are stored in their shortest form, so 3.0 loses its decimals while 72.5 keeps
        // them.
        QTest::newRow("whole double") << QVariant(3.0) << "3";
        QTest::newRow("true") << QVariant(true) << "True";
        QTest::newRow("false") << QVariant(false) << "False";
        // An invalid QVariant is stored as empty text. The read then finds it and returns "" with
        // Done, not the default.
        QTest::newRow("empty") << QVariant() << "";
        QTest::newRow("line breaks") << QVariant("one\r\ntwo\nthree") << "one\r\ntwo\nthree";
        QTest::newRow("equals") << QVariant("a=b") << "a=b";
        // The outer spaces must survive the trip through the file, although ini readers often trim
        // them.
        QTest::newRow("threshold item") << QVariant(" 90 ") << " 90 ";
    }
    void textValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        // Written with "s" and read with "S": the type letter ignores case too.
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Value", "s", value), RegistryStatus::Done);
        QVariant result;
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Value", "S", "dflt", result), RegistryStatus::Done);
        // S gives text back even when a number or a boolean was written.
        QCOMPARE(result.metaType().id(), QMetaType::QString);
        QCOMPARE(result.toString(), stored);
    }

    void writeCreatesTheKeyPath()
    {
        // The last three levels do not exist yet, and a single write has to create them all.
        const QString deep = "Software\\Quarrow\\Skyvane\\New\\Deeper\\Deepest";
        QCOMPARE(WriteRegistryValue("HKCU", deep, "V", "S", "x"), RegistryStatus::Done);
        QVariant result;
        QCOMPARE(ReadRegistryValue("HKCU", deep, "V", "S", "", result), RegistryStatus::Done);
        QCOMPARE(result.toString(), "x");
    }

    void missingValueKeepsDefault()
    {
        QVariant result = "old";
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Top", "S", "0", result), RegistryStatus::NotFound);
        QCOMPARE(result.toString(), "0");
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Left", "S", "5"), RegistryStatus::Done);
        // Now the key exists but holds only another value. The default comes back as the integer
        // 7, not turned into text.
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Top", "S", 7, result), RegistryStatus::NotFound);
        QCOMPARE(result, QVariant(7));
    }

    void booleans_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("number") << QVariant(5) << true;
        QTest::newRow("zero") << QVariant(0) << false;
        QTest::newRow("text True") << QVariant("true") << true;
        // Text is read as a number where it is one, so "0" is false although it is not empty.
        QTest::newRow("text number") << QVariant("0") << false;
    }
    void booleans()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, expected);
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Flag", "b", value), RegistryStatus::Done);
        QVariant result;
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Flag", "B", QVariant(), result), RegistryStatus::Done);
        QCOMPARE(result.metaType().id(), QMetaType::Bool);
        QCOMPARE(result.toBool(), expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << QVariant(0) << 0;
        QTest::newRow("minus one stays minus one") << QVariant(-1) << -1;
        // D accepts the signed 16-bit range on writing, and both of its ends are allowed.
        QTest::newRow("lowest") << QVariant(-32768) << -32768;
        QTest::newRow("highest") << QVariant(32767) << 32767;
        // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding halves up
        // would give 3 here.
        QTest::newRow("half to even down") << QVariant(2.5) << 2;
        QTest::newRow("half to even up") << QVariant(3.5) << 4;
        QTest::newRow("text") << QVariant("12") << 12;
        // True counts as -1 in number form, not 1.
        QTest::newRow("true") << QVariant(true) << -1;
    }
    void numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Count", "d", value), RegistryStatus::Done);
        QVariant result;
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Count", "D", 0, result), RegistryStatus::Done);
        QCOMPARE(result.metaType().id(), QMetaType::Int);
        QCOMPARE(result.toInt(), expected);
    }

    void valuesThatDoNotConvertWriteNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        // The first value past either end must be refused, not wrapped: 32768 cut to 16 bits would
        // become -32768.
        QTest::newRow("D above range") << "D" << QVariant(32768);
        QTest::newRow("D below range") << "D" << QVariant(-32769);
        QTest::newRow("D text") << "D" << QVariant("many");
        QTest::newRow("D empty text") << "D" << QVariant("");
        QTest::newRow("B text") << "B" << QVariant("yes");
    }
    void valuesThatDoNotConvertWriteNothing()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, value);
        // Stores a known value first, so the read at the end can tell whether the refused write
        // changed anything.
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Value", type, 7), RegistryStatus::Done);
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Value", type, value), RegistryStatus::NotDone);
        QVariant result;
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Value", "S", "", result), RegistryStatus::Done);
        // The first write put in 7. Under D it stays "7"; under B any number but zero is stored as
        // true, which reads back as the text "-1".
        QCOMPARE(result.toString(), type == "D" ? "7" : "-1");
    }

    void largerStoredNumbersReadAsThirtyTwoBits()
    {
        // Written as text because D refuses to write numbers above 32767. Reading is wider, so
        // 65535 must come back whole and not as -1.
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Count", "S", "65535"), RegistryStatus::Done);
        QVariant result;
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Count", "D", 0, result), RegistryStatus::Done);
        QCOMPARE(result.toInt(), 65535);
    }

    void textThatIsNoNumberKeepsDefault()
    {
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Name", "S", "Home"), RegistryStatus::Done);
        QVariant result;
        // The value exists but does not convert. Only a status other than Done is required; which
        // one is left open.
        QVERIFY(ReadRegistryValue("HKCU", Key, "Name", "D", 42, result) != RegistryStatus::Done);
        QCOMPARE(result, QVariant(42));
        QVERIFY(ReadRegistryValue("HKCU", Key, "Name", "B", true, result) != RegistryStatus::Done);
        QCOMPARE(result, QVariant(true));
    }

    void unknownTypeReadsAndWritesNothing()
    {
        // Writing with an unknown type letter reports Done but stores nothing, as the NotFound of
        // the next read shows.
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Top", "X", "1"), RegistryStatus::Done);
        QVariant result;
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Top", "S", "none", result), RegistryStatus::NotFound);
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Top", "X", "dflt", result), RegistryStatus::NotFound);
        QCOMPARE(WriteRegistryValue("HKCU", Key, "Top", "S", "1"), RegistryStatus::Done);
        // With a value present the unknown type reports Done, yet the result is still the default.
        // The status alone therefore does not prove that a value was read.
        QCOMPARE(ReadRegistryValue("HKCU", Key, "Top", "X", "dflt", result), RegistryStatus::Done);
        QCOMPARE(result.toString(), "dflt");
    }

    void iniFileMode()
    {
        const QString path = iniFile("[Skyvane]\r\nTop=1200\r\n");
        QCOMPARE(GetRootKey(path), RootKey::IniFile);
        QVariant result;
        // The section takes the place of the key path, and "top" must find the entry "Top".
        QCOMPARE(ReadRegistryValue(path, "Skyvane", "top", "s", "", result), RegistryStatus::Done);
        QCOMPARE(result.toString(), "1200");
        // An absent entry in an ini file reads as Done with the default, where the named roots
        // report NotFound.
        QCOMPARE(ReadRegistryValue(path, "Skyvane", "Left", "S", 15, result), RegistryStatus::Done);
        QCOMPARE(result.toString(), "15");

        QCOMPARE(WriteRegistryValue(path, "Skyvane", "Left", "S", 300), RegistryStatus::Done);
        // An equals sign inside the value must survive, so a line is split at its first one only.
        QCOMPARE(WriteRegistryValue(path, "Skyvane", "Email", "S", "a=b"), RegistryStatus::Done);
        QCOMPARE(ReadRegistryValue(path, "Skyvane", "Left", "S", "", result), RegistryStatus::Done);
        QCOMPARE(result.toString(), "300");
        QCOMPARE(ReadRegistryValue(path, "Skyvane", "Email", "S", "", result), RegistryStatus::Done);
        QCOMPARE(result.toString(), "a=b");
        // Working on a given file must leave the folder of the named roots uncreated.
        QVERIFY(!QDir(m_home->path() + "/skyvane").exists());
    }

    void iniReadCutsAt254_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("expected");
        QTest::newRow("253") << 253 << 253;
        QTest::newRow("254") << 254 << 254;
        // The first length that is cut: 255 characters come back as the first 254, without an
        // error.
        QTest::newRow("255") << 255 << 254;
        QTest::newRow("1000") << 1000 << 254;
    }
    void iniReadCutsAt254()
    {
        QFETCH(int, length);
        QFETCH(int, expected);
        const QString path = iniFile("");
        const QString value = QString(length, 'x');
        // The file starts empty, so this write must also create the section. It reports Done for
        // the long values too.
        QCOMPARE(WriteRegistryValue(path, "S", "Long", "S", value), RegistryStatus::Done);
        QVariant result;
        QCOMPARE(ReadRegistryValue(path, "S", "Long", "S", "", result), RegistryStatus::Done);
        QCOMPARE(result.toString(), value.left(expected));
    }

    void iniWriteReportsItsStatus()
    {
        const QByteArray before = "[S]\r\nK=old\r\n";
        const QString path = iniFile(before);
        // An ini file takes only S; B and D are refused even for values that would convert.
        QCOMPARE(WriteRegistryValue(path, "S", "K", "B", true), RegistryStatus::NotDone);
        QCOMPARE(WriteRegistryValue(path, "S", "K", "D", 1), RegistryStatus::NotDone);
        // A line break would split the entry over two lines of the file, so the write must not
        // report Done.
        QVERIFY(WriteRegistryValue(path, "S", "K", "S", "two\r\nlines") != RegistryStatus::Done);
        QVariant result;
        // Reading with D is refused as well, and the default 5 comes back.
        QCOMPARE(ReadRegistryValue(path, "S", "K", "D", 5, result), RegistryStatus::NotDone);
        QCOMPARE(result, QVariant(5));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing all bytes shows that the refused writes left the line ends and the old value
        // as they were.
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
