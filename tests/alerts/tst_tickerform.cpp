// The ticker window: a borderless strip with its two views, and the press that shows the main
// window or the menu.

#include "alerts/MenuForm.h"
#include "alerts/TickerForm.h"
#include "alerts/TickerPages.h"
#include "core/WeatherState.h"
#include "platform/widgets/HtmlView.h"
#include "tests/player/RecordingServices.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

class TestTickerForm : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        State().reset();
    }

    void stripWithItsViews()
    {
        TickerForm form;
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(form.windowFlags() & Qt::Tool); // no task-bar button
        form.SetTickerSize(1280, 35);
        form.move(0, 989);
        form.show();
        QCOMPARE(form.size(), QSize(1280, 35));
        QCOMPARE(form.Sponsor4->geometry(), QRect(0, 0, 90, 35));
        QCOMPARE(form.Ticker->geometry(), QRect(88, 0, 1192, 35)); // to the strip's right edge
        QCOMPARE(form.pos(), QPoint(0, 989));
        form.resize(1024, 35);
        QCOMPARE(form.Ticker->geometry(), QRect(88, 0, 936, 35));
    }

    // The blank page the strip starts with reads cleanly: a colour the view does not know
    // would be dropped with a warning.
    void blankPageReadsCleanly()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QTextHtmlParser")));
        TickerForm form;
        form.Ticker->SetText(BlankTickerHTML());
        QVERIFY(form.Ticker->toPlainText().isEmpty());
    }

    void leftPressOnTheDisabledViewShowsTheMainWindow()
    {
        RecordingServices services;
        ProgramServices() = &services;
        TickerForm form;
        form.SetTickerSize(800, 35);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // An enabled view takes the press itself.
        QTest::mousePress(form.Ticker->viewport(), Qt::LeftButton, {}, QPoint(100, 10));
        QVERIFY(services.calls.isEmpty());
        form.Ticker->setEnabled(false);
        QTest::mousePress(form.Ticker->viewport(), Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(services.calls, QStringList{"ShowMainWindow"});
        ProgramServices() = nullptr;
    }

    void otherButtonsPopUpTheTickerMenu()
    {
        RecordingServices services;
        services.mainWindowVisible = true;
        ProgramServices() = &services;
        TickerForm form;
        form.show();
        QMenu *shown = nullptr;
        QTimer::singleShot(200, [&] {
            shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (shown)
                shown->close();
        });
        form.Form_MouseDown(2, 0, 10, 10); // returns when the menu closes
        QCOMPARE(shown, MenuForm::Instance().Ticker);
        QVERIFY(!MenuForm::Instance().ShowSkyvane2->isVisible());
        QVERIFY(services.calls.isEmpty());
        ProgramServices() = nullptr;
    }
};

QTEST_MAIN(TestTickerForm)
#include "tst_tickerform.moc"
