// The location lookup: the query as it travels, the reply's fields and their checks, and the
// request against the stand-in server (found, not found, busy client, failing and silent
// server, a lookup aborted).

#include "core/HttpClients.h"
#include "core/WeatherState.h"
#include "platform/HttpClient.h"
#include "setup/LocationLookup.h"
#include "tests/support/LocalServer.h"

#include <QMap>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using Fields = QMap<QString, QString>;
// Lets a test table carry the map as a column, since addColumn and QFETCH pass values by their
// meta type. The alias is needed because the comma in QMap<QString, QString> would split the
// macro's argument, and the macro has to stand at global scope, before the unnamed namespace.
Q_DECLARE_METATYPE(Fields)

namespace {

// A reply as the server writes it, for Chicago; `changes` replace values, and a value of
// "<none>" leaves the element out.
QString Reply(const Fields &changes = {})
{
    // Changes are matched to these tags by name. A key that matches none of them is ignored
    // without notice, so a misspelt tag in a test row would send the Chicago reply unchanged.
    const QList<std::pair<QString, QString>> chicago = {
        {"postal_code", "60601"},     {"city", "Chicago"},           {"state", "IL"},
        {"county", "Cook"},           {"area_code", "312"},          {"gmt_offset", "-6"},
        {"latitude", "41.8858"},      {"longitude", "-87.6181"},     {"nws_office", "LOT"},
        {"radar_station_code", "KLOT"}, {"radar_station_lat", "41.6045"}, {"radar_station_long", "-88.0847"},
        {"nws_radar_server", "http://127.0.0.1:8990/nexrad"}, {"state_long", "Illinois"}, {"dst_ind", "1"},
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><location_setup><location>");
    for (const auto &[tag, value] : chicago) {
        const QString v = changes.value(tag, value);
        // The marker is compared before the value is escaped. Escaping keeps & and < in a value as
        // text, so the reply stays well-formed whatever a row puts in.
        if (v != QLatin1String("<none>"))
            xml += QStringLiteral("<%1>%2</%1>").arg(tag, v.toHtmlEscaped());
    }
    return xml + QStringLiteral("</location></location_setup>");
}

// An address on this machine where nothing listens.
QString ClosedPortUrl()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(UnusedPort());
}

} // namespace

class TestLocationLookup : public QObject
{
    Q_OBJECT

    LocalServer m_server;

private slots:
    // The server is started once for all tests. If it does not start, Qt Test runs none of the
    // test functions, so they need not check for it.
    void initTestCase() { QVERIFY(m_server.start()); }

    // Qt Test calls this before each row of a table as well as before each plain test, so rows
    // cannot see one another's faults or log entries.
    void init()
    {
        State().reset();
        State().Hosts.ForecastServer = m_server.baseUrl() + QStringLiteral("/skyvane/data/");
        // The client is shared by the whole program and outlives a test.
        // failedTransferIsUnreachable lowers this limit to 500 ms, which would otherwise stay in
        // force for the tests after it.
        HttpClients().Http->setTransferTimeout(HttpClient::DefaultTransferTimeout);
        // The tests compare the complete request log, so requests left from an earlier row would
        // make them fail. Control requests themselves do not show up in that log.
        QVERIFY(m_server.control("/_control/reset"));
    }

    void queryTravelsEncoded_data()
    {
        QTest::addColumn<bool>("byZip");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("query");
        // The zip rows carry a state on purpose: it must not appear in the query, because a lookup
        // by zip code sends the code alone.
        QTest::newRow("zip") << true << "60601" << "AL" << "pc=60601&t=xml";
        QTest::newRow("empty zip") << true << "" << "AL" << "pc=&t=xml";
        QTest::newRow("zip with a blank") << true << "6060 1" << "AL" << "pc=6060%201&t=xml";
        QTest::newRow("two words") << false << "St. Louis" << "MO" << "city=St.%20Louis&state=MO&t=xml";
        // Left as typed, & would start a new parameter, = could be taken for a separator and #
        // would cut the rest off as a fragment. The state after it would then be lost or misread.
        QTest::newRow("query characters") << false << "A&B=C#" << "TX" << "city=A%26B%3DC%23&state=TX&t=xml";
        QTest::newRow("percent") << false << "100%" << "KS" << "city=100%25&state=KS&t=xml";
        // Characters outside ASCII travel as the percent-encoded bytes of their UTF-8 form: ñ
        // becomes the two bytes C3 B1.
        QTest::newRow("not ASCII") << false << "Cañon City" << "CO" << "city=Ca%C3%B1on%20City&state=CO&t=xml";
        QTest::newRow("unreserved kept") << false << "a-b.c_d~e" << "WY" << "city=a-b.c_d~e&state=WY&t=xml";
    }
    void queryTravelsEncoded()
    {
        QFETCH(bool, byZip);
        QFETCH(QString, typed);
        QFETCH(QString, state);
        QFETCH(QString, query);
        LookupInput input;
        // Only the text that belongs to the chosen mode is filled; the conditional below yields
        // the field itself, so the assignment goes into either ZipCode or City.
        input.ByZipCode = byZip;
        (byZip ? input.ZipCode : input.City) = typed;
        input.State = state;
        QCOMPARE(LocationLookupQuery(input), query);
    }

    void replyIsCheckedAtTheDoor_data()
    {
        QTest::addColumn<Fields>("changes");
        QTest::addColumn<bool>("found");
        QTest::newRow("as sent") << Fields{} << true;
        // The office and the county may be missing without spoiling the place; the test then
        // expects an empty text in their field.
        QTest::newRow("no NWS office") << Fields{{"nws_office", "<none>"}} << true;
        QTest::newRow("no county") << Fields{{"county", "<none>"}} << true;
        QTest::newRow("Alaska") << Fields{{"postal_code", "99501"}, {"state", "AK"}, {"gmt_offset", "-9"},
                                          {"latitude", "61.2167"}, {"longitude", "-149.8767"},
                                          {"radar_station_code", "PAHG"}}
                                << true;
        QTest::newRow("Hawaii") << Fields{{"postal_code", "96813"}, {"state", "HI"}, {"gmt_offset", "-10"},
                                          {"latitude", "21.3172"}, {"longitude", "-157.8519"},
                                          {"radar_station_code", "PHMO"}, {"dst_ind", "0"}}
                                << true;
        // The limits themselves are accepted: 14, -90 and 180 pass here, while 15, 91 and -180.5
        // are refused further down. To the west, Hawaii's -10 passes and -13 does not.
        QTest::newRow("edges of the ranges") << Fields{{"gmt_offset", "14"}, {"latitude", "-90"}, {"longitude", "180"}}
                                             << true;
        QTest::newRow("no postal code") << Fields{{"postal_code", "<none>"}} << false;
        QTest::newRow("empty postal code") << Fields{{"postal_code", ""}} << false;
        QTest::newRow("short zip") << Fields{{"postal_code", "6060"}} << false;
        QTest::newRow("zip with more") << Fields{{"postal_code", "60601-1234"}} << false;
        QTest::newRow("state in small letters") << Fields{{"state", "il"}} << false;
        QTest::newRow("state of three") << Fields{{"state", "ILL"}} << false;
        QTest::newRow("no state") << Fields{{"state", "<none>"}} << false;
        QTest::newRow("offset too far west") << Fields{{"gmt_offset", "-13"}} << false;
        QTest::newRow("offset too far east") << Fields{{"gmt_offset", "15"}} << false;
        QTest::newRow("offset not whole") << Fields{{"gmt_offset", "-5.5"}} << false;
        QTest::newRow("offset no number") << Fields{{"gmt_offset", "EST"}} << false;
        QTest::newRow("daylight flag 2") << Fields{{"dst_ind", "2"}} << false;
        QTest::newRow("no daylight flag") << Fields{{"dst_ind", "<none>"}} << false;
        QTest::newRow("latitude past the pole") << Fields{{"latitude", "91"}} << false;
        QTest::newRow("longitude past the line") << Fields{{"longitude", "-180.5"}} << false;
        // Qt reads "nan" as a number, and every comparison with it is false. A check that only
        // asks whether the value is below -90 or above 90 would let it through.
        QTest::newRow("latitude not a number") << Fields{{"latitude", "nan"}} << false;
        QTest::newRow("latitude with a unit") << Fields{{"latitude", "41.9N"}} << false;
        QTest::newRow("radar site of three") << Fields{{"radar_station_code", "KLO"}} << false;
        // This text is four characters long, like KLOT, so a check of the length alone would
        // accept it. The characters have to be checked too.
        QTest::newRow("radar site climbing out") << Fields{{"radar_station_code", "../x"}} << false;
        QTest::newRow("radar server a file") << Fields{{"nws_radar_server", "file:///etc"}} << false;
        QTest::newRow("radar server a script") << Fields{{"nws_radar_server", "javascript:alert(1)"}} << false;
        QTest::newRow("no radar server") << Fields{{"nws_radar_server", "<none>"}} << false;
    }
    void replyIsCheckedAtTheDoor()
    {
        QFETCH(Fields, changes);
        QFETCH(bool, found);
        const std::optional<LookupFields> fields = ReadLocationReply(Reply(changes));
        QCOMPARE(fields.has_value(), found);
        // A refused reply has no fields, and reading through the empty optional below would be
        // undefined.
        if (!found)
            return;
        // Counts along LookupTags, whose order is also the order of the fields in the result. A
        // new tag therefore needs its place in both.
        int i = 0;
        for (const char *tag : LookupTags()) {
            const QString expected = changes.value(QLatin1String(tag), QString());
            if (!expected.isEmpty())
                QCOMPARE(fields->at(static_cast<size_t>(i)), expected == "<none>" ? QString() : expected);
            ++i;
        }
    }

    void replyKeepsTextsAsReceived()
    {
        const std::optional<LookupFields> fields = ReadLocationReply(Reply());
        QVERIFY(fields);
        // The fields hold the server's own digits, 41.8858 and not 41.89. Rounding belongs to the
        // texts made for display, which are checked next.
        QCOMPARE(QStringList(fields->begin(), fields->end()),
                 (QStringList{"60601", "Chicago", "IL", "Cook", "312", "-6", "41.8858", "-87.6181", "LOT", "KLOT",
                              "41.6045", "-88.0847", "http://127.0.0.1:8990/nexrad", "Illinois", "1"}));
        const VerificationTexts shown = VerificationTextsFor(*fields);
        QCOMPARE(shown.CityState, "Chicago, IL");
        QCOMPARE(shown.Latitude, "41.89");
        QCOMPARE(shown.Longitude, "-87.62");
        QCOMPARE(shown.TimeZone, "-6");
    }

    // The city, county and area code go onto one-line labels and into the title: each line
    // break or control character in them becomes one blank.
    void shownTextsStayOnOneLine_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("kept");
        QTest::newRow("city, line break") << int(Lookup::City) << "Chicago\nLoop" << "Chicago Loop";
        // Nothing is trimmed or merged: the leading break becomes one blank and joins the two
        // already there, giving three, and the closing break leaves one at the end.
        QTest::newRow("city, around it") << int(Lookup::City) << "\n  Chicago\n" << "   Chicago ";
        QTest::newRow("city, tab") << int(Lookup::City) << "Chicago\tIL" << "Chicago IL";
        QTest::newRow("city, line separator") << int(Lookup::City) << QString("Chicago") + QChar(0x2028) + "Loop"
                                              << "Chicago Loop";
        QTest::newRow("city, next line") << int(Lookup::City) << QString("Chicago") + QChar(0x85) + "Loop"
                                         << "Chicago Loop";
        QTest::newRow("county, two breaks") << int(Lookup::County) << "Cook\n\nCounty" << "Cook  County";
        QTest::newRow("county, paragraph separator") << int(Lookup::County) << QString("Cook") + QChar(0x2029)
                                                     << "Cook ";
        QTest::newRow("area code, line break") << int(Lookup::AreaCode) << "312\n773" << "312 773";
    }
    void shownTextsStayOnOneLine()
    {
        QFETCH(int, field);
        QFETCH(QString, sent);
        QFETCH(QString, kept);
        // The same number picks the tag to change and the field to read, which relies on the
        // Lookup values following the order of LookupTags.
        const QString tag = QLatin1String(LookupTags()[static_cast<size_t>(field)]);
        const std::optional<LookupFields> fields = ReadLocationReply(Reply({{tag, sent}}));
        QVERIFY(fields);
        QCOMPARE(fields->at(static_cast<size_t>(field)), kept);
    }

    // A reply that is no document, or names nothing, is not found.
    void unreadableRepliesAreNotFound_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("empty") << QString();
        // The html element is not closed, so this is no well-formed document; the next row is
        // well-formed but holds no place.
        QTest::newRow("not XML") << QStringLiteral("<html><body>Server Error</body>");
        QTest::newRow("not found") << QStringLiteral("<location_setup><status>not found</status></location_setup>");
        QTest::newRow("with a DTD") << QStringLiteral("<!DOCTYPE x [<!ENTITY z \"60601\">]><x><postal_code>&z;</postal_code></x>");
    }
    void unreadableRepliesAreNotFound()
    {
        QFETCH(QString, reply);
        QVERIFY(!ReadLocationReply(reply));
    }

    void coordinatesRoundHalfToEven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rounded");
        QTest::newRow("four places") << "40.7128" << "40.71";
        QTest::newRow("west") << "-74.0061" << "-74.01";
        // -87.625 lies exactly between -87.62 and -87.63, and the even last digit wins. This
        // value, 40.125 and 40.375 are exact in binary, so these rows test the tie rule alone.
        QTest::newRow("half down to even") << "-87.625" << "-87.62";
        QTest::newRow("half of 40.125") << "40.125" << "40.12";
        QTest::newRow("half up to even") << "40.375" << "40.38";
        // A half as the server wrote it goes to the even digit, whatever the binary value
        // the text reads as lies a hair below or above it (40.135 is held as 40.13499...).
        QTest::newRow("written half held below, up to even") << "40.135" << "40.14";
        // The candidates are 33.44 and 33.45, and 4 is even. Rounding the binary value, which lies
        // slightly above the half, would give 33.45.
        QTest::newRow("written half held above, down to even") << "33.445" << "33.44";
        QTest::newRow("west, written half up to even") << "-157.855" << "-157.86";
        QTest::newRow("Alaska, written half up to even") << "64.835" << "64.84";
        // The value must be rounded in one step. Going through five decimals first would make it
        // 40.75500, a half that then goes up to 40.76.
        QTest::newRow("six decimals below the half") << "40.754996" << "40.75";
        // Zeros behind the 5 add nothing, so this is still a half and must not count as more than
        // one.
        QTest::newRow("trailing zeros after a half") << "33.4450" << "33.44";
        QTest::newRow("no trailing zero") << "41.5" << "41.5";
    }
    void coordinatesRoundHalfToEven()
    {
        QFETCH(QString, text);
        QFETCH(QString, rounded);
        QCOMPARE(RoundedCoordinate(text), rounded);
    }

    void lookupAsksTheForecastServer()
    {
        LookupInput input;
        input.ByZipCode = false;
        input.City = QStringLiteral("Salt Lake City");
        input.State = QStringLiteral("UT");
        const LookupAnswer found = LookUpLocation(input);
        QCOMPARE(found.Outcome, LookupOutcome::Found);
        QCOMPARE(found.Fields[Lookup::PostalCode], "84101");
        QCOMPARE(found.Fields[Lookup::NWSRadarServer], m_server.baseUrl() + "/nexrad");
        // Comparing the whole log also proves that one lookup sends exactly one request, to the
        // path below ForecastServer.
        QCOMPARE(m_server.requestLog(),
                 QStringList{"/skyvane/data/location_setup.asp?city=Salt%20Lake%20City&state=UT&t=xml"});
    }

    // A reply that came whole but names no usable place is "not found".
    void unknownPlaceIsNotFound_data()
    {
        QTest::addColumn<QString>("zip");
        QTest::addColumn<QString>("fault");
        QTest::newRow("unknown zip") << "00000" << "";
        QTest::newRow("garbled reply") << "60601" << "&body=garbled";
    }
    void unknownPlaceIsNotFound()
    {
        QFETCH(QString, zip);
        QFETCH(QString, fault);
        if (!fault.isEmpty())
            QVERIFY(m_server.control("/_control/fault?path=/skyvane/data/location_setup.asp" + fault));
        // ByZipCode is left at its default, which means a lookup by zip code, as the pc= query
        // expected below shows.
        LookupInput input;
        input.ZipCode = zip;
        QCOMPARE(LookUpLocation(input).Outcome, LookupOutcome::NotFound);
        QCOMPARE(m_server.requestLog(), QStringList{"/skyvane/data/location_setup.asp?pc=" + zip + "&t=xml"});
    }

    // A failing server, a reply cut short, a server that does not answer within the client's
    // limit and one that cannot be reached at all: the service could not be reached, which is
    // not the same as a place that does not exist.
    void failedTransferIsUnreachable_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("server error") << "&status=500";
        // ReadLocationReply would call an empty text not found, so the lookup has to recognise an
        // empty body as a failed transfer before it reads the reply.
        QTest::newRow("empty body") << "&body=empty";
        QTest::newRow("cut short") << "&body=truncated";
        // The three times depend on each other: the client gives up after 500 ms, the test allows
        // 2500 ms, and the answer would come after 3000 ms. A lookup that waited for the answer
        // would fail the time check.
        QTest::newRow("no answer in time") << "&delay=3000";
        QTest::newRow("connection refused") << "refused";
    }
    void failedTransferIsUnreachable()
    {
        QFETCH(QString, fault);
        // "refused" is a marker for this test and no setting of the server: it sends the lookup to
        // a closed port instead of asking for a fault.
        if (fault == "refused")
            State().Hosts.ForecastServer = ClosedPortUrl() + QStringLiteral("/skyvane/data/");
        else
            QVERIFY(m_server.control("/_control/fault?path=/skyvane/data/location_setup.asp" + fault));
        HttpClients().Http->setTransferTimeout(std::chrono::milliseconds(500));
        LookupInput input;
        input.ZipCode = QStringLiteral("60601");
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(LookUpLocation(input).Outcome, LookupOutcome::Unreachable);
        // The client's limit ends a server that keeps quiet, long before its 3 s delay is over.
        QVERIFY2(timer.elapsed() < 2500, qPrintable(QString::number(timer.elapsed())));
        // A client still marked busy would turn away the next lookup, as busyClientSendsNothing
        // shows.
        QCOMPARE(HttpClients().Http->Busy(), 0);
    }

    // A lookup aborted while it waits ends at once as unreachable, and the client is free.
    void abortedLookupEnds()
    {
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/data/location_setup.asp&delay=1500"));
        // The timer can fire only because the lookup handles events while it waits. At 200 ms the
        // answer is still 1300 ms away, so the abort reaches a transfer under way.
        QTimer::singleShot(200, this, [] { AbortLocationLookup(); });
        LookupInput input;
        input.ZipCode = QStringLiteral("60601");
        QCOMPARE(LookUpLocation(input).Outcome, LookupOutcome::Unreachable);
        QCOMPARE(HttpClients().Http->Busy(), 0);
    }

    // While the text client carries another transfer, the lookup gives up at once.
    void busyClientSendsNothing()
    {
        // The delay keeps the first transfer open until well after the timer's 200 ms, so the
        // lookup starts while the client is in use.
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/config/hosts.xml&delay=800"));
        // Starts as true so that the test fails if the timer never fires, or if the QVERIFY inside
        // the lambda returns from it early.
        bool lookedUp = true;
        QTimer::singleShot(200, this, [&] {
            QVERIFY(HttpClients().Http->Busy() != 0);
            LookupInput input;
            input.ZipCode = QStringLiteral("60601");
            // A busy client is reported as NotFound, not as Unreachable. Callers cannot tell it
            // from an unknown place by the outcome alone.
            lookedUp = LookUpLocation(input).Outcome != LookupOutcome::NotFound;
        });
        QString hosts;
        HttpClients().Http->setURL(m_server.hostsUrl());
        // Get returns only when the transfer is over, so the timer's lookup runs inside this call,
        // and the locals it captured by reference are still alive.
        HttpClients().Http->Get(hosts);
        QVERIFY(!lookedUp);
        QCOMPARE(m_server.requestLog(), QStringList{"/skyvane/config/hosts.xml"});
    }
};

// Supplies main with the application object that the timers and transfers need. The moc file is
// included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLocationLookup)
#include "tst_locationlookup.moc"
