// Writing a location into LocationProfiles and reading its choices back: the field mapping
// with its rounding and reordering, the fields never written, the edit mode, the threshold
// lists' items, and the round trip through the stored texts.

#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "setup/LocationProfileWriters.h"

#include <QTest>

namespace {

// A lookup of New York with its coordinates as the server sends them.
LocationRecord NewYork()
{
    // The values stand in the order of the reply's fields and are copied by position, so their
    // order matters. The title is no part of a reply and is set apart.
    LocationRecord r;
    const QStringList values{"10001", "New York", "NY", "New York", "212", "-5", "40.7128", "-74.0061", "OKX",
                             "KOKX", "40.8655", "-72.8638", "http://radar.example/nexrad", "New York", "1"};
    for (int i = 0; i < values.size(); ++i)
        r[static_cast<size_t>(i)] = values[i];
    r[RecordTitle] = QStringLiteral("Home");
    return r;
}

// Every other box checked and thresholds away from their defaults.
AlertChoices Mixed()
{
    // Taking every second box gives neighbours different values, so a box stored in the cell next
    // to its own is noticed.
    AlertChoices c;
    for (int i = 0; i < AlertBoxCount; i += 2)
        c.Boxes[static_cast<size_t>(i)] = true;
    // Thresholds are kept as the list shows them: a blank takes the place of the minus sign and
    // another follows the number, hence " 100 " but "-10 ".
    c.threshold(ThresholdList::MaximumTemperatureValue) = QStringLiteral(" 100 ");
    c.threshold(ThresholdList::HeatIndexValue) = QStringLiteral(" 0 ");
    c.threshold(ThresholdList::MinimumTemperatureValue) = QStringLiteral("-10 ");
    c.threshold(ThresholdList::WindChillValue) = QStringLiteral("-80 ");
    c.threshold(ThresholdList::WindSpeedValue) = QStringLiteral(" 45 ");
    return c;
}

// Flips the boxes and keeps the thresholds. Together with Mixed it puts every box through both
// states.
AlertChoices Complement(const AlertChoices &c)
{
    AlertChoices out = c;
    for (bool &b : out.Boxes)
        b = !b;
    return out;
}

bool Same(const AlertChoices &a, const AlertChoices &b)
{
    return a.Boxes == b.Boxes && a.Thresholds == b.Thresholds;
}

LocationProfile &Slot(int slot)
{
    return State().LocationProfiles[static_cast<size_t>(slot)];
}

} // namespace

// Most tests store a record and choices with SetProfile, then look at the cells directly or read
// them back through StoredAlertChoices. The tests share the program's state, so it is emptied
// before each one and a cell that is filled afterwards was written by the test itself.
class TestLocationProfileWriters : public QObject
{
    Q_OBJECT
private slots:
    void init() { State().reset(); }

    void newLocationMapsTheLookup()
    {
        InitializeProfile(2);
        // The third argument is the edit mode. With 0 the lookup's fields are stored along with
        // the title and choices; with 1 the lookup's fields are left alone.
        SetProfile(2, NewYork(), 0, Mixed());
        const LocationProfile &p = Slot(2);
        // Not every value is copied as it came: the place's coordinates are rounded to two
        // decimals, 40.7128 to 40.71, and the radar station goes to small letters, KOKX to kokx.
        // The radar's own coordinates keep all their digits.
        const QList<std::pair<int, QString>> expected{
            {Profile::ZipCode, "10001"},        {Profile::City, "New York"},      {Profile::State, "NY"},
            {Profile::County, "New York"},      {Profile::AreaCode, "212"},       {Profile::TimeZone, "-5"},
            {Profile::Latitude, "40.71"},       {Profile::Longitude, "-74.01"},   {Profile::Title, "Home"},
            {Profile::StateLong, "New York"},   {Profile::Dst, "1"},              {Profile::NWSForecastOffice, "OKX"},
            {Profile::NEXRADLocation, "kokx"},  {Profile::NEXRADLatitude, "40.8655"},
            {Profile::NEXRADLongitude, "-72.8638"}, {Profile::NEXRADServer, "http://radar.example/nexrad"},
        };
        for (const auto &[field, value] : expected)
            QCOMPARE(p[field], value);
    }

    void choicesAreStoredAsTheControlsShowThem()
    {
        AlertChoices c;
        c.box(AlertBox::TornadoWatch) = true;
        c.box(AlertBox::ChanceThunderstorm) = true;
        c.box(AlertBox::NWSAlertEmail) = true; // greyed out or not, its mark is stored
        c.threshold(ThresholdList::MaximumTemperatureValue) = QStringLiteral(" 90 ");
        c.threshold(ThresholdList::MinimumTemperatureValue) = QStringLiteral("-10 ");
        SetProfile(0, NewYork(), 0, c);
        const LocationProfile &p = Slot(0);
        QCOMPARE(p[Profile::TornadoWatch], "1");
        // A clear box is stored as "0" and not left empty, so after a store an empty cell means
        // that nothing was written there.
        QCOMPARE(p[Profile::TornadoWarning], "0");
        // The watch, warning and chance boxes of one kind of weather have similar names; checking
        // a marked cell beside an unmarked one shows that they are not swapped.
        QCOMPARE(p[Profile::ThunderstormChance], "1");
        QCOMPARE(p[Profile::Thunderstorm], "0");
        QCOMPARE(p[Profile::NWSAlertEmail], "1");
        QCOMPARE(p[Profile::MaximumTemperatureThreshold], " 90 ");
        QCOMPARE(p[Profile::MinimumTemperatureThreshold], "-10 ");
        QCOMPARE(p[Profile::NWSAlertVoice], "0");
        QCOMPARE(p[Profile::SKYVAlertVoice], "0");
    }

    // Fields no control feeds stay empty after a new location, and keep their values when an
    // edit stores the slot again.
    void fieldsNeverWritten()
    {
        InitializeProfile(2);
        SetProfile(2, NewYork(), 0, Mixed());
        for (int field : {16, 17, 18, 19, 20, 27, 28, 29, 32, 37, 40, 46, 51, 57, 60, 63, 93, 104, 109, 110})
            QVERIFY2(Slot(2)[field].isEmpty(), qPrintable(QString::number(field)));

        // Each cell gets a text with its own number, so the test can tell a cell that was left
        // alone from one that was overwritten or filled from another cell.
        for (int field = 0; field < ProfileCells; ++field)
            Slot(1)[field] = QStringLiteral("kept %1").arg(field);
        // The record passed here is a full New York lookup, yet in edit mode only its title may
        // reach the slot.
        SetProfile(1, NewYork(), 1, Complement(Mixed()));
        // These are the title and the cells of the alert choices. A new alert control needs its
        // cell added here, or the loop below reports it as changed.
        const QList<int> written{Profile::Title, 30, 31, 38, 39, 50, 54, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79,
                                 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 100, 101, 102, 103, 105, 106, 107, 108};
        // Checks both directions: a listed cell must have lost its marker, and one not listed must
        // still hold exactly its own.
        for (int field = 0; field < ProfileCells; ++field) {
            if (written.contains(field))
                QVERIFY2(!Slot(1)[field].startsWith("kept"), qPrintable(QString::number(field)));
            else
                QCOMPARE(Slot(1)[field], QStringLiteral("kept %1").arg(field));
        }
        QCOMPARE(Slot(1)[Profile::Title], "Home");
    }

    void slotOutsideTheTableWritesNothing()
    {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, SetProfile(5, NewYork(), 0, Mixed()));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, InitializeProfile(-1));
        // The exception alone is not enough. All slots must still be empty, which means the slot
        // number is checked before the first cell is written.
        for (const LocationProfile &p : State().LocationProfiles)
            for (const QString &cell : p.cells)
                QVERIFY(cell.isEmpty());
    }

    void choicesComeBackAsStored()
    {
        for (const AlertChoices &choices : {Mixed(), Complement(Mixed()), AlertChoices{}}) {
            AlertChoices withLists = choices;
            // An AlertChoices made without values has empty thresholds, but reading a slot gives
            // list items. Empty ones are therefore set to their list's default first, or the third
            // set could not compare equal.
            for (int i = 0; i < ThresholdListCount; ++i) {
                QString &t = withLists.Thresholds[static_cast<size_t>(i)];
                if (t.isEmpty())
                    t = ThresholdItems(static_cast<ThresholdList>(i)).at(DefaultThresholdIndex(static_cast<ThresholdList>(i)));
            }
            SetProfile(3, NewYork(), 0, withLists);
            QVERIFY(Same(StoredAlertChoices(3), withLists));
            // Stored again unchanged, every field stays as it was.
            const LocationProfile before = Slot(3);
            // Opening a location for editing and finishing without a change must alter nothing, so
            // what was read is stored again in edit mode and all cells are compared.
            SetProfile(3, NewYork(), 1, StoredAlertChoices(3));
            QVERIFY(Slot(3).cells == before.cells);
        }
    }

    // Stored texts a control cannot take read as clear boxes and default list items.
    void unreadableStoredChoices_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("as written") << "1" << " 100 " << true << " 100 ";
        // The text is matched by its number and comes back as the list's own item: "100" is shown
        // as " 100 ".
        QTest::newRow("without blanks") << "1" << "100" << true << " 100 ";
        QTest::newRow("empty") << "" << "" << false << " 90 ";
        QTest::newRow("words") << "yes" << "hot" << false << " 90 ";
        // Only "1" marks a box, so "2" reads as clear. 121 is a whole number but one past the end
        // of the list, and gives the default rather than the nearest item, 120.
        QTest::newRow("outside the list") << "2" << " 121 " << false << " 90 ";
        QTest::newRow("not whole") << "0" << " 90.5 " << false << " 90 ";
    }
    void unreadableStoredChoices()
    {
        QFETCH(QString, box);
        QFETCH(QString, threshold);
        QFETCH(bool, checked);
        QFETCH(QString, shown);
        Slot(0)[Profile::MaximumTemperature] = box;
        Slot(0)[Profile::MaximumTemperatureThreshold] = threshold;
        const AlertChoices c = StoredAlertChoices(0);
        QCOMPARE(c.box(AlertBox::MaximumTemperature), checked);
        QCOMPARE(c.threshold(ThresholdList::MaximumTemperatureValue), shown);
        // Nothing was stored for the wind speed, so its default shows that one unreadable or
        // missing threshold does not affect another list.
        QCOMPARE(c.threshold(ThresholdList::WindSpeedValue), " 30 ");
    }

    void thresholdItems_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("item");
        const int temperature = static_cast<int>(ThresholdList::MaximumTemperatureValue);
        const int wind = static_cast<int>(ThresholdList::WindSpeedValue);
        // Temperatures start at -80, so the index is the value plus 80: -1 is at 79, 0 at 80 and
        // 90 at 170. The wind list starts at 0, where index and value are the same.
        QTest::newRow("-80") << temperature << 0 << "-80 ";
        QTest::newRow("-1") << temperature << 79 << "-1 ";
        QTest::newRow("0") << temperature << 80 << " 0 ";
        QTest::newRow("90") << temperature << 170 << " 90 ";
        QTest::newRow("120") << temperature << 200 << " 120 ";
        QTest::newRow("wind 0") << wind << 0 << " 0 ";
        QTest::newRow("wind 30") << wind << 30 << " 30 ";
        QTest::newRow("wind 100") << wind << 100 << " 100 ";
    }
    void thresholdItems()
    {
        QFETCH(int, list);
        QFETCH(int, index);
        QFETCH(QString, item);
        const auto l = static_cast<ThresholdList>(list);
        QCOMPARE(ThresholdItems(l).at(index), item);
        // Looks the item up the other way round, so that the text and its position agree in both
        // directions.
        QCOMPARE(ThresholdIndex(l, item), std::optional<int>(index));
    }

    void thresholdListsAndDefaults()
    {
        // Both ends count: -80 to 120 makes 201 items, and 0 to 100 makes 101.
        QCOMPARE(ThresholdItems(ThresholdList::HeatIndexValue).size(), 201);
        QCOMPARE(ThresholdItems(ThresholdList::WindSpeedValue).size(), 101);
        QStringList defaults;
        for (int i = 0; i < ThresholdListCount; ++i)
            defaults << ThresholdItems(static_cast<ThresholdList>(i)).at(DefaultThresholdIndex(static_cast<ThresholdList>(i)));
        QCOMPARE(defaults, (QStringList{" 90 ", " 90 ", " 32 ", " 32 ", " 30 "}));
        // A number outside the list has no index at all and is not moved to the nearest end. The
        // caller has to handle the empty result.
        QCOMPARE(ThresholdIndex(ThresholdList::WindSpeedValue, " 101 "), std::nullopt);
        QCOMPARE(ThresholdIndex(ThresholdList::WindSpeedValue, "-1 "), std::nullopt);
    }
};

QTEST_MAIN(TestLocationProfileWriters)
#include "tst_locationprofilewriters.moc"
