// The update timer against a server whose replies go wrong, one kind of reply at a time: a
// tick at which everything is due while the server has new observations and a new model run.
// The program goes on, its window never stalls, it keeps the weather it held and says
// nothing; the next tick with good replies brings what the faulted one could not.

#include "player/UpdateScheduler.h"
#include "tests/player/FaultTestBed.h"

namespace {

// Every counter at its period or past it.
void EverythingDue()
{
    SchedulerCounters &c = State().Scheduler;
    c.NWSElapsed = c.MessageElapsed = c.NexradElapsed = c.CurrentConditionsElapsed = c.ForecastElapsed = 1 << 20;
}

bool Has(const QString &kind, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (kind == QLatin1String(name))
            return true;
    return false;
}

} // namespace

class TestUpdateFaults : public QObject
{
    Q_OBJECT

    FaultTestBed m_bed;

    // The program running on the good start's files, nothing new at the server.
    bool runningAsAtGoodStart()
    {
        return m_bed.startAgainFromGoodStart(FaultTestBed::GoodStartClock)
            && m_bed.run([&] { Form_Load(m_bed.services()); }) && m_bed.Messages.isEmpty();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_bed.setUp());
        QVERIFY(m_bed.goodStart());
    }

    void cleanupTestCase() { m_bed.tearDown(); }

    void faultyReply_data()
    {
        AddFaultyReplyRows();
        QTest::addRow("slow server table")
            << QStringList{"/skyvane/config/hosts.xml"} << QString() << Faults().front().second;
        QTest::addRow("garbled server table")
            << QStringList{"/skyvane/config/hosts.xml"} << QString() << Faults().back().second;
    }

    void faultyReply()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, query);
        QFETCH(QString, fault);
        QVERIFY(runningAsAtGoodStart());
        FaultTestBed::StopTimers();
        const HeldWeather held = HeldWeather::Now();
        QVERIFY2(held.Missing().isEmpty(), qPrintable(held.Missing()));

        QVERIFY(m_bed.setFaults(paths, query, fault));
        QVERIFY(m_bed.setClock(FaultTestBed::LaterClock));
        EverythingDue();
        QVERIFY2(m_bed.run([&] { UpdateTimer_Timer(m_bed.services()); }), "the program ended");
        QVERIFY2(m_bed.Messages.isEmpty(), qPrintable(m_bed.Messages.join('\n')));
        QVERIFY2(m_bed.LongestStallMs < FaultTestBed::TimeLimit.count(),
                 qPrintable(QStringLiteral("the window stalled for %1 ms").arg(m_bed.LongestStallMs)));
        QVERIFY(MainForm::Instance().isVisible());
        QVERIFY(MainForm::Instance().CategorySelection->ListCount() > 0);

        const HeldWeather now = HeldWeather::Now();
        QVERIFY2(now.Missing().isEmpty(), qPrintable(now.Missing()));
        const QString kind = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 1);
        if (Has(kind, {"meta", "current", "every data reply"}))
            QCOMPARE(now.ConditionsLt, held.ConditionsLt);
        if (Has(kind, {"meta", "hourly", "extended", "every data reply"}))
            QCOMPARE(now.ModelLocal, held.ModelLocal); // so the next period asks again
        if (Has(kind, {"meta", "hourly", "every data reply"}))
            QCOMPARE(now.HourlyUt, held.HourlyUt);
        if (Has(kind, {"meta", "extended", "every data reply"}))
            QCOMPARE(now.ExtendedUt, held.ExtendedUt);
        if (Has(kind, {"catalogue", "every data reply"}))
            QCOMPARE(now.Catalogue, held.Catalogue);
        if (Has(kind, {"sectors", "every data reply"}))
            QCOMPARE(now.Sectors, held.Sectors);
        if (Has(kind, {"radar", "every data reply"}))
            for (const QString &frame : held.RadarFrames)
                QVERIFY2(now.RadarFrames.contains(frame), qPrintable(frame));

        // The next tick, with the server well again, brings the new run and conditions.
        QVERIFY(m_bed.Server.control(QStringLiteral("/_control/fault?clear=1")));
        EverythingDue();
        QVERIFY(m_bed.run([&] { UpdateTimer_Timer(m_bed.services()); }));
        const HeldWeather after = HeldWeather::Now();
        QCOMPARE(State().ModelLocal, State().ModelServer);
        QVERIFY(after.ModelLocal != held.ModelLocal);
        QVERIFY(after.ConditionsLt != held.ConditionsLt);
        QVERIFY(m_bed.Messages.isEmpty());
    }

    // A start that could not fetch the catalogue shows no products; the next forecast period
    // fetches it and fills the lists, without waiting for a new model run.
    void catalogueMissingAtStartComesAtTheNextPeriod()
    {
        QVERIFY(m_bed.startAgainFromGoodStart());
        QVERIFY(m_bed.setFaults({"/skyvane/products/*"}, QString(), QStringLiteral("status=500")));
        QVERIFY(m_bed.run([&] { Form_Load(m_bed.services()); }));
        FaultTestBed::StopTimers();
        MainForm &form = MainForm::Instance();
        QCOMPARE(form.CategorySelection->ListCount(), 0);
        QCOMPARE(State().ModelLocal, State().ModelServer); // the forecasts came: no new run to wait for

        QVERIFY(m_bed.Server.control(QStringLiteral("/_control/fault?clear=1")));
        State().Scheduler.ForecastElapsed = ForecastPeriod();
        QVERIFY(m_bed.run([&] { UpdateTimer_Timer(m_bed.services()); }));
        QVERIFY(form.CategorySelection->ListCount() > 0);
        QVERIFY(!State().SectorListText.isEmpty());
        QVERIFY(m_bed.Messages.isEmpty());
    }
};

QTEST_MAIN(TestUpdateFaults)
#include "tst_updatefaults.moc"
