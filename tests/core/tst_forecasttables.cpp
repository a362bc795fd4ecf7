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
            const int hour = (firstHour + j) % 24;
            const int day = 5 + (firstHour + j) / 24;
            const QString at = QString("1/%1/2024 %2:00:00 %3").arg(day).arg(hour % 12 == 0 ? 12 : hour % 12).arg(hour < 12 ? "AM" : "PM");
            const QString v = zip + "/" + QString::number(j);
            xml += QString("<period><Ut>%1</Ut><Lt>lt %2</Lt><Desc>desc %2</Desc><Ic>i%3.gif</Ic>"
                           "<Tf>tf %2</Tf><Df>df %2</Df><Rh>rh %2</Rh><At>at %2</At><Wd>90</Wd>"
                           "<Ws>ws %2</Ws><Rn>rn %2</Rn><Sn>sn %2</Sn></period>")
                       .arg(at, v).arg(j);
        }
        xml += "</location>";
    }
    return xml + "</forecast>";
}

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
    void init() { FillOld(); }

    void hourlyFillsTheChosenSlots()
    {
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
        QCOMPARE(p.Wd, QString("  E"));
        QCOMPARE(p.Ws, QString("ws b/66"));
        QCOMPARE(p.Rn, QString("rn b/66"));
        QCOMPARE(p.Sn, QString("sn b/66"));
        QCOMPARE(State().HourlyForecasts[2][0].Tf, QString("tf a/0"));
        QCOMPARE(State().HourlyForecasts[1][0].Tf, QString("old"));
        QCOMPARE(State().HourlyForecasts[4][0].Tf, QString("old"));
    }

    void shortReplyKeepsLaterPeriods()
    {
        QVERIFY(ReadHourlyForecasts(XmlDocument(HourlyReply({"a", "b"}, 60)), 0, 2));
        QCOMPARE(State().HourlyForecasts[1][59].Tf, QString("tf b/59"));
        QCOMPARE(State().HourlyForecasts[1][60].Tf, QString("old"));
        QCOMPARE(State().HourlyForecasts[0][66].Tf, QString("old"));
    }

    void longReplyStopsAtTheTableEnd()
    {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ReadHourlyForecasts(XmlDocument(HourlyReply({"a", "b"}, 70)), 0, 2));
        QCOMPARE(State().HourlyForecasts[0][66].Tf, QString("tf a/66"));
        QCOMPARE(State().HourlyForecasts[1][0].Tf, QString("old"));
    }

    void unusableReplyCopiesNothing_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("locations");
        QTest::newRow("failed transfer") << QString() << 1;
        QTest::newRow("not XML") << "<forecast><Ut>" << 1;
        QTest::newRow("fewer entries than locations") << HourlyReply({"a"}, 1) << 2;
        QString noSn = HourlyReply({"a"}, 5);
        noSn.replace(QRegularExpression("<Sn>[^<]*</Sn>"), "");
        QTest::newRow("a tag missing") << noSn << 1;
    }
    void unusableReplyCopiesNothing()
    {
        QFETCH(QString, reply);
        QFETCH(int, locations);
        QVERIFY(!ReadHourlyForecasts(XmlDocument(reply), 0, locations));
        QCOMPARE(State().HourlyForecasts[0][0].Tf, QString("old"));
        QCOMPARE(State().HourlyForecasts[0][0].Ut, QString());
    }

    void extendedFillsItsTable()
    {
        QVERIFY(ReadExtendedForecasts(XmlDocument(ExtendedReply({"a", "b", "c"}, 25)), 0, 3));
        const ExtendedForecastSlot &p = State().ExtendedForecasts[2][24];
        QCOMPARE(p.Ut, QString("ut c/24"));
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
        QVERIFY(!ReadExtendedForecasts(XmlDocument(QString()), 3, 1));
        QCOMPARE(State().ExtendedForecasts[3][0].Th, QString("old"));
    }

    void hourBounds_data()
    {
        QTest::addColumn<int>("firstHour");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stop");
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
        QVERIFY(ReadHourlyForecasts(XmlDocument(HourlyReply({"a"}, 3, firstHour)), 0, 1));
        SetForecastHours();
        QCOMPARE(State().GMTStartTime, QString::number(firstHour));
        QCOMPARE(State().StartHourIndex, start);
        QCOMPARE(State().StopHourIndex, stop);
    }

    void unreadableStartTimeChangesNothing()
    {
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
