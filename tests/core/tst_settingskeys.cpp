/*
 * Checks how the Settings and Options keys are loaded into the program state and saved from it.
 * init() gives each test an empty store in a temporary folder and a reset state. Most tests then
 * plant raw text with storeSetting() or storeOption(), call the load functions and compare State()
 * and its option boxes and lists; the round trips save, reset and load instead. Much of it turns
 * on three cases kept apart: a missing value, one that can be read, and one that is present but
 * unreadable or out of range.
 */
#include "core/LocationKeys.h"
#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using Triple = QList<int>;

class TestSettingsKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    // Writes the text straight into the store without SaveSettingsKey, so a test can plant values
    // that the program itself would not save.
    static void storeSetting(const QString &name, const QString &value)
    {
        QCOMPARE(WriteRegistryValue("HKCU", SettingsKeyPath, name, "S", value), 0);
    }
    static void storeOption(const QString &name, const QString &value)
    {
        QCOMPARE(WriteRegistryValue("HKCU", OptionsKeyPath, name, "S", value), 0);
    }
    // The marker is both the default given to the read and the result when the read fails, so a
    // missing value can be told from one stored as empty text.
    static QString stored(const QString &key, const QString &name)
    {
        QVariant result;
        return ReadRegistryValue("HKCU", key, name, "S", "<missing>", result) == 0 ? result.toString()
                                                                                   : QStringLiteral("<missing>");
    }
    // The options are part of the program state, so State().reset() clears them along with the
    // rest.
    static OptionsStore &options() { return State().SystemOptions; }
    // The order is top, bottom, always on top, and the expected triples in the tests follow it:
    // {0, 1, 0} means the bottom box alone is set.
    static Triple positions()
    {
        return {options().value(OptionBox::TopScreenPosition), options().value(OptionBox::BottomScreenPosition),
                options().value(OptionBox::AlwaysOnTop)};
    }

private slots:
    // Runs before each test, and is also called by hand halfway through
    // valuesAreStoredUnderTheirNames to begin again with an empty store.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        // Set anew for each test, because the folder it named before went away with the previous
        // QTemporaryDir.
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
    }

    void firstStartTakesDefaults()
    {
        // Preset so that two kinds of default can be told apart: the start time and both model
        // values keep what the state holds when nothing is stored, while HostsURL is overwritten
        // with empty text.
        State().GMTStartTime = "held start";
        State().ModelLocal = "held local";
        State().ModelServer = "held server";
        State().HostsURL = "http://build.default/hosts.xml";
        LoadSettingsKey();
        LoadOptionsKey();
        const WeatherState &s = State();
        QVERIFY(s.MainWindowPlacement.Centred);
        QCOMPARE(s.HostsURL, "");
        QCOMPARE(s.LocationIndex, 0);
        QCOMPARE(s.LocationIndexMax, "");
        QCOMPARE(s.TrayLocationIndex, 0);
        QCOMPARE(s.GMTStartTime, "held start");
        QCOMPARE(s.ModelLocal, "held local");
        QCOMPARE(s.ModelServer, "held server");
        QCOMPARE(s.StartHourIndex, "0");
        QCOMPARE(s.StopHourIndex, "59");

        QCOMPARE(s.EmailAddress, "");
        QCOMPARE(s.EmailOption, "1");
        QCOMPARE(s.AutoConnect, "1");
        QCOMPARE(s.LegendFlag, "0");
        for (OptionBox box : {OptionBox::EmailOptionValue, OptionBox::ShowTicker, OptionBox::ShowCurrentConditions,
                              OptionBox::ShowHourlyForecast, OptionBox::Show3DayForecast, OptionBox::ShowAlmanac,
                              OptionBox::AutoConnect})
            QCOMPARE(options().value(box), 1);
        // Without stored values the bottom box alone is set.
        QCOMPARE(positions(), (Triple{0, 1, 0}));
        // The list defaults are compared here by the text of the entry; minusOneReplacements
        // checks the same four as indexes 3, 2, 11 and 0.
        QCOMPARE(options().selectedText(OptionList::NWSIndexMax), "5");
        QCOMPARE(options().selectedText(OptionList::CurrentConditionsIndexMax), "15");
        QCOMPARE(options().selectedText(OptionList::ForecastIndexMax), "60");
        QCOMPARE(options().selectedText(OptionList::NexradIndexMax), "10");
    }

    void settingsRoundTrip()
    {
        WeatherState &s = State();
        // Neither coordinate is a default, and the half in 20.5 shows whether fractions survive
        // the way through the store.
        s.MainWindowPlacement = WindowPlacement{false, 80.0, 20.5};
        s.HostsURL = "http://127.0.0.1:8990/hosts.xml";
        s.LocationIndex = 2;
        s.LocationIndexMax = "3";
        s.TrayLocationIndex = 1;
        s.GMTStartTime = "12/17/2026 6:00:00 AM";
        s.ModelLocal = "2026121706";
        s.ModelServer = "2026121712";
        s.StartHourIndex = "4";
        s.StopHourIndex = "63";
        SaveSettingsKey();
        // The stored position is 15 times the one held in memory: 80 * 15 = 1200 and 20.5 * 15 =
        // 307.5. Loading divides by 15 again.
        QCOMPARE(stored(SettingsKeyPath, "Top"), "1200");
        QCOMPARE(stored(SettingsKeyPath, "Left"), "307.5");

        // Clears the memory so that the values compared below can only come from the store. The
        // reference s stays valid, since the reset works on the same object.
        State().reset();
        LoadSettingsKey();
        QCOMPARE(s.MainWindowPlacement.Centred, false);
        QCOMPARE(s.MainWindowPlacement.Top, 80.0);
        QCOMPARE(s.MainWindowPlacement.Left, 20.5);
        QCOMPARE(s.HostsURL, "http://127.0.0.1:8990/hosts.xml");
        QCOMPARE(s.LocationIndex, 2);
        QCOMPARE(s.LocationIndexMax, "3");
        QCOMPARE(s.TrayLocationIndex, 1);
        QCOMPARE(s.GMTStartTime, "12/17/2026 6:00:00 AM");
        QCOMPARE(s.ModelLocal, "2026121706");
        QCOMPARE(s.ModelServer, "2026121712");
        QCOMPARE(s.StartHourIndex, "4");
        QCOMPARE(s.StopHourIndex, "63");
    }

    void placement_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("centred");
        // The stored 1500 and 3000 become 100 and 200 after division by 15.
        QTest::newRow("both") << "1500" << "3000" << false;
        // One unusable coordinate is enough to centre the window; the good one beside it is not
        // used alone.
        QTest::newRow("top empty") << "" << "3000" << true;
        QTest::newRow("left empty") << "1500" << "" << true;
        QTest::newRow("top not a number") << "high" << "3000" << true;
        // A position must be a number as a whole. The indexes are read more leniently:
        // indexesBecomeNumbers takes "3 slots" as 3.
        QTest::newRow("left half a number") << "1500" << "30x" << true;
    }
    void placement()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(bool, centred);
        storeSetting("Top", top);
        storeSetting("Left", left);
        // Two good neighbours that have to load in each row, including those with an unusable
        // position.
        storeSetting("LocationIndexMax", "2");
        storeSetting("TrayLocationIndex", "1");
        LoadSettingsKey();
        QCOMPARE(State().MainWindowPlacement.Centred, centred);
        if (!centred) {
            QCOMPARE(State().MainWindowPlacement.Top, 100.0);
            QCOMPARE(State().MainWindowPlacement.Left, 200.0);
        }
        // A bad position never stops the rest of the key from being read.
        QCOMPARE(State().LocationIndexMax, "2");
        QCOMPARE(State().TrayLocationIndex, 1);
    }

    void centredWindowSavesNoPosition()
    {
        // After the reset in init() the window counts as centred, which is saved as two empty
        // values; loading takes empty values as centred again.
        SaveSettingsKey();
        QCOMPARE(stored(SettingsKeyPath, "Top"), "");
        QCOMPARE(stored(SettingsKeyPath, "Left"), "");
        // Half of the space left over goes on each side: (1024 - 590) / 2 = 217 for the top and
        // (1280 - 800) / 2 = 240 for the left.
        const WindowPlacement centre = CentredPlacement(1280, 1024, 800, 590);
        QCOMPARE(centre.Top, 217.0);
        QCOMPARE(centre.Left, 240.0);
        // An odd remainder keeps its half, as (1025 - 800) / 2 = 112.5, and is not rounded to a
        // whole number.
        QCOMPARE(CentredPlacement(1025, 768, 800, 590).Left, 112.5);
    }

    void indexesBecomeNumbers_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("locationIndex");
        QTest::addColumn<QString>("loadedLast");
        QTest::newRow("plain") << "1" << "4" << 1 << "4";
        // Spaces around the number and words after it are ignored, and LocationIndexMax is held as
        // the bare number "3", not as the stored text.
        QTest::newRow("leading number") << " 2 " << "3 slots" << 2 << "3";
        // Text without a number counts as 0 for both, so the last index becomes "0", which unlike
        // empty text means that slot 0 is in use.
        QTest::newRow("no number") << "x" << "x" << 0 << "0";
        // Empty text has a meaning of its own for LocationIndexMax, namely that there are no
        // locations, so it must not turn into "0".
        QTest::newRow("empty stays empty") << "" << "" << 0 << "";
    }
    void indexesBecomeNumbers()
    {
        QFETCH(QString, location);
        QFETCH(QString, last);
        QFETCH(int, locationIndex);
        QFETCH(QString, loadedLast);
        storeSetting("Location", location);
        storeSetting("LocationIndexMax", last);
        LoadSettingsKey();
        QCOMPARE(State().LocationIndex, locationIndex);
        QCOMPARE(State().LocationIndexMax, loadedLast);
    }

    void savingWithoutLocationsKeepsThemEmpty()
    {
        // Nothing has been set since init(), so this saves the state of a program without
        // locations.
        SaveSettingsKey();
        QCOMPARE(stored(SettingsKeyPath, "LocationIndexMax"), "");
        State().reset();
        LoadSettingsKey();
        QVERIFY(!State().hasLocations());

        // "0" is the index of the last slot in use, so it means one location and has to be saved
        // as it stands, apart from the empty text above.
        State().LocationIndexMax = "0";
        SaveSettingsKey();
        QCOMPARE(stored(SettingsKeyPath, "LocationIndexMax"), "0");
    }

    void optionsRoundTrip()
    {
        options().setText(OptionText::Email1Value, "first@example.org");
        options().setText(OptionText::Email2Value, "second@example.org");
        options().setValue(OptionBox::EmailOptionValue, 0);
        options().setValue(OptionBox::ShowTicker, 0);
        options().setValue(OptionBox::TopScreenPosition, 1);
        options().setValue(OptionBox::ShowCurrentConditions, 1);
        options().setValue(OptionBox::ShowAlmanac, 1);
        options().setValue(OptionBox::AutoConnect, 0);
        options().setListIndex(OptionList::NWSIndexMax, 8);
        options().setListIndex(OptionList::CurrentConditionsIndexMax, 0);
        options().setListIndex(OptionList::ForecastIndexMax, 5);
        // NexradIndexMax left without a selection.
        State().LegendFlag = "1";
        // Deliberately at odds with the box, which is 0: the stored "0" below shows that saving
        // takes the box and not this copy.
        State().AutoConnect = "1";
        SaveOptionsKey();
        QCOMPARE(stored(OptionsKeyPath, "EmailAddress"), "first@example.org");
        // A list without a selection is stored as its index -1. Loading replaces that, for this
        // list by 0.
        QCOMPARE(stored(OptionsKeyPath, "NexradUpdate"), "-1");
        QCOMPARE(stored(OptionsKeyPath, "AutoConnect"), "0");
        QCOMPARE(State().AutoConnect, "1"); // saving does not change the program-wide copy

        // From here on the values can only come from the store.
        State().reset();
        LoadOptionsKey();
        QCOMPARE(State().EmailAddress, "first@example.org");
        QCOMPARE(options().text(OptionText::Email1Value), "first@example.org");
        // Just one address is stored, the first. Loading puts it into both text fields, so the
        // second address entered above does not come back.
        QCOMPARE(options().text(OptionText::Email2Value), "first@example.org");
        QCOMPARE(State().EmailOption, "0");
        QCOMPARE(options().value(OptionBox::EmailOptionValue), 0);
        QCOMPARE(options().value(OptionBox::ShowTicker), 0);
        QCOMPARE(positions(), (Triple{1, 0, 0}));
        // This box was not touched above, so it was saved as 0. The default of 1 applies only to a
        // missing value and does not replace the stored one.
        QCOMPARE(options().value(OptionBox::ShowHourlyForecast), 0);
        QCOMPARE(options().value(OptionBox::ShowAlmanac), 1);
        QCOMPARE(options().listIndex(OptionList::NWSIndexMax), 8);
        QCOMPARE(options().listIndex(OptionList::CurrentConditionsIndexMax), 0);
        QCOMPARE(options().listIndex(OptionList::ForecastIndexMax), 5);
        QCOMPARE(options().listIndex(OptionList::NexradIndexMax), 0); // "-1" becomes "0"
        QCOMPARE(State().AutoConnect, "0");
        QCOMPARE(options().value(OptionBox::AutoConnect), 0);
        QCOMPARE(State().LegendFlag, "1");
    }

    // The replacement for a stored -1 and the default for a missing value are separate rules. They
    // agree for three of the lists and differ for CurrentConditionsUpdate, where -1 gives index 1
    // and a missing value gives 2.
    void minusOneReplacements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<OptionList>("list");
        QTest::addColumn<int>("whenMinusOne");
        QTest::addColumn<int>("whenMissing");
        QTest::newRow("NWSUpdate") << "NWSUpdate" << OptionList::NWSIndexMax << 3 << 3;
        QTest::newRow("CurrentConditionsUpdate")
            << "CurrentConditionsUpdate" << OptionList::CurrentConditionsIndexMax << 1 << 2;
        QTest::newRow("ForecastUpdate") << "ForecastUpdate" << OptionList::ForecastIndexMax << 11 << 11;
        QTest::newRow("NexradUpdate") << "NexradUpdate" << OptionList::NexradIndexMax << 0 << 0;
    }
    void minusOneReplacements()
    {
        QFETCH(QString, name);
        QFETCH(OptionList, list);
        QFETCH(int, whenMinusOne);
        QFETCH(int, whenMissing);
        // The first load finds an empty store and so tests the missing value.
        LoadOptionsKey();
        QCOMPARE(options().listIndex(list), whenMissing);
        storeOption(name, "-1");
        // Without the reset the index from the first load would still be there and could hide that
        // the second one set nothing.
        State().reset();
        LoadOptionsKey();
        QCOMPARE(options().listIndex(list), whenMinusOne);
    }

    // A stored -1 is a special case for these two and gives "1" and "0". For AutoConnect it must
    // not be mixed up with other negative numbers: unreadableOptInNeverOptsIn expects -5 to give
    // 0.
    void minusOneFlags()
    {
        storeOption("AutoConnect", "-1");
        storeOption("LegendFlag", "-1");
        LoadOptionsKey();
        QCOMPARE(State().AutoConnect, "1");
        QCOMPARE(options().value(OptionBox::AutoConnect), 1);
        QCOMPARE(State().LegendFlag, "0");
    }

    void badValueTakesItsDefault_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // Index 8 is accepted in optionsRoundTrip, so 9 is the first one past the entries of this
        // list.
        QTest::newRow("list index past the entries") << "NWSUpdate" << "9";
        QTest::newRow("list index not a number") << "ForecastUpdate" << "hourly";
        // Only -1 has the special replacement. -3 is a bad value and gives the default index 2,
        // not the 1 that -1 would give.
        QTest::newRow("list index below -1") << "CurrentConditionsUpdate" << "-3";
        QTest::newRow("box not a number") << "ShowTicker" << "yes";
        QTest::newRow("box out of range") << "ShowAlmanac" << "5";
        QTest::newRow("position box not a number") << "TopScreenPosition" << "top";
        QTest::newRow("auto-connect not a number") << "AutoConnect" << "always";
        QTest::newRow("e-mail option not a number") << "EmailOption" << "x";
    }
    void badValueTakesItsDefault()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        // Every value stored away from its default, then one of them spoilt.
        const QList<std::pair<QString, QString>> good{
            {"EmailOption", "0"}, {"ShowTicker", "0"}, {"TopScreenPosition", "1"}, {"BottomScreenPosition", "0"},
            {"AlwaysOnTop", "0"}, {"ShowCurrentConditions", "0"}, {"ShowHourlyForecast", "0"},
            {"Show3DayForecast", "0"}, {"ShowAlmanac", "0"}, {"NWSUpdate", "0"}, {"CurrentConditionsUpdate", "5"},
            {"ForecastUpdate", "1"}, {"NexradUpdate", "10"}, {"AutoConnect", "0"}, {"LegendFlag", "1"}};
        // Stores the whole set with the one named value replaced, so the checks below also show
        // that a bad value does not disturb its neighbours.
        for (const auto &[n, v] : good)
            storeOption(n, n == name ? value : v);
        LoadOptionsKey();

        const auto box = [](OptionBox b) { return options().value(b); };
        const auto index = [](OptionList l) { return options().listIndex(l); };
        // An unreadable opt-in never becomes a yes (unreadableOptInNeverOptsIn).
        QCOMPARE(box(OptionBox::EmailOptionValue), 0);
        QCOMPARE(State().EmailOption, "0");
        QCOMPARE(box(OptionBox::ShowTicker), name == "ShowTicker" ? 1 : 0);
        // The default clear top box beside a stored clear bottom box leaves both clear.
        QCOMPARE(positions(), name == "TopScreenPosition" ? (Triple{0, 0, 0}) : (Triple{1, 0, 0}));
        QCOMPARE(box(OptionBox::ShowCurrentConditions), 0);
        QCOMPARE(box(OptionBox::ShowAlmanac), name == "ShowAlmanac" ? 1 : 0);
        QCOMPARE(index(OptionList::NWSIndexMax), name == "NWSUpdate" ? 3 : 0);
        // 2 is the default for a missing or bad value; 5 is the good value stored in the other
        // rows.
        QCOMPARE(index(OptionList::CurrentConditionsIndexMax), name == "CurrentConditionsUpdate" ? 2 : 5);
        QCOMPARE(index(OptionList::ForecastIndexMax), name == "ForecastUpdate" ? 11 : 1);
        QCOMPARE(index(OptionList::NexradIndexMax), 10);
        // No case for the row that spoils AutoConnect: the unreadable text gives 0, the same as
        // the good value stored in the other rows.
        QCOMPARE(box(OptionBox::AutoConnect), 0);
        QCOMPARE(State().AutoConnect, "0");
        QCOMPARE(State().LegendFlag, "1");
    }

    // The e-mail option goes out with the profile report and the auto-connect option dials
    // without asking: a stored value that cannot be read is never taken for a yes. Only a
    // missing one takes the default.
    void unreadableOptInNeverOptsIn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<OptionBox>("box");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("checked");
        // Both options go through the same eight cases, since the same rule holds for them: only a
        // missing value or "1" sets the box.
        for (const auto &[name, box] : {std::pair{"EmailOption", OptionBox::EmailOptionValue},
                                        std::pair{"AutoConnect", OptionBox::AutoConnect}}) {
            const QByteArray n(name);
            QTest::newRow((n + " missing").constData()) << QString(name) << box << QString("<missing>") << 1;
            QTest::newRow((n + " yes").constData()) << QString(name) << box << QString("1") << 1;
            QTest::newRow((n + " no").constData()) << QString(name) << box << QString("0") << 0;
            QTest::newRow((n + " word").constData()) << QString(name) << box << QString("yes") << 0;
            QTest::newRow((n + " huge").constData()) << QString(name) << box << QString("1e300") << 0;
            QTest::newRow((n + " two").constData()) << QString(name) << box << QString("2") << 0;
            QTest::newRow((n + " negative").constData()) << QString(name) << box << QString("-5") << 0;
            // A blank is a stored value that holds no number, so it gives 0 and not the default of
            // 1 that a missing one takes.
            QTest::newRow((n + " blank").constData()) << QString(name) << box << QString(" ") << 0;
        }
    }
    void unreadableOptInNeverOptsIn()
    {
        QFETCH(QString, name);
        QFETCH(OptionBox, box);
        QFETCH(QString, stored);
        QFETCH(int, checked);
        // The marker is not written; leaving the option out of the store is what makes it missing.
        if (stored != "<missing>")
            storeOption(name, stored);
        LoadOptionsKey();
        QCOMPARE(options().value(box), checked);
        // Each option is held twice, as a box and as text in the program state, and after loading
        // the two have to agree.
        QCOMPARE(name == "EmailOption" ? State().EmailOption : State().AutoConnect, QString::number(checked));
    }

    // Numbers of the Settings key become indexes and counts: out of range they count as
    // unreadable and take their defaults, so a hand edit or an interrupted removal never
    // makes the program index past its tables.
    void storedNumbersAreRangeChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("locationIndex");
        QTest::addColumn<QString>("locationIndexMax");
        QTest::addColumn<int>("trayIndex");
        // Stored beside them: Location 1, LocationIndexMax 2, TrayLocationIndex 2.
        QTest::newRow("Location past the last in use") << "Location" << "3" << 0 << "2" << 2;
        QTest::newRow("Location past the table") << "Location" << "7" << 0 << "2" << 2;
        QTest::newRow("Location negative") << "Location" << "-1" << 0 << "2" << 2;
        QTest::newRow("Location huge") << "Location" << "1e300" << 0 << "2" << 2;
        // A fraction is refused as a whole and not cut down to 1, so the index falls back to 0.
        QTest::newRow("Location fraction") << "Location" << "1.5" << 0 << "2" << 2;
        // The last index in use is itself allowed: 2 passes against a stored maximum of 2, while 3
        // in the first row does not.
        QTest::newRow("Location last in use") << "Location" << "2" << 2 << "2" << 2;
        // No zip codes are stored in this test, so an unreadable maximum finds no slots to go by
        // and becomes empty. Location 1 and tray location 2 then have no last index to exceed and
        // stay.
        QTest::newRow("LocationIndexMax huge") << "LocationIndexMax" << "1e300" << 1 << "" << 2;
        QTest::newRow("LocationIndexMax past the table") << "LocationIndexMax" << "5" << 1 << "" << 2;
        QTest::newRow("LocationIndexMax negative") << "LocationIndexMax" << "-1" << 1 << "" << 2;
        // A readable maximum of 0 leaves only slot 0, so both the location 1 and the tray location
        // 2 stored beside it lie past it and become 0.
        QTest::newRow("LocationIndexMax below Location") << "LocationIndexMax" << "0" << 0 << "0" << 0;
        QTest::newRow("TrayLocationIndex past the table") << "TrayLocationIndex" << "9" << 1 << "2" << 0;
        QTest::newRow("TrayLocationIndex huge") << "TrayLocationIndex" << "-1e300" << 1 << "2" << 0;
        QTest::newRow("TrayLocationIndex past the last in use") << "TrayLocationIndex" << "3" << 1 << "2" << 0;
    }
    void storedNumbersAreRangeChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(int, locationIndex);
        QFETCH(QString, locationIndexMax);
        QFETCH(int, trayIndex);
        storeSetting("Location", "1");
        storeSetting("LocationIndexMax", "2");
        storeSetting("TrayLocationIndex", "2");
        // Overwrites one of the three good values above, so each row has a single bad or
        // borderline value among sound ones.
        storeSetting(name, stored);
        LoadSettingsKey();
        QCOMPARE(State().LocationIndex, locationIndex);
        QCOMPARE(State().LocationIndexMax, locationIndexMax);
        QCOMPARE(State().TrayLocationIndex, trayIndex);
    }

    // A count that cannot be read beside stored locations is not a first run (whose Done would
    // overwrite slot 0 and drop the others): the last slot in use is the highest one holding
    // a zip code. The current and tray locations are then checked against it.
    void unreadableCountTakesTheStoredSlots_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QList<int>>("zipSlots");
        QTest::addColumn<QString>("loadedLast");
        QTest::addColumn<int>("trayIndex");
        // Slots 0 and 1 hold zip codes, so the last index becomes 1. The stored tray location 2
        // now lies past it and falls back to 0.
        QTest::newRow("huge, two stored") << "1e300" << QList<int>{0, 1} << "1" << 0;
        QTest::newRow("negative, two stored") << "-1" << QList<int>{0, 1} << "1" << 0;
        // Here the highest slot is 2, so the same stored tray location 2 is just within range and
        // stays.
        QTest::newRow("past the table, three stored") << "7" << QList<int>{0, 1, 2} << "2" << 2;
        // The highest slot counts, not the number of slots: two locations at 0 and 3 give "3", so
        // the one after the gap is not lost.
        QTest::newRow("fraction, a gap") << "1.5" << QList<int>{0, 3} << "3" << 2;
        // With no slot to go by the maximum stays empty, and the tray location is not held against
        // any last index.
        QTest::newRow("huge, none stored") << "1e300" << QList<int>{} << "" << 2;
        // The slots are consulted only when the count cannot be read. A readable "0" stands
        // although slot 1 also holds a zip code, and the tray location becomes 0.
        QTest::newRow("readable count holds") << "0" << QList<int>{0, 1} << "0" << 0;
    }
    void unreadableCountTakesTheStoredSlots()
    {
        QFETCH(QString, count);
        QFETCH(QList<int>, zipSlots);
        QFETCH(QString, loadedLast);
        QFETCH(int, trayIndex);
        for (int slot : zipSlots) {
            // Adding the slot number gives each location a zip code of its own, for example 60604
            // for slot 3.
            QCOMPARE(WriteRegistryValue("HKCU", LocationKeyPath(slot), "ZipCode", "S", QString::number(60601 + slot)), 0);
            QCOMPARE(WriteRegistryValue("HKCU", LocationKeyPath(slot), "Title", "S", "Place"), 0);
        }
        // A slot with other values but no zip code is not a location.
        QCOMPARE(WriteRegistryValue("HKCU", LocationKeyPath(4), "Title", "S", "left over"), 0);
        storeSetting("LocationIndexMax", count);
        storeSetting("TrayLocationIndex", "2");
        LoadSettingsKey();
        QCOMPARE(State().LocationIndexMax, loadedLast);
        QCOMPARE(State().TrayLocationIndex, trayIndex);
    }

    void storedHoursAndPlaceAreRangeChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");   // "centred" for the window place
        QTest::newRow("StartHourIndex huge") << "StartHourIndex" << "1e300" << "0";
        // 67 is already refused, while the row with 65 for the stop hour is accepted; a refused
        // start hour becomes "0" and a refused stop hour "59".
        QTest::newRow("StartHourIndex past the hours") << "StartHourIndex" << "67" << "0";
        QTest::newRow("StartHourIndex good") << "StartHourIndex" << "6" << "6";
        QTest::newRow("StopHourIndex negative") << "StopHourIndex" << "-2" << "59";
        QTest::newRow("StopHourIndex good") << "StopHourIndex" << "65" << "65";
        // The start time has no fixed default: a refused value leaves what the state held before
        // loading, here "held".
        QTest::newRow("GMTStartTime past the day") << "GMTStartTime" << "24" << "held";
        QTest::newRow("GMTStartTime huge") << "GMTStartTime" << "1e300" << "held";
        QTest::newRow("GMTStartTime good") << "GMTStartTime" << "19" << "19";
        QTest::newRow("Top huge") << "Top" << "1e300" << "centred";
        // A proper number, but divided by 15 it gives -40000, far outside any screen, so the
        // window is centred.
        QTest::newRow("Top off every screen") << "Top" << "-600000" << "centred";
        QTest::newRow("Left huge") << "Left" << "-1e300" << "centred";
        QTest::newRow("LegendFlag huge") << "LegendFlag" << "1e300" << "0";
        QTest::newRow("LegendFlag hidden") << "LegendFlag" << "1" << "1";
    }
    void storedHoursAndPlaceAreRangeChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        State().GMTStartTime = "held";
        // A good position is stored first, so a centred window can only come from the Top or Left
        // that a row overwrites.
        storeSetting("Top", "1500");
        storeSetting("Left", "3000");
        // LegendFlag belongs to the Options key and the other names to the Settings key, which is
        // why both keys are loaded below.
        if (name == "LegendFlag")
            storeOption(name, stored);
        else
            storeSetting(name, stored);
        LoadSettingsKey();
        LoadOptionsKey();
        const WeatherState &s = State();
        if (name == "StartHourIndex")
            QCOMPARE(s.StartHourIndex, loaded);
        else if (name == "StopHourIndex")
            QCOMPARE(s.StopHourIndex, loaded);
        else if (name == "GMTStartTime")
            QCOMPARE(s.GMTStartTime, loaded);
        else if (name == "LegendFlag")
            QCOMPARE(s.LegendFlag, loaded);
        else
            QCOMPARE(s.MainWindowPlacement.Centred, true);
    }

    // The names under which each value is stored, written out here from the Settings and
    // Options tables (not taken from the program), so a misspelt name shows.
    void valuesAreStoredUnderTheirNames()
    {
        const QStringList settingsNames{"Top", "Left", "Hosts", "Location", "LocationIndexMax",
                                        "TrayLocationIndex", "GMTStartTime", "ModelLocal",
                                        "ModelServer", "StartHourIndex", "StopHourIndex"};
        const QStringList optionsNames{"EmailAddress", "EmailOption", "ShowTicker", "TopScreenPosition",
                                       "BottomScreenPosition", "AlwaysOnTop", "ShowCurrentConditions",
                                       "ShowHourlyForecast", "Show3DayForecast", "ShowAlmanac",
                                       "NWSUpdate", "CurrentConditionsUpdate", "ForecastUpdate",
                                       "NexradUpdate", "AutoConnect", "LegendFlag"};
        // Saving writes exactly these names, and nothing else.
        State().MainWindowPlacement = WindowPlacement{false, 10, 20};
        // With a last index and a position that is not centred, these values are saved with
        // content and not as empty text.
        State().LocationIndexMax = "1";
        SaveSettingsKey();
        SaveOptionsKey();
        // Opens the store's file directly with QSettings, passing by the program's own read
        // functions, so the names appear exactly as they were written.
        QSettings file(SettingsStore::hiveFile(SettingsHive::CurrentUser), QSettings::IniFormat);
        file.beginGroup("Software/Quarrow/Skyvane/Settings");
        QStringList saved = file.childKeys();
        file.endGroup();
        file.beginGroup("Software/Quarrow/Skyvane/Options");
        QStringList savedOptions = file.childKeys();
        file.endGroup();
        QStringList expected = settingsNames;
        QStringList expectedOptions = optionsNames;
        // The order in which QSettings returns keys is not that of the lists above, so all four
        // are sorted before they are compared.
        for (QStringList *list : {&saved, &savedOptions, &expected, &expectedOptions})
            list->sort();
        QCOMPARE(saved, expected);
        QCOMPARE(savedOptions, expectedOptions);

        // Loading reads each from its own name.
        init();
        // No two of these values are alike, so a value read from another one's name shows up in
        // the comparisons below.
        const QList<std::pair<QString, QString>> settings{
            {"Top", "150"}, {"Left", "300"}, {"Hosts", "http://h/hosts.xml"}, {"Location", "3"},
            {"LocationIndexMax", "4"}, {"TrayLocationIndex", "2"}, {"GMTStartTime", "7"},
            {"ModelLocal", "local run"}, {"ModelServer", "server run"}, {"StartHourIndex", "6"},
            {"StopHourIndex", "65"}};
        for (const auto &[name, value] : settings)
            storeSetting(name, value);
        // The four list updates get the different indexes 4 to 7, so that two names swapped among
        // them would show.
        const QList<std::pair<QString, QString>> stored{
            {"EmailAddress", "a@b.org"}, {"EmailOption", "0"}, {"ShowTicker", "0"}, {"TopScreenPosition", "1"},
            {"BottomScreenPosition", "0"}, {"AlwaysOnTop", "0"}, {"ShowCurrentConditions", "0"},
            {"ShowHourlyForecast", "0"}, {"Show3DayForecast", "0"}, {"ShowAlmanac", "0"}, {"NWSUpdate", "4"},
            {"CurrentConditionsUpdate", "5"}, {"ForecastUpdate", "6"}, {"NexradUpdate", "7"},
            {"AutoConnect", "0"}, {"LegendFlag", "1"}};
        for (const auto &[name, value] : stored)
            storeOption(name, value);
        LoadSettingsKey();
        LoadOptionsKey();
        const WeatherState &s = State();
        // The stored 150 and 300 divided by 15.
        QCOMPARE(s.MainWindowPlacement.Top, 10.0);
        QCOMPARE(s.MainWindowPlacement.Left, 20.0);
        QCOMPARE(s.HostsURL, "http://h/hosts.xml");
        QCOMPARE(s.LocationIndex, 3);
        QCOMPARE(s.LocationIndexMax, "4");
        QCOMPARE(s.TrayLocationIndex, 2);
        QCOMPARE(s.GMTStartTime, "7");
        QCOMPARE(s.ModelLocal, "local run");
        QCOMPARE(s.ModelServer, "server run");
        QCOMPARE(s.StartHourIndex, "6");
        QCOMPARE(s.StopHourIndex, "65");
        QCOMPARE(s.EmailAddress, "a@b.org");
        QCOMPARE(s.EmailOption, "0");
        for (OptionBox box : {OptionBox::EmailOptionValue, OptionBox::ShowTicker, OptionBox::AlwaysOnTop,
                              OptionBox::ShowCurrentConditions, OptionBox::ShowHourlyForecast,
                              OptionBox::Show3DayForecast, OptionBox::ShowAlmanac, OptionBox::AutoConnect})
            QCOMPARE(options().value(box), 0);
        QCOMPARE(positions(), (Triple{1, 0, 0}));
        QCOMPARE(options().listIndex(OptionList::NWSIndexMax), 4);
        QCOMPARE(options().listIndex(OptionList::CurrentConditionsIndexMax), 5);
        QCOMPARE(options().listIndex(OptionList::ForecastIndexMax), 6);
        QCOMPARE(options().listIndex(OptionList::NexradIndexMax), 7);
        QCOMPARE(s.AutoConnect, "0");
        QCOMPARE(s.LegendFlag, "1");
    }

    void positionRulesRunDuringLoad_data()
    {
        QTest::addColumn<Triple>("stored");
        QTest::addColumn<Triple>("loaded");
        QTest::newRow("top") << Triple{1, 0, 0} << Triple{1, 0, 0};
        QTest::newRow("bottom, on top") << Triple{0, 1, 1} << Triple{0, 1, 1};
        // With top and bottom both stored the bottom box wins, as the two exclude each other.
        QTest::newRow("top and bottom") << Triple{1, 1, 0} << Triple{0, 1, 0};
        // Always on top goes with the bottom position here: stored together with top, it moves the
        // window to the bottom and stays set.
        QTest::newRow("top and on top") << Triple{1, 0, 1} << Triple{0, 1, 1};
        // All three clear is a state of its own. The default bottom box is not filled in, because
        // stored zeros are not missing values.
        QTest::newRow("none") << Triple{0, 0, 0} << Triple{0, 0, 0};
    }
    void positionRulesRunDuringLoad()
    {
        QFETCH(Triple, stored);
        QFETCH(Triple, loaded);
        // All three boxes are stored in each row, so no default takes part and the result comes
        // from the rules alone.
        storeOption("TopScreenPosition", QString::number(stored[0]));
        storeOption("BottomScreenPosition", QString::number(stored[1]));
        storeOption("AlwaysOnTop", QString::number(stored[2]));
        LoadOptionsKey();
        QCOMPARE(positions(), loaded);
    }
};

QTEST_GUILESS_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
