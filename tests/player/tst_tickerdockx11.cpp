// The docked strip on a real X server whose work area is smaller than the screen (another
// client reserves both edges): it sits at the work area's edge, 35 pixels high, reserves no
// space itself, stays put across clock ticks and follows the work area when it moves.

#include "alerts/TickerDocking.h"
#include "alerts/TickerForm.h"
#include "alerts/TickerMenu.h"
#include "core/SettingsKeys.h"
#include "core/WeatherState.h"
#include "platform/SingleInstance.h"
#include "player/MainFormServices.h"
#include "tests/support/PrivateXServer.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

void SetWorkArea(int top, int height)
{
    Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
                                  QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"),
                                  QStringLiteral("0,%1,1280,%2").arg(top).arg(height)});
}

// The strip as the X server has it.
QRect StripOnScreen()
{
    const QString info = Run(QStringLiteral("xwininfo"), {QStringLiteral("-name"), QStringLiteral("Skyvane Ticker")});
    const auto number = [&](const char *label) {
        const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s+(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

} // namespace

class TestTickerDockX11 : public QObject
{
    Q_OBJECT

    SingleInstance m_instance;
    std::unique_ptr<MainFormServices> m_services;

    bool WaitForWorkArea(int top, int height)
    {
        return QTest::qWaitFor([&] {
            const WorkArea area = m_services->SysInfoWorkArea();
            return area.Top == top && area.Height == height;
        }, 5000);
    }

private slots:
    void initTestCase()
    {
        State().reset();
        LoadOptionsKey(); // at the bottom edge
        m_services = std::make_unique<MainFormServices>(m_instance);
        ProgramServices() = m_services.get();
    }
    void cleanupTestCase()
    {
        ProgramServices() = nullptr;
    }

    void stripDocksAtTheWorkAreasEdge()
    {
        QVERIFY(WaitForWorkArea(40, 944));
        PrepareTicker(*m_services);
        m_services->ShowTicker();
        QVERIFY(QTest::qWaitForWindowExposed(&TickerForm::Instance()));
        QTRY_COMPARE(StripOnScreen(), QRect(0, 40 + 944 - 35, 1280, 35));
        // The strip reserves no space: the work area stays as the other client set it.
        const QString strut = Run(QStringLiteral("xprop"), {QStringLiteral("-name"), QStringLiteral("Skyvane Ticker"),
                                                            QStringLiteral("_NET_WM_STRUT"),
                                                            QStringLiteral("_NET_WM_STRUT_PARTIAL")});
        QVERIFY2(!strut.contains(QLatin1String("=")), qPrintable(strut));
        for (int tick = 0; tick < 4; ++tick) {
            QTest::qWait(1000);
            RedockTickerWhenWorkAreaMoved(*m_services);
            QCOMPARE(StripOnScreen(), QRect(0, 949, 1280, 35));
        }
    }

    void stripFollowsTheWorkArea()
    {
        SetWorkArea(0, 964); // the top panel went away, the bottom one grew
        QVERIFY(WaitForWorkArea(0, 964));
        RedockTickerWhenWorkAreaMoved(*m_services);
        QTRY_COMPARE(StripOnScreen(), QRect(0, 929, 1280, 35));
    }

    void menuMovesItToTheTop()
    {
        TickerMenu::Items items;
        TickerMenu::Prepare(items, *m_services);
        TickerMenu::ScreenPosition_Click(items, *m_services);
        QTRY_COMPARE(StripOnScreen(), QRect(0, 0, 1280, 35));
        for (int tick = 0; tick < 2; ++tick) {
            QTest::qWait(1000);
            RedockTickerWhenWorkAreaMoved(*m_services);
            QCOMPARE(StripOnScreen(), QRect(0, 0, 1280, 35));
        }
    }
};

int main(int argc, char *argv[])
{
    PrivateXServer x;
    if (x.start().isEmpty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    x.useForThisProcess();
    QTemporaryDir home;
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QTest::qSleep(300);
    // Another client reserves 40 pixels at the top and 40 at the bottom of the screen.
    SetWorkArea(40, 944);
    int result = 0;
    {
        QApplication app(argc, argv);
        TestTickerDockX11 test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_tickerdockx11.moc"
