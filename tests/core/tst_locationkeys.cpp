#include "core/LocationKeys.h"
#include "core/Registry.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class TestLocationKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    static QString cellText(int slot, int index) { return QStringLiteral("s%1 c%2").arg(slot).arg(index); }

    static void fillSlots(int count)
    {
        for (int slot = 0; slot < count; ++slot)
            for (int index = 0; index < ProfileCells; ++index)
                State().LocationProfiles[slot][index] = cellText(slot, index);
    }

    static int storedValueCount(int slot)
    {
        QSettings ini(SettingsStore::hiveFile(SettingsHive::CurrentUser), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Software/Quarrow/Skyvane/Location%1").arg(slot));
        return static_cast<int>(ini.childKeys().size());
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
    }

    void everyStoredFieldRoundTrips()
    {
        fillSlots(3);
        State().LocationProfiles[1][Profile::TornadoWarning] = QStringLiteral("1");
        State().LocationProfiles[2][Profile::City] = QStringLiteral("Line one\nLine=two");
        State().LocationIndexMax = QStringLiteral("2");
        SaveLocationKeys();

        State().reset();
        State().LocationIndexMax = QStringLiteral("2");
        LoadLocationKeys();
        for (int slot = 0; slot < 3; ++slot) {
            for (int index = 0; index < ProfileCells; ++index) {
                const QString loaded = State().LocationProfiles[slot][index];
                if (slot == 1 && index == Profile::TornadoWarning)
                    QCOMPARE(loaded, "1");
                else if (slot == 2 && index == Profile::City)
                    QCOMPARE(loaded, "Line one\nLine=two");
                else if (LocationFieldName(index))
                    QCOMPARE(loaded, cellText(slot, index));
                else
                    QVERIFY2(loaded.isEmpty(), qPrintable(QStringLiteral("cell %1 has no field").arg(index)));
            }
        }
        // The last fields of the order each land in their own cell.
        QCOMPARE(State().LocationProfiles[0][56], cellText(0, 56)); // CoastalFloodWatch
        QCOMPARE(State().LocationProfiles[0][57], cellText(0, 57)); // RiverFloodWatch
    }

    void writesExactlyTheSlotsInUse()
    {
        fillSlots(5);
        State().LocationIndexMax = QStringLiteral("2");
        SaveLocationKeys();
        for (int slot = 0; slot < 3; ++slot)
            QCOMPARE(storedValueCount(slot), 85);
        QCOMPARE(storedValueCount(3), 0);
        QVERIFY(!SettingsStore::keyExists(SettingsHive::CurrentUser, LocationKeyPath(3)));
        QCOMPARE(LocationKeyPath(2), "Software\\Quarrow\\Skyvane\\Location2");
    }

    void boundPastTheTableStopsAtItsEnd()
    {
        fillSlots(5);
        State().LocationIndexMax = QStringLiteral("7");
        SaveLocationKeys();
        for (int slot = 0; slot < LocationSlots; ++slot)
            QCOMPARE(storedValueCount(slot), 85);
    }

    void withoutLocationsNothingIsTouched_data()
    {
        QTest::addColumn<QString>("last");
        QTest::newRow("empty") << "";
        QTest::newRow("not a number") << "none";
    }
    void withoutLocationsNothingIsTouched()
    {
        QFETCH(QString, last);
        fillSlots(1);
        State().LocationIndexMax = last;
        SaveLocationKeys();
        QVERIFY(!QFile::exists(SettingsStore::hiveFile(SettingsHive::CurrentUser)));

        WriteRegistryValue("HKCU", LocationKeyPath(0), "Title", "S", "stored");
        LoadLocationKeys();
        QCOMPARE(State().LocationProfiles[0][Profile::Title], cellText(0, Profile::Title));
    }

    void missingValuesLoadEmpty()
    {
        WriteRegistryValue("HKCU", LocationKeyPath(0), "Title", "S", "Home");
        WriteRegistryValue("HKCU", LocationKeyPath(0), "ZipCode", "S", "02134");
        fillSlots(1);
        State().LocationIndexMax = QStringLiteral("0");
        LoadLocationKeys();
        QCOMPARE(State().LocationProfiles[0][Profile::Title], "Home");
        QCOMPARE(State().LocationProfiles[0][Profile::ZipCode], "02134");
        QCOMPARE(State().LocationProfiles[0][Profile::City], "");
        // Cells without a field are neither read nor cleared by the load.
        QCOMPARE(State().LocationProfiles[0][16], cellText(0, 16));
    }
};

QTEST_GUILESS_MAIN(TestLocationKeys)
#include "tst_locationkeys.moc"
