/*
 * Feeds built XML replies to the hourly and extended readers and checks which cells of the shared
 * State() tables change, then checks the hour bounds that SetForecastHours derives from the hourly
 * table. The temperature texts name their location and period, so a value in the wrong row or
 * column shows itself. Before each test the tables are marked "old", which tells a cell that was
 * left alone from one that was written. A read takes the parsed reply, the first slot and the
 * number of locations; its result stays in State(), where SetForecastHours finds it.
 */
#include "core/ForecastTables.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// An hourly reply of `periods` periods for each location; values name location and period.
QString HourlyReply(const QStringList &zips, int periods, int firstHour = 7)
{
    QString xml = "<forecast>";
    for (const QString &zip : zips) {
        xml += "<location><pc>" + zip + "</pc>";
        for (int j = 0; j < periods; ++j) {
            // Hours run on past midnight. With firstHour 7, period 66 falls on 7 + 66 = 73, so the
            // hour is 73 % 24 = 1 and the day 5 + 73 / 24 = 8, the "1/8/2024 1:00:00 AM" that the
            // first test expects.
            const int hour = (firstHour + j) % 24;
            const int day = 5 + (firstHour + j) / 24;
            // A 12-hour clock has no zero, so hours 0 and 12 are both written as 12 and only AM or
            // PM tells them apart.
            const QString at = QString("1/%1/2024 %2:00:00 %3").arg(day).arg(hour % 12 == 0 ? 12 : hour % 12).arg(hour < 12 ? "AM" : "PM");
            const QString v = zip + "/" + QString::number(j);
            // The two-argument arg() fills %1 and every %2 in one pass; the arg(j) after it takes
            // the lowest marker left, which is %3.
            xml += QString("<period><Ut>%1</Ut><Lt>lt %2</Lt><Desc>desc %2</Desc><Ic>i%3.gif</Ic>"
                           "<Tf>tf %2</Tf><Df>df %2</Df><Rh>rh %2</Rh><At>at %2</At><Wd>90</Wd>"
                           "<Ws>ws %2</Ws><Rn>rn %2</Rn><Sn>sn %2</Sn></period>")
                       .arg(at, v).arg(j);
        }
        xml += "</location>";
    }
    return xml + "</forecast>";
}

// Ut is plain text here, not a time as in the hourly reply, and the icon name carries a "../" so
// that a test can see what becomes of a path in that place.
QString ExtendedReply(const QStringList &zips, int periods)
{
    QString xml = "<extended>";
    for (const QString &zip : zips) {
        xml += "<location><pc>" + zip + "</pc>";
        for (int j = 0; j < periods; ++j) {
            const QString v = zip + "/" + QString::number(j);
            xml += QString("<period><Ut>ut %1</Ut><Desc>desc %1</Desc><Ic>../e%2.gif</Ic><Th>th %1</Th>"
                           "<Tl>tl %1</Tl><Rn>rn %1</Rn><Sn>sn %1</Sn><Wd>180</Wd><Ws>ws %1</Ws></period>")
                       .arg(v).arg(j);
        }
        xml += "</location>";
    }
    return xml + "</extended>";
}

void FillOld()
{
    // The reset comes before the marks, which it would otherwise wipe. Only Tf and Th are marked;
    // the other texts stay as the reset leaves them, which is why a test can expect an empty Ut.
    State().reset();
    State().AppPath = "/opt/skyvane";
    for (auto &row : State().HourlyForecasts)
        for (auto &p : row)
            p.Tf = "old";
    for (auto &row : State().ExtendedForecasts)
        for (auto &p : row)
            p.Th = "old";
}

} // namespace

class TestForecastTables : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before each test function and each data row, so no row sees a table filled
    // by the one before.
    void init() { FillOld(); }

    void hourlyFillsTheChosenSlots()
    {
        // Two locations starting at slot 2 take slots 2 and 3 in reply order: "a" goes to 2 and
        // "b" to 3. Period 66 is the last of the 67 sent.
        QVERIFY(ReadHourlyForecasts(XmlDocument(HourlyReply({"a", "b"}, 67)), 2, 2));
        const HourlyForecastSlot &p = State().HourlyForecasts[3][66];
        QCOMPARE(p.Ut, QString("1/8/2024 1:00:00 AM"));
        QCOMPARE(p.Lt, QString("lt b/66"));
        QCOMPARE(p.Desc, QString("desc b/66"));
        QCOMPARE(p.Icon, QString("/opt/skyvane/icons/i66.gif"));
        QCOMPARE(p.Tf, QString("tf b/66"));
        QCOMPARE(p.Df, QString("df b/66"));
        QCOMPARE(p.Rh, QString("rh b/66"));
        QCOMPARE(p.At, QString("at b/66"));
        // The 90 degrees of the reply become a compass text padded on the left to three
        // characters; 180 gives "  S" in the extended table.
        QCOMPARE(p.Wd, QString("  E"));
        QCOMPARE(p.Ws, QString("ws b/66"));
        QCOMPARE(p.Rn, QString("rn b/66"));
        QCOMPARE(p.Sn, QString("sn b/66"));
        QCOMPARE(State().HourlyForecasts[2][0].Tf, QString("tf a/0"));
        // The slots on either side of 2 and 3 must keep their mark, or the read would overwrite
        // locations that were not asked for.
        QCOMPARE(State().HourlyForecasts[1][0].Tf, QString("old"));
        QCOMPARE(State().HourlyForecasts[4][0].Tf, QString("old"));
    }

    void shortReplyKeepsLaterPeriods()
    {
        QVERIFY(ReadHourlyForecasts(XmlDocument(HourlyReply({"a", "b"}, 60)), 0, 2));
        // Sixty periods fill indices 0 to 59, so 60 is the first cell that must keep its earlier
        // content.
        QCOMPARE(State().HourlyForecasts[1][59].Tf, QString("tf b/59"));
        QCOMPARE(State().HourlyForecasts[1][60].Tf, QString("old"));
        QCOMPARE(State().HourlyForecasts[0][66].Tf, QString("old"));
    }

    // More periods than a table holds: the surplus is left out, every location keeps its rows.
    void surplusPeriodsAreIgnored()
    {
        // Periods 67 to 69 of each location have no cell. Cutting one flat list into rows of 67
        // would put a/67 at the start of slot 2, where b/0 is expected, so rows must be split by
        // location.
        QVERIFY(ReadHourlyForecasts(XmlDocument(HourlyReply({"a", "b", "c"}, 70)), 1, 3));
        for (int slot = 1; slot <= 3; ++slot) {
            const QString zip(QChar('a' + slot - 1));
            QCOMPARE(State().HourlyForecasts[slot][0].Tf, "tf " + zip + "/0");
            QCOMPARE(State().HourlyForecasts[slot][66].Tf, "tf " + zip + "/66");
            QCOMPARE(State().HourlyForecasts[slot][66].Wd, QString("  E"));
        }
        QCOMPARE(State().HourlyForecasts[0][0].Tf, QString("old"));
        QCOMPARE(State().HourlyForecasts[4][0].Tf, QString("old"));

        // The same rule for the extended table: of 30 periods, 0 to 24 are kept and the last five
        // are dropped.
        QVERIFY(ReadExtendedForecasts(XmlDocument(ExtendedReply({"a", "b"}, 30)), 0, 2));
        QCOMPARE(State().ExtendedForecasts[0][24].Th, QString("th a/24"));
        QCOMPARE(State().ExtendedForecasts[1][0].Th, QString("th b/0"));
        QCOMPARE(State().ExtendedForecasts[1][24].Th, QString("th b/24"));
    }

    // Ut keys a location's periods; another tag the reply lacks (for every location or for
    // some) leaves that value empty and takes nothing else with it.
    void missingOtherTagLeavesItsValueEmpty_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("forAll");
        for (const char *tag : {"Sn", "Lt", "Ic", "Wd", "Desc"}) {
            QTest::newRow(qPrintable(QString(tag) + " for every location")) << QString(tag) << true;
            QTest::newRow(qPrintable(QString(tag) + " for the last location")) << QString(tag) << false;
        }
    }
    void missingOtherTagLeavesItsValueEmpty()
    {
        QFETCH(QString, tag);
        QFETCH(bool, forAll);
        const QRegularExpression element("<" + tag + ">[^<]*</" + tag + ">");
        QString reply = HourlyReply({"a"}, 67);
        QString last = HourlyReply({"b"}, 67);
        // The last location loses the tag in every row; forAll decides whether the first one loses
        // it too.
        if (forAll)
            reply.remove(element);
        last.remove(element);
        // Dropping the closing tag of the first reply and the opening tag of the second leaves
        // both locations under one root. Two roots in a row would not be well-formed XML.
        reply = reply.chopped(QString("</forecast>").size()) + last.mid(QString("<forecast>").size());

        QVERIFY(ReadHourlyForecasts(XmlDocument(reply), 0, 2));
        const auto value = [&](const HourlyForecastSlot &p) {
            // Maps the tag under test to its field; Desc needs no test of its own because it is
            // the one tag left.
            return tag == "Sn" ? p.Sn : tag == "Lt" ? p.Lt : tag == "Ic" ? p.Icon : tag == "Wd" ? p.Wd : p.Desc;
        };
        // Both locations keep their own periods.
        QCOMPARE(State().HourlyForecasts[0][66].Tf, QString("tf a/66"));
        QCOMPARE(State().HourlyForecasts[1][0].Tf, QString("tf b/0"));
        QCOMPARE(State().HourlyForecasts[1][66].Tf, QString("tf b/66"));
        // Empty means really empty: a missing Ic must not leave the bare icons folder path, nor a
        // missing Wd three blanks.
        QCOMPARE(value(State().HourlyForecasts[1][66]), QString());
        if (forAll)
            QCOMPARE(value(State().HourlyForecasts[0][0]), QString());
        else
            QVERIFY(!value(State().HourlyForecasts[0][0]).isEmpty());
    }

    void missingExtendedTagLeavesItsValueEmpty()
    {
        QString reply = ExtendedReply({"a", "b"}, 25);
        reply.remove(QRegularExpression("<Ws>[^<]*</Ws>"));
        QVERIFY(ReadExtendedForecasts(XmlDocument(reply), 0, 2));
        // Th is checked next to Ws to show that the period itself still arrived.
        QCOMPARE(State().ExtendedForecasts[1][24].Th, QString("th b/24"));
        QCOMPARE(State().ExtendedForecasts[1][24].Ws, QString());
    }

    void unusableReplyCopiesNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("locations");
        QTest::newRow("failed transfer") << QString() << 1;
        QTest::newRow("not XML") << "<forecast><Ut>" << 1;
        // One location where two are asked for refuses the whole reply; even the location that did
        // come is not copied.
        QTest::newRow("fewer entries than locations") << HourlyReply({"a"}, 1) << 2;
        QString noUt = HourlyReply({"a"}, 5);
        noUt.replace(QRegularExpression("<Ut>[^<]*</Ut>"), "");
        QTest::newRow("no Ut") << noUt << 1;
    }
    void unusableReplyCopiesNothing()
    {
        QFETCH(QString, reply);
        QFETCH(int, locations);
        QVERIFY(!ReadHourlyForecasts(XmlDocument(reply), 0, locations));
        // Tf still carries the mark and Ut is still as the reset left it, so a refused reply
        // writes neither.
        QCOMPARE(State().HourlyForecasts[0][0].Tf, QString("old"));
        QCOMPARE(State().HourlyForecasts[0][0].Ut, QString());
    }

    void extendedFillsItsTable()
    {
        QVERIFY(ReadExtendedForecasts(XmlDocument(ExtendedReply({"a", "b", "c"}, 25)), 0, 3));
        const ExtendedForecastSlot &p = State().ExtendedForecasts[2][24];
        QCOMPARE(p.Ut, QString("ut c/24"));
        // Nothing in the reply feeds Spare.
        QCOMPARE(p.Spare, QString());
        QCOMPARE(p.Desc, QString("desc c/24"));
        QCOMPARE(p.Icon, QString());   // "../e24.gif" is no plain file name
        QCOMPARE(p.Th, QString("th c/24"));
        QCOMPARE(p.Tl, QString("tl c/24"));
        QCOMPARE(p.Rn, QString("rn c/24"));
        QCOMPARE(p.Sn, QString("sn c/24"));
        QCOMPARE(p.Wd, QString("  S"));
        QCOMPARE(p.Ws, QString("ws c/24"));
        QCOMPARE(State().ExtendedForecasts[3][0].Th, QString("old"));
        // An empty reply aimed at slot 3 must report failure and leave the slot as it was.
        QVERIFY(!ReadExtendedForecasts(XmlDocument(QString()), 3, 1));
        QCOMPARE(State().ExtendedForecasts[3][0].Th, QString("old"));
    }

    void hourBounds_data()
    {
        QTest::addColumn<int>("firstHour");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
        // Starts at 7 and 19 shift the window to 6..65, the others use 0..59; both are 60 periods
        // long, and 65 is still below the last table index, 66.
        QTest::newRow("07") << 7 << "6" << "65";
        QTest::newRow("19") << 19 << "6" << "65";
        QTest::newRow("06") << 6 << "0" << "59";
        QTest::newRow("18") << 18 << "0" << "59";
        QTest::newRow("01") << 1 << "0" << "59";
        QTest::newRow("00") << 0 << "0" << "59";
    }
    void hourBounds()
    {
        QFETCH(int, firstHour);
        QFETCH(QString, start);
        QFETCH(QString, stop);
        // Three periods are enough although the bounds reach 65, because the bounds do not depend
        // on how many periods came.
        QVERIFY(ReadHourlyForecasts(XmlDocument(HourlyReply({"a"}, 3, firstHour)), 0, 1));
        SetForecastHours();
        // The start is kept as a 24-hour number without a leading zero: "7:00:00 PM" gives "19"
        // and "12:00:00 AM" gives "0".
        QCOMPARE(State().GMTStartTime, QString::number(firstHour));
        QCOMPARE(State().StartHourIndex, start);
        QCOMPARE(State().StopHourIndex, stop);
    }

    void unreadableStartTimeChangesNothing()
    {
        // "soon" is no time, so the call must throw before it stores anything. The values set
        // beforehand would show a half-done update.
        State().HourlyForecasts[0][0].Ut = "soon";
        State().GMTStartTime = "7";
        State().StartHourIndex = "6";
        QVERIFY_THROWS_EXCEPTION(RuntimeError, SetForecastHours());
        QCOMPARE(State().GMTStartTime, QString("7"));
        QCOMPARE(State().StartHourIndex, QString("6"));
    }
};

QTEST_GUILESS_MAIN(TestForecastTables)
#include "tst_forecasttables.moc"
