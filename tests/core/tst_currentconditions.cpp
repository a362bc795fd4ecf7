/*
 * Follows current conditions from the location slots to the stored observations, using hand-built
 * XML in place of a server. LocationQuery() turns slots into a query, ApplyServerMeta() stores the
 * server's stamps, SlotsDueForConditions() lists the slots whose server stamp differs from the
 * held one, and ApplyCurrentConditions() fills those slots from the reply. Reply entries go to due
 * slots by position, so the list passed in must be the one the reply was asked for. A successful
 * fill also brings the held stamp up to date, which ends the slot's being due. The steps share the
 * global State(), which the tests rebuild for themselves.
 */
#include "core/CurrentConditions.h"
#include "core/LocationQuery.h"
#include "core/WeatherState.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Input for one location of CurrentReply(). The station name fills the first City element and the
// city the second, while ic and wd go in as the raw texts of the reply.
struct Place
{
    QString zip, station, city, state, ic, wd;
};

// A current-conditions reply as the server writes it: per location the station's City and
// State first, the place's second, then the observation.
QString CurrentReply(const QList<Place> &places)
{
    QString xml = "<current>";
    for (const Place &p : places) {
        // Most values carry the zip, as in "tf-60601", so a value that lands in the wrong slot
        // shows up at once. Both State elements get the same text, which leaves City as the one
        // that tells whether the first or the second of a pair was read. The single arg() call
        // replaces the markers in one pass, so a percent sign inside a value is not taken for a
        // marker.
        xml += QString("<location><pc>%1</pc><Obs_TS_UTC>stamp</Obs_TS_UTC>"
                       "<station><City>%2</City><State>%4</State></station>"
                       "<City>%3</City><State>%4</State>"
                       "<Lt>lt-%1</Lt><Desc>desc-%1</Desc><Ic>%5</Ic><Tf>tf-%1</Tf><At>at-%1</At>"
                       "<Df>df-%1</Df><Rh>rh-%1</Rh><Wd>%6</Wd><Ws>ws-%1</Ws><Vi>vi-%1</Vi>"
                       "<Avg_H>hi-%1</Avg_H><Avg_L>lo-%1</Avg_L><Slp>slp-%1</Slp></location>")
                   .arg(p.zip, p.station, p.city, p.state, p.ic, p.wd);
    }
    return xml + "</current>";
}

// Prepares up to five locations, the number of zips listed, and leaves none of them due. The other
// values are recognisable old ones, so a test can tell a slot that was left alone from one that
// was filled or blanked.
void SetUpLocations(int count)
{
    State().reset();
    State().AppPath = "/opt/skyvane";
    // Holds the last index as text, not the count: three locations give "2".
    State().LocationIndexMax = QString::number(count - 1);
    const QStringList zips{"10001", "60601", "94105", "33101", "80202"};
    for (int i = 0; i < count; ++i) {
        State().LocationProfiles[i][Profile::ZipCode] = zips[i];
        // Equal stamps mean the slot is current. Tests make a slot due by changing ObsTimeServer
        // alone.
        State().CurrentObservations[i].ObsTimeLocal = "1/1/2024 1:00:00 AM";
        State().CurrentObservations[i].ObsTimeServer = "1/1/2024 1:00:00 AM";
        State().CurrentObservations[i].City = "old city " + QString::number(i);
        State().AlmanacRecords[i].AverageHigh = "old high";
        State().AlmanacRecords[i].SunRise = "7:00 AM";
    }
}

// The station names differ from the cities so that reading the wrong City of a pair fails. The
// zips are those SetUpLocations() gives slots 1 and 4.
const Place Chicago{"60601", "O'Hare", "Chicago", "IL", "rain.gif", "270"};
const Place Denver{"80202", "Stapleton", "Denver", "CO", "snow.gif", "90"};

} // namespace

// There is no init() here, so each test has to reset State() itself, mostly through
// SetUpLocations(); otherwise it would start from what the previous one left.
class TestCurrentConditions : public QObject
{
    Q_OBJECT

private slots:
    void queryList_data()
    {
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<QString>("query");
        QTest::newRow("one") << QList<int>{1} << "pc=60601";
        // The separator must depend on the position in the list and not on the slot number;
        // otherwise a list starting at slot 2 would begin with "&".
        QTest::newRow("first included is not slot 0") << QList<int>{2, 4} << "pc=94105&pc=80202";
        QTest::newRow("all") << QList<int>{0, 1, 2} << "pc=10001&pc=60601&pc=94105";
        QTest::newRow("none") << QList<int>{} << "";
        // The zip that queryList() puts in slot 3 is "1&2= x/". Unencoded, its "&" and "=" would
        // break the query into further parameters.
        QTest::newRow("encoded") << QList<int>{3} << "pc=1%262%3D%20x%2F";
    }
    void queryList()
    {
        QFETCH(QList<int>, targets);
        QFETCH(QString, query);
        SetUpLocations(5);
        State().LocationProfiles[3][Profile::ZipCode] = "1&2= x/";
        // The span only points into targets, which stays alive until the call returns.
        QCOMPARE(LocationQuery(std::span<const int>(targets.data(), targets.size())), query);
    }

    void metaCopiesStamps()
    {
        SetUpLocations(3);
        State().ModelServer = "old run";
        State().ModelServerTrip = "old trip";
        // Two location elements for three slots: the first goes to slot 0, the second to slot 1,
        // and slot 2 gets none.
        ApplyServerMeta(XmlDocument(
            "<meta><Model_TS_UTC>run 2</Model_TS_UTC><Model_TS_UTC_Trip>trip 2</Model_TS_UTC_Trip>"
            "<location><Obs_TS_UTC>a</Obs_TS_UTC></location><location><Obs_TS_UTC>b</Obs_TS_UTC></location></meta>"));
        QCOMPARE(State().ModelServer, QString("run 2"));
        QCOMPARE(State().ModelServerTrip, QString("trip 2"));
        QCOMPARE(State().CurrentObservations[0].ObsTimeServer, QString("a"));
        QCOMPARE(State().CurrentObservations[1].ObsTimeServer, QString("b"));
        // A slot without an element keeps its stamp; the held stamps are never touched.
        QCOMPARE(State().CurrentObservations[2].ObsTimeServer, QString("1/1/2024 1:00:00 AM"));
        QCOMPARE(State().CurrentObservations[0].ObsTimeLocal, QString("1/1/2024 1:00:00 AM"));
        // Slots 0 and 1 now hold "a" and "b" against the old held stamp, so both are due; slot 2
        // still has two equal stamps.
        QCOMPARE(SlotsDueForConditions(), (std::vector<int>{0, 1}));
    }

    void metaWithoutModelTagsKeepsThem_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("no model tag") << "<meta><location><Obs_TS_UTC>a</Obs_TS_UTC></location></meta>";
        QTest::newRow("empty reply") << "";
        // The model tag is there but never closed, so its "x" must not replace "run 1".
        QTest::newRow("not XML") << "<meta><Model_TS_UTC>x";
    }
    void metaWithoutModelTagsKeepsThem()
    {
        QFETCH(QString, reply);
        SetUpLocations(2);
        State().ModelServer = "run 1";
        State().ModelServerTrip = "trip 1";
        ApplyServerMeta(XmlDocument(reply));
        QCOMPARE(State().ModelServer, QString("run 1"));
        QCOMPARE(State().ModelServerTrip, QString("trip 1"));
    }

    void fillsChangedSlotsByPosition()
    {
        SetUpLocations(5);
        // Stamps are compared as text and need not be dates: "new 1" makes a slot due just by
        // differing.
        State().CurrentObservations[1].ObsTimeServer = "new 1";
        State().CurrentObservations[4].ObsTimeServer = "new 4";
        const std::vector<int> due = SlotsDueForConditions();
        QCOMPARE(due, (std::vector<int>{1, 4}));
        // The first entry goes to due[0], slot 1, and the second to due[1], slot 4. Using the
        // entry's own number as the slot would put Chicago in slot 0.
        QVERIFY(ApplyCurrentConditions(XmlDocument(CurrentReply({Chicago, Denver})), due));

        const CurrentObservation &chicago = State().CurrentObservations[1];
        QCOMPARE(chicago.City, QString("Chicago"));   // the second of each pair
        QCOMPARE(chicago.State, QString("IL"));
        QCOMPARE(chicago.Lt, QString("lt-60601"));
        QCOMPARE(chicago.Desc, QString("desc-60601"));
        // The reply has only the file name; the path is built from AppPath and its icons folder.
        QCOMPARE(chicago.Icon, QString("/opt/skyvane/icons/rain.gif"));
        QCOMPARE(chicago.Tf, QString("tf-60601"));
        QCOMPARE(chicago.At, QString("at-60601"));
        QCOMPARE(chicago.Df, QString("df-60601"));
        QCOMPARE(chicago.Rh, QString("rh-60601"));
        // 270 degrees becomes "W", padded on the left to three characters; 90 degrees for Denver
        // becomes "  E" in the same way.
        QCOMPARE(chicago.Wd, QString("  W"));      // compass text, never "270"
        QCOMPARE(chicago.Ws, QString("ws-60601"));
        QCOMPARE(chicago.Vi, QString("vi-60601"));
        QCOMPARE(chicago.Slp, QString("slp-60601"));
        QCOMPARE(chicago.ObsTimeLocal, QString("new 1"));
        // The averages arrive in the same reply but are stored in the almanac record of the same
        // slot.
        QCOMPARE(State().AlmanacRecords[1].AverageHigh, QString("hi-60601"));
        QCOMPARE(State().AlmanacRecords[1].AverageLow, QString("lo-60601"));
        QCOMPARE(State().AlmanacRecords[1].SunRise, QString("7:00 AM"));   // not this reply's

        QCOMPARE(State().CurrentObservations[4].City, QString("Denver"));
        QCOMPARE(State().CurrentObservations[4].Wd, QString("  E"));
        QCOMPARE(State().CurrentObservations[4].ObsTimeLocal, QString("new 4"));
        // Unchanged slots are not touched.
        QCOMPARE(State().CurrentObservations[0].City, QString("old city 0"));
        QCOMPARE(State().CurrentObservations[2].City, QString("old city 2"));
        // The fill copied "new 1" and "new 4" into the held stamps, so the stamps agree again and
        // a second round would ask for nothing.
        QVERIFY(SlotsDueForConditions().empty());
    }

    // The name from the reply becomes part of a local path, so one holding a path separator yields
    // no icon instead of a path outside the icons folder. An empty name also yields an empty text,
    // not the bare folder.
    void iconNameMustBePlain_data()
    {
        QTest::addColumn<QString>("ic");
        QTest::addColumn<QString>("icon");
        QTest::newRow("plain") << "ntsra.gif" << "/opt/skyvane/icons/ntsra.gif";
        QTest::newRow("climbs out") << "../../.ssh/id" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
        QTest::newRow("backslash") << "..\\x.gif" << "";
        QTest::newRow("empty") << "" << "";
    }
    void iconNameMustBePlain()
    {
        QFETCH(QString, ic);
        QFETCH(QString, icon);
        SetUpLocations(1);
        // Makes slot 0 due; without it the reply would have no slot to fill.
        State().CurrentObservations[0].ObsTimeServer = "new";
        Place p = Chicago;
        p.ic = ic;
        // A refused icon name does not fail the reply: the call still returns true and only the
        // icon is left empty.
        QVERIFY(ApplyCurrentConditions(XmlDocument(CurrentReply({p})), SlotsDueForConditions()));
        QCOMPARE(State().CurrentObservations[0].Icon, icon);
    }

    // A reply that cannot be matched to every location asked for changes nothing, so no slot
    // is blanked or given another place's weather, and all stay due.
    void incompleteReplyChangesNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("failed transfer") << QString();
        QTest::newRow("not XML") << "Service Unavailable";
        // One entry for two due slots: nothing tells by position which slot Denver belongs to, so
        // neither may be filled.
        QTest::newRow("one zip unknown to the server") << CurrentReply({Denver});
        // Takes Lt out of Denver only, leaving one Lt for two slots. The two replies are joined as
        // text, so the next line wraps them in <r> to give the document a single root.
        QString noLt = CurrentReply({Chicago}) + CurrentReply({Denver}).remove(QRegularExpression("<Lt>[^<]*</Lt>"));
        QTest::newRow("no Lt for one location") << "<r>" + noLt + "</r>";
        QString onePair = CurrentReply({Chicago, Denver});
        // The lazy match removes each station block separately. A greedy one would cut from the
        // first <station> to the last </station> and take Chicago's own values along. What remains
        // is two City elements where two locations need four.
        onePair.replace(QRegularExpression("<station>.*?</station>"), "");
        QTest::newRow("one City per location") << onePair;
    }
    void incompleteReplyChangesNothing()
    {
        QFETCH(QString, reply);
        SetUpLocations(3);
        State().CurrentObservations[0].ObsTimeServer = "new 0";
        State().CurrentObservations[2].ObsTimeServer = "new 2";
        // A copy, not a reference, because State() is the object the call could change.
        const WeatherState before = State();
        QVERIFY(!ApplyCurrentConditions(XmlDocument(reply), SlotsDueForConditions()));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(State().CurrentObservations[i].City, before.CurrentObservations[i].City);
            QCOMPARE(State().AlmanacRecords[i].AverageHigh, QString("old high"));
        }
        // The stamps must stay different as well; a held stamp updated here would hide the failure
        // and the slots would not be asked for again.
        QCOMPARE(SlotsDueForConditions(), (std::vector<int>{0, 2}));
    }

    // City and Lt key a location's entry; another tag the reply lacks (for every location or
    // for the last one) leaves that value empty, and the location is current all the same.
    void missingOtherTagLeavesItsValueEmpty_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("forAll");
        // Six tags with two rows each give twelve cases. Avg_H stands for the values kept in the
        // almanac record, the others for those in the observation.
        for (const char *tag : {"Slp", "Desc", "Ic", "Wd", "Avg_H", "Vi"}) {
            QTest::newRow(qPrintable(QString(tag) + " for every location")) << QString(tag) << true;
            QTest::newRow(qPrintable(QString(tag) + " for the last location")) << QString(tag) << false;
        }
    }
    void missingOtherTagLeavesItsValueEmpty()
    {
        QFETCH(QString, tag);
        QFETCH(bool, forAll);
        // Matches one element with plain text inside, such as <Vi>vi-80202</Vi>, whatever the
        // value.
        const QRegularExpression element("<" + tag + ">[^<]*</" + tag + ">");
        QString first = CurrentReply({Chicago});
        if (forAll)
            first.remove(element);
        // Denver, the last location, loses the tag in both variants; Chicago loses it only when
        // forAll is set. In the other variant the reply therefore has one such element for two
        // slots, and slot 2 must not pick up Chicago's.
        const QString reply = "<r>" + first + CurrentReply({Denver}).remove(element) + "</r>";
        SetUpLocations(3);
        State().CurrentObservations[0].ObsTimeServer = "new 0";
        State().CurrentObservations[2].ObsTimeServer = "new 2";
        // Old values are planted so that a value merely left in place differs from one that was
        // emptied. AverageHigh already has "old high" from SetUpLocations().
        State().CurrentObservations[2].Slp = "old";
        State().CurrentObservations[2].Desc = "old";
        State().CurrentObservations[2].Icon = "old";
        State().CurrentObservations[2].Wd = "old";
        State().CurrentObservations[2].Vi = "old";

        QVERIFY(ApplyCurrentConditions(XmlDocument(reply), SlotsDueForConditions()));
        // Reads the stored field that belongs to the tag under test; Avg_H, the one tag not named,
        // falls through to the almanac's AverageHigh.
        const auto value = [&](int slot) {
            const CurrentObservation &o = State().CurrentObservations[slot];
            return tag == "Slp" ? o.Slp : tag == "Desc" ? o.Desc : tag == "Ic" ? o.Icon : tag == "Wd" ? o.Wd
                 : tag == "Vi" ? o.Vi : State().AlmanacRecords[slot].AverageHigh;
        };
        // Slots 0 and 2 have the zips 10001 and 94105, yet they take the entries for 60601 and
        // 80202: position decides, and the <pc> value is not matched against the slot.
        QCOMPARE(State().CurrentObservations[0].City, QString("Chicago"));
        QCOMPARE(State().CurrentObservations[2].City, QString("Denver"));
        QCOMPARE(State().CurrentObservations[2].Tf, QString("tf-80202"));
        QCOMPARE(value(2), QString());
        if (forAll)
            QCOMPARE(value(0), QString());
        else
            QVERIFY(!value(0).isEmpty());
        QVERIFY(SlotsDueForConditions().empty());
    }

    // Two entries for one due slot: the first fills slot 1, and the surplus Denver must not spill
    // into slot 0. Too many entries are accepted, while too few refuse the reply.
    void extraElementsAreIgnored()
    {
        SetUpLocations(2);
        State().CurrentObservations[1].ObsTimeServer = "new";
        QVERIFY(ApplyCurrentConditions(XmlDocument(CurrentReply({Chicago, Denver})), SlotsDueForConditions()));
        QCOMPARE(State().CurrentObservations[1].City, QString("Chicago"));
        QCOMPARE(State().CurrentObservations[0].City, QString("old city 0"));
    }

    // Slot 0 has a changed server stamp, but no location has been set up since the reset. The
    // number of locations bounds the search, not the stamps.
    void noLocationsNoneDue()
    {
        State().reset();
        State().CurrentObservations[0].ObsTimeServer = "x";
        QVERIFY(SlotsDueForConditions().empty());
    }
};

QTEST_GUILESS_MAIN(TestCurrentConditions)
#include "tst_currentconditions.moc"
