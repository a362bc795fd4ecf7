// The start-up against a server whose replies go wrong, one kind of reply at a time: slow
// (past the clients' time limit), failing, empty, cut short or garbled. The program goes on
// running, its window never stalls, it keeps the weather it held (also in what it saves), and
// it says nothing: the weather held is still shown and the next period asks again. Only a
// server table that cannot be read ends it, with the message that says so.
//
// Each case is a start anew from the files of one good start, with the server six hours on.

#include "tests/player/FaultTestBed.h"

#include <QRegularExpression>


class TestStartUpFaults : public QObject
{
    Q_OBJECT

    FaultTestBed m_bed;
    HeldWeather m_held;

private slots:
    void initTestCase()
    {
        QVERIFY(m_bed.setUp());
        QVERIFY(m_bed.goodStart());
        m_held = HeldWeather::Now();
        QVERIFY2(m_held.Missing().isEmpty(), qPrintable(m_held.Missing()));
    }

    void cleanupTestCase() { m_bed.tearDown(); }

    void faultyReply_data()
    {
        AddFaultyReplyRows();
    }

    void faultyReply()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, query);
        QFETCH(QString, fault);
        QVERIFY(m_bed.startAgainFromGoodStart());
        QVERIFY(m_bed.setFaults(paths, query, fault));

        const bool running = m_bed.run([&] { Form_Load(m_bed.services()); });
        QVERIFY2(running, "the program ended");
        QVERIFY2(m_bed.Messages.isEmpty(), qPrintable(m_bed.Messages.join('\n')));
        QVERIFY2(m_bed.LongestStallMs < FaultTestBed::TimeLimit.count(),
                 qPrintable(QStringLiteral("the window stalled for %1 ms").arg(m_bed.LongestStallMs)));
        MainForm &form = MainForm::Instance();
        QVERIFY(form.isVisible());
        QVERIFY(form.Clock->isActive() && form.UpdateTimer->isActive());

        // Nothing held was lost: what the faulted reply would have replaced is as it was. The
        // catalogue and the sector list are not kept from one run to the next, so a start
        // that cannot fetch them has none (the update timer asks again).
        const QString kind = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 1);
        HeldWeather now = HeldWeather::Now();
        const bool noCatalogue = kind == QLatin1String("catalogue") || kind == QLatin1String("every data reply");
        const bool noSectors = kind == QLatin1String("sectors") || kind == QLatin1String("every data reply");
        QCOMPARE(form.CategorySelection->ListCount() > 0, !noCatalogue);
        QCOMPARE(now.Catalogue.isEmpty(), noCatalogue);
        QCOMPARE(now.Sectors.isEmpty(), noSectors);
        now.Catalogue = m_held.Catalogue;
        now.Sectors = m_held.Sectors;
        QVERIFY2(now.Missing().isEmpty(), qPrintable(now.Missing()));
        if (kind == QLatin1String("meta") || kind == QLatin1String("current") || kind == QLatin1String("every data reply"))
            QCOMPARE(now.ConditionsLt, m_held.ConditionsLt);
        if (kind == QLatin1String("meta") || kind == QLatin1String("hourly") || kind == QLatin1String("every data reply")) {
            QCOMPARE(now.HourlyUt, m_held.HourlyUt);
            QCOMPARE(now.ModelLocal, m_held.ModelLocal); // so the next period asks again
        }
        if (kind == QLatin1String("extended")) {
            QCOMPARE(now.ExtendedUt, m_held.ExtendedUt);
            QCOMPARE(now.ModelLocal, m_held.ModelLocal);
        }
        if (kind == QLatin1String("radar") || kind == QLatin1String("every data reply"))
            for (const QString &frame : m_held.RadarFrames)
                QVERIFY2(now.RadarFrames.contains(frame), qPrintable(frame));

        // What the start saved holds the weather too.
        FaultTestBed::StopTimers();
        const QString appPath = State().AppPath;
        State().reset();
        State().AppPath = appPath;
        LoadAllSettings();
        HeldWeather saved = HeldWeather::Now();
        saved.Catalogue = now.Catalogue; // neither is saved: they come with every start
        saved.Sectors = now.Sectors;
        QVERIFY2(saved.Missing().isEmpty(), qPrintable(saved.Missing()));
    }

    // A start with the locations set up but no weather cached: when the faulted replies leave
    // it without any forecast, the user is told once; otherwise nothing is said.
    void faultWithNothingHeld_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("told");
        for (const ReplyKind &kind : Kinds()) {
            const QString name = QLatin1String(kind.name);
            const bool noForecast = name == QLatin1String("meta") || name == QLatin1String("hourly")
                || name == QLatin1String("extended") || name == QLatin1String("every data reply");
            for (const auto &fault : {Faults()[1], Faults()[4]})
                QTest::addRow("%s %s", fault.first, kind.name) << kind.paths << kind.query << fault.second << noForecast;
        }
    }

    void faultWithNothingHeld()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, query);
        QFETCH(QString, fault);
        QFETCH(bool, told);
        QVERIFY(m_bed.startAgainFromGoodStart());
        QVERIFY(QFile::remove(m_bed.Home.filePath("data/skyvane/skyv.dat")));
        QVERIFY(m_bed.setFaults(paths, query, fault));

        QVERIFY2(m_bed.run([&] { Form_Load(m_bed.services()); }), "the program ended");
        QCOMPARE(m_bed.Messages, told ? QStringList{NoWeatherMessage} : QStringList());
        QVERIFY(m_bed.LongestStallMs < FaultTestBed::TimeLimit.count());
        QVERIFY(MainForm::Instance().isVisible());
        QCOMPARE(State().ModelLocal.isEmpty(), told);
    }

    // A server table that cannot be read ends the start with the message that says so, and
    // nothing else is asked.
    void faultyServerTable_data()
    {
        QTest::addColumn<QString>("fault");
        for (const auto &fault : Faults())
            QTest::newRow(fault.first) << fault.second;
    }

    void faultyServerTable()
    {
        QFETCH(QString, fault);
        QVERIFY(m_bed.startAgainFromGoodStart());
        QVERIFY(m_bed.Server.control(QStringLiteral("/_control/log?clear=1")));
        QVERIFY(m_bed.setFault(QStringLiteral("/skyvane/config/hosts.xml"), QString(), fault));

        QVERIFY(!m_bed.run([&] { Form_Load(m_bed.services()); }));
        QCOMPARE(m_bed.Messages, QStringList{UnreachableMessage});
        QVERIFY(m_bed.LongestStallMs < FaultTestBed::TimeLimit.count());
        const QStringList asked = m_bed.Server.requestLog();
        QVERIFY2(asked.filter(QRegularExpression("^/skyvane/(data|products)|^/nexrad")).isEmpty(),
                 qPrintable(asked.join('\n')));
    }
};

QTEST_MAIN(TestStartUpFaults)
#include "tst_startupfaults.moc"
