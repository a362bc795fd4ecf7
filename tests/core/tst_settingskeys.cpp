#include "core/Registry.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using Triple = QList<int>;

class TestSettingsKeys : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    static void storeSetting(const QString &name, const QString &value)
    {
        QCOMPARE(WriteRegistryValue("HKCU", SettingsKeyPath, name, "S", value), 0);
    }
    static void storeOption(const QString &name, const QString &value)
    {
        QCOMPARE(WriteRegistryValue("HKCU", OptionsKeyPath, name, "S", value), 0);
    }
    static QString stored(const QString &key, const QString &name)
    {
        QVariant result;
        return ReadRegistryValue("HKCU", key, name, "S", "<missing>", result) == 0 ? result.toString()
                                                                                   : QStringLiteral("<missing>");
    }
    static OptionsStore &options() { return State().SystemOptions; }
    static Triple positions()
    {
        return {options().value(OptionBox::TopScreenPosition), options().value(OptionBox::BottomScreenPosition),
                options().value(OptionBox::AlwaysOnTop)};
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());
        State().reset();
    }

    void firstStartTakesDefaults()
    {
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
        QCOMPARE(positions(), (Triple{0, 1, 0}));
        QCOMPARE(options().selectedText(OptionList::NWSIndexMax), "5");
        QCOMPARE(options().selectedText(OptionList::CurrentConditionsIndexMax), "15");
        QCOMPARE(options().selectedText(OptionList::ForecastIndexMax), "60");
        QCOMPARE(options().selectedText(OptionList::NexradIndexMax), "10");
    }

    void settingsRoundTrip()
    {
        WeatherState &s = State();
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
        QCOMPARE(stored(SettingsKeyPath, "Top"), "1200");
        QCOMPARE(stored(SettingsKeyPath, "Left"), "307.5");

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
        QTest::newRow("both") << "1500" << "3000" << false;
        QTest::newRow("top empty") << "" << "3000" << true;
        QTest::newRow("left empty") << "1500" << "" << true;
        QTest::newRow("top not a number") << "high" << "3000" << true;
        QTest::newRow("left half a number") << "1500" << "30x" << true;
    }
    void placement()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(bool, centred);
        storeSetting("Top", top);
        storeSetting("Left", left);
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
        SaveSettingsKey();
        QCOMPARE(stored(SettingsKeyPath, "Top"), "");
        QCOMPARE(stored(SettingsKeyPath, "Left"), "");
        const WindowPlacement centre = CentredPlacement(1280, 1024, 800, 590);
        QCOMPARE(centre.Top, 217.0);
        QCOMPARE(centre.Left, 240.0);
        QCOMPARE(CentredPlacement(1025, 768, 800, 590).Left, 112.5);
    }

    void indexesBecomeNumbers_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("locationIndex");
        QTest::addColumn<QString>("loadedLast");
        QTest::newRow("plain") << "1" << "4" << 1 << "4";
        QTest::newRow("leading number") << " 2 " << "3 slots" << 2 << "3";
        QTest::newRow("no number") << "x" << "x" << 0 << "0";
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
        SaveSettingsKey();
        QCOMPARE(stored(SettingsKeyPath, "LocationIndexMax"), "");
        State().reset();
        LoadSettingsKey();
        QVERIFY(!State().hasLocations());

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
        State().AutoConnect = "1";
        SaveOptionsKey();
        QCOMPARE(stored(OptionsKeyPath, "EmailAddress"), "first@example.org");
        QCOMPARE(stored(OptionsKeyPath, "NexradUpdate"), "-1");
        QCOMPARE(stored(OptionsKeyPath, "AutoConnect"), "0");
        QCOMPARE(State().AutoConnect, "1"); // saving does not change the program-wide copy

        State().reset();
        LoadOptionsKey();
        QCOMPARE(State().EmailAddress, "first@example.org");
        QCOMPARE(options().text(OptionText::Email1Value), "first@example.org");
        QCOMPARE(options().text(OptionText::Email2Value), "first@example.org");
        QCOMPARE(State().EmailOption, "0");
        QCOMPARE(options().value(OptionBox::EmailOptionValue), 0);
        QCOMPARE(options().value(OptionBox::ShowTicker), 0);
        QCOMPARE(positions(), (Triple{1, 0, 0}));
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
        LoadOptionsKey();
        QCOMPARE(options().listIndex(list), whenMissing);
        storeOption(name, "-1");
        State().reset();
        LoadOptionsKey();
        QCOMPARE(options().listIndex(list), whenMinusOne);
    }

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
        QTest::newRow("list index past the entries") << "NWSUpdate" << "9";
        QTest::newRow("list index not a number") << "ForecastUpdate" << "hourly";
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
        for (const auto &[n, v] : good)
            storeOption(n, n == name ? value : v);
        LoadOptionsKey();

        const auto box = [](OptionBox b) { return options().value(b); };
        const auto index = [](OptionList l) { return options().listIndex(l); };
        QCOMPARE(box(OptionBox::EmailOptionValue), name == "EmailOption" ? 1 : 0);
        QCOMPARE(State().EmailOption, name == "EmailOption" ? "1" : "0");
        QCOMPARE(box(OptionBox::ShowTicker), name == "ShowTicker" ? 1 : 0);
        // The default clear top box beside a stored clear bottom box leaves both clear.
        QCOMPARE(positions(), name == "TopScreenPosition" ? (Triple{0, 0, 0}) : (Triple{1, 0, 0}));
        QCOMPARE(box(OptionBox::ShowCurrentConditions), 0);
        QCOMPARE(box(OptionBox::ShowAlmanac), name == "ShowAlmanac" ? 1 : 0);
        QCOMPARE(index(OptionList::NWSIndexMax), name == "NWSUpdate" ? 3 : 0);
        QCOMPARE(index(OptionList::CurrentConditionsIndexMax), name == "CurrentConditionsUpdate" ? 2 : 5);
        QCOMPARE(index(OptionList::ForecastIndexMax), name == "ForecastUpdate" ? 11 : 1);
        QCOMPARE(index(OptionList::NexradIndexMax), 10);
        QCOMPARE(box(OptionBox::AutoConnect), name == "AutoConnect" ? 1 : 0);
        QCOMPARE(State().AutoConnect, name == "AutoConnect" ? "1" : "0");
        QCOMPARE(State().LegendFlag, "1");
    }

    void positionRulesRunDuringLoad_data()
    {
        QTest::addColumn<Triple>("stored");
        QTest::addColumn<Triple>("loaded");
        QTest::newRow("top") << Triple{1, 0, 0} << Triple{1, 0, 0};
        QTest::newRow("bottom, on top") << Triple{0, 1, 1} << Triple{0, 1, 1};
        QTest::newRow("top and bottom") << Triple{1, 1, 0} << Triple{0, 1, 0};
        QTest::newRow("top and on top") << Triple{1, 0, 1} << Triple{0, 1, 1};
        QTest::newRow("none") << Triple{0, 0, 0} << Triple{0, 0, 0};
    }
    void positionRulesRunDuringLoad()
    {
        QFETCH(Triple, stored);
        QFETCH(Triple, loaded);
        storeOption("TopScreenPosition", QString::number(stored[0]));
        storeOption("BottomScreenPosition", QString::number(stored[1]));
        storeOption("AlwaysOnTop", QString::number(stored[2]));
        LoadOptionsKey();
        QCOMPARE(positions(), loaded);
    }
};

QTEST_GUILESS_MAIN(TestSettingsKeys)
#include "tst_settingskeys.moc"
