// The ticker window: a borderless strip whose view follows its size and shows whole pages.

#include "alerts/TickerForm.h"
#include "alerts/TickerPages.h"
#include "platform/widgets/HtmlView.h"

#include <QTest>

class TestTickerForm : public QObject
{
    Q_OBJECT
private slots:
    void stripWithItsView()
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

    void blankPage()
    {
        TickerForm form;
        form.Ticker->SetText(BlankTickerHTML());
        QCOMPARE(form.Ticker->Text(),
                 QStringLiteral("<html><body bgcolor='000000' topmargin='0' leftmargin='0' marginheight='0' "
                                "marginwidth='0'></body></html>"));
    }
};

QTEST_MAIN(TestTickerForm)
#include "tst_tickerform.moc"
