/*
 * Saves and loads the location profiles through the settings store and checks that each field
 * keeps its cell, its stored name and its text. LocationIndexMax holds the index of the last slot
 * in use, so "2" means three slots, and both SaveLocationKeys and LoadLocationKeys go by it. Each
 * test gets its own settings folder. Some checks read the INI file directly, so that a mistake
 * shared by saving and loading cannot hide.
 */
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

    // Each text names its slot and cell, as in "s1 c30", so two swapped cells cannot pass for each
    // other.
    static QString cellText(int slot, int index) { return QStringLiteral("s%1 c%2").arg(slot).arg(index); }

    static void fillSlots(int count)
    {
        // Fills every cell, also those without a stored field, so that a test can see whether such
        // cells are left out.
        for (int slot = 0; slot < count; ++slot)
            for (int index = 0; index < ProfileCells; ++index)
                State().LocationProfiles[slot][index] = cellText(slot, index);
    }

    static int storedValueCount(int slot)
    {
        // Opens the store's file itself instead of using the program's own functions. QSettings
        // separates groups with a slash, where LocationKeyPath uses backslashes.
        QSettings ini(SettingsStore::hiveFile(SettingsHive::CurrentUser), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Software/Quarrow/Skyvane/Location%1").arg(slot));
        return static_cast<int>(ini.childKeys().size());
    }

private slots:
    void init()
    {
        // A new folder for each test and data row, so that nothing saved by an earlier one can be
        // loaded.
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
    }

    void everyStoredFieldRoundTrips()
    {
        fillSlots(3);
        State().LocationProfiles[1][Profile::TornadoWarning] = QStringLiteral("1");
        // A line break and an equals sign both have a meaning in an INI file, so this text
        // survives only if it is escaped on the way out and back.
        State().LocationProfiles[2][Profile::City] = QStringLiteral("Line one\nLine=two");
        State().LocationIndexMax = QStringLiteral("2");
        SaveLocationKeys();

        State().reset();
        // The reset wipes this bound together with the profiles, and the load needs it to know how
        // many slots to read.
        State().LocationIndexMax = QStringLiteral("2");
        LoadLocationKeys();
        for (int slot = 0; slot < 3; ++slot) {
            for (int index = 0; index < ProfileCells; ++index) {
                const QString loaded = State().LocationProfiles[slot][index];
                // Cells without a field name were filled before saving but are not stored, so
                // after the reset they must come back empty.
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

    // The 85 stored fields and their value names, written out here from the profile table
    // (not taken from the program), so a misspelt or misplaced name shows.
    void fieldsAreStoredUnderTheirNames()
    {
        // The numbers are the cell indices, and the gaps are cells without a stored field: 16 to
        // 19, 28 and 29, 47 to 49, 58 and 59, 64 to 68, 93 to 99, and 104.
        const QList<std::pair<int, QString>> fields{
            {0, "ZipCode"}, {1, "City"}, {2, "State"}, {3, "County"}, {4, "AreaCode"}, {5, "TimeZone"},
            {6, "Latitude"}, {7, "Longitude"}, {8, "Title"}, {9, "StateLong"}, {10, "Dst"},
            {11, "NWSForecastOffice"}, {12, "NEXRADLocation"}, {13, "NEXRADLatitude"},
            {14, "NEXRADLongitude"}, {15, "NEXRADServer"},
            {20, "BlizzardWarning"}, {21, "WinterStormWarning"}, {22, "FreezeWarning"}, {23, "FrostWarning"},
            {24, "WindChillWarning"}, {25, "WindChillAdvisory"}, {26, "WinterStormWatch"},
            {27, "WinterWeatherAdvisory"},
            {30, "TornadoWarning"}, {31, "SevereThunderstormWarning"}, {32, "HurricaneWarning"},
            {33, "TropicalStormWarning"}, {34, "InlandHurricaneWindWarning"}, {35, "HighWindWarning"},
            {36, "GaleWarning"}, {37, "StormWarning"}, {38, "TornadoWatch"}, {39, "SevereThunderstormWatch"},
            {40, "HurricaneWatch"}, {41, "InlandHurricaneWindWatch"}, {42, "TropicalStormWatch"},
            {43, "HighWindWatch"}, {44, "WindAdvisory"}, {45, "DenseFogAdvisory"}, {46, "SmallCraftAdvisory"},
            {50, "FlashFloodWarning"}, {51, "FloodWarning"}, {52, "CoastalFloodWarning"},
            {53, "RiverFloodWarning"}, {54, "FlashFloodWatch"}, {55, "FloodWatch"}, {56, "CoastalFloodWatch"},
            {57, "RiverFloodWatch"},
            {60, "ExcessiveHeatWarning"}, {61, "HeatAdvisory"}, {62, "ExcessiveHeatOutlook"},
            {63, "ExcessiveHeatWatch"},
            {69, "SKYVPersonalAlert"}, {70, "MaximumTemperature"}, {71, "MaximumTemperatureThreshold"},
            {72, "MinimumTemperature"}, {73, "MinimumTemperatureThreshold"}, {74, "HeatIndex"},
            {75, "HeatIndexThreshold"}, {76, "WindChill"}, {77, "WindChillThreshold"}, {78, "WindSpeed"},
            {79, "WindSpeedThreshold"}, {80, "HeavyRain"}, {81, "ModerateRain"}, {82, "LightRain"},
            {83, "RainShower"}, {84, "Thunderstorm"}, {85, "ThunderstormChance"}, {86, "FreezingRain"},
            {87, "FreezingRainSnow"}, {88, "RainSnow"}, {89, "HeavySnow"}, {90, "ModerateSnow"},
            {91, "LightSnow"}, {92, "SnowShower"},
            {100, "NWSAlertMessage"}, {101, "NWSAlertAudio"}, {102, "NWSAlertVoice"}, {103, "NWSAlertEmail"},
            {105, "SKYVAlertMessage"}, {106, "SKYVAlertAudio"}, {107, "SKYVAlertVoice"}, {108, "SKYVAlertEmail"}};
        // Guards the list itself, since a lost entry would quietly weaken both halves of the test.
        // The slot tests below expect the same 85.
        QCOMPARE(fields.size(), 85);

        // Saving writes each cell under its name, and nothing else.
        fillSlots(1);
        State().LocationIndexMax = QStringLiteral("0");
        SaveLocationKeys();
        QSettings ini(SettingsStore::hiveFile(SettingsHive::CurrentUser), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Software/Quarrow/Skyvane/Location0"));
        QStringList saved = ini.childKeys();
        QStringList names;
        for (const auto &[index, name] : fields) {
            names << name;
            // Two names swapped in the program would show here: Latitude would hold "s0 c7"
            // instead of "s0 c6".
            QCOMPARE(ini.value(name).toString(), cellText(0, index));
        }
        // childKeys does not follow the order of the list, so both sides are sorted. Comparing
        // whole lists finds extra names as well as missing ones.
        saved.sort();
        names.sort();
        QCOMPARE(saved, names);

        // Loading reads each cell from its name.
        init();
        // The init() call has switched to an empty settings folder, and the "v" texts differ from
        // the saved ones, so nothing from the first half can make this one pass.
        for (const auto &[index, name] : fields)
            QCOMPARE(WriteRegistryValue("HKCU", LocationKeyPath(0), name, "S", QStringLiteral("v%1").arg(index)), 0);
        State().LocationIndexMax = QStringLiteral("0");
        LoadLocationKeys();
        for (const auto &[index, name] : fields)
            QCOMPARE(State().LocationProfiles[0][index], QStringLiteral("v%1").arg(index));
    }

    // Stored fields that become times and map positions are range-checked as they are read.
    void numbersOutOfRangeLoadEmpty_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        // A value within range loads as the text it was stored as; one outside loads empty and is
        // not cut to the nearest limit. For the time zone, -6 and -3.5 pass, while -30 hours is
        // more than a day.
        QTest::newRow("time zone") << int(Profile::TimeZone) << "-6" << "-6";
        QTest::newRow("half-hour zone") << int(Profile::TimeZone) << "-3.5" << "-3.5";
        QTest::newRow("time zone huge") << int(Profile::TimeZone) << "1e300" << "";
        QTest::newRow("time zone past the day") << int(Profile::TimeZone) << "-30" << "";
        QTest::newRow("daylight flag") << int(Profile::Dst) << "1" << "1";
        QTest::newRow("daylight flag huge") << int(Profile::Dst) << "7e20" << "";
        QTest::newRow("latitude") << int(Profile::Latitude) << "41.88" << "41.88";
        QTest::newRow("latitude past the pole") << int(Profile::Latitude) << "91" << "";
        QTest::newRow("longitude huge") << int(Profile::Longitude) << "-1e300" << "";
        QTest::newRow("radar latitude") << int(Profile::NEXRADLatitude) << "1e10" << "";
        QTest::newRow("radar longitude") << int(Profile::NEXRADLongitude) << "-88.08" << "-88.08";
        // Only the time and position fields are checked; here even the blanks around the number
        // must survive.
        QTest::newRow("other numbers are texts") << int(Profile::MaximumTemperatureThreshold) << " 1e300 " << " 1e300 ";
    }
    void numbersOutOfRangeLoadEmpty()
    {
        QFETCH(int, field);
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        QCOMPARE(WriteRegistryValue("HKCU", LocationKeyPath(0), LocationFieldName(field), "S", stored), 0);
        State().LocationIndexMax = QStringLiteral("0");
        LoadLocationKeys();
        QCOMPARE(State().LocationProfiles[0][field], loaded);
    }

    void writesExactlyTheSlotsInUse()
    {
        // More slots are filled than the bound allows, so slots 3 and 4 hold texts that must not
        // reach the store.
        fillSlots(5);
        State().LocationIndexMax = QStringLiteral("2");
        SaveLocationKeys();
        for (int slot = 0; slot < 3; ++slot)
            QCOMPARE(storedValueCount(slot), 85);
        QCOMPARE(storedValueCount(3), 0);
        // A count of 0 could also come from an empty key, so the key itself must be absent.
        QVERIFY(!SettingsStore::keyExists(SettingsHive::CurrentUser, LocationKeyPath(3)));
        QCOMPARE(LocationKeyPath(2), "Software\\Quarrow\\Skyvane\\Location2");
    }

    void boundPastTheTableStopsAtItsEnd()
    {
        fillSlots(5);
        // Index 7 lies past the last slot, so the save has to stop at LocationSlots while still
        // writing every slot before it.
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
        // Without a usable bound not even an empty settings file may be created.
        QVERIFY(!QFile::exists(SettingsStore::hiveFile(SettingsHive::CurrentUser)));

        // Puts a title in the store that a wrong load would pick up; the cell must still hold its
        // earlier text.
        WriteRegistryValue("HKCU", LocationKeyPath(0), "Title", "S", "stored");
        LoadLocationKeys();
        QCOMPARE(State().LocationProfiles[0][Profile::Title], cellText(0, Profile::Title));
    }

    void missingValuesLoadEmpty()
    {
        WriteRegistryValue("HKCU", LocationKeyPath(0), "Title", "S", "Home");
        // The leading zero shows that the code is carried as text and not as a number.
        WriteRegistryValue("HKCU", LocationKeyPath(0), "ZipCode", "S", "02134");
        // City holds "s0 c1" before the load, so the empty result below means it was cleared and
        // not merely left alone.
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
