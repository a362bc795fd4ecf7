// The scroll applet of a page as the HTML view runs it: what the page's applet element says,
// the marquee's size, place and motion, and that nothing but a text is drawn.

#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ScrollAppletPage.h"
#include "platform/widgets/ScrollMarquee.h"

#include <QTest>

namespace {

QString ScrollPage(int width, int height, const QString &text, const QString &extra = QString())
{
    return QStringLiteral("<html><body bgcolor=\"#FF0000\"><center><table width=\"100%\"><tr><td>"
                          "<APPLET code=\"HorizontalPro.class\" width=\"%1\" height='%2'>"
                          "<param name=\"text\" value=\"%3\"><param name=\"speed\" value=\"10\">"
                          "<param name=\"bgColor\" value=\"FF0000\"><param name=\"fontColor\" value=\"FFFF00\">"
                          "<param name=\"fontName\" value=\"Tahoma\"><param name=\"fontSize\" value=\"18\">%4"
                          "</APPLET></td></tr></table></center></body></html>")
        .arg(width)
        .arg(height)
        .arg(text, extra);
}

ScrollMarquee *MarqueeOf(HtmlView &view)
{
    return view.viewport()->findChild<ScrollMarquee *>();
}

} // namespace

class TestScrollMarquee : public QObject
{
    Q_OBJECT
private slots:
    void appletParameters_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("plain") << ScrollPage(1192, 35, "TORNADO WARNING") << 1192 << 35 << "TORNADO WARNING" << 10 << 18;
        QTest::newRow("references decoded once")
            << ScrollPage(740, 15, "It&#39;s &lt;b&gt;bold&lt;/b&gt; &amp;amp; &quot;quoted&quot; &#x263A;") << 740 << 15
            << QString::fromUtf8("It's <b>bold</b> &amp; \"quoted\" \u263A") << 10 << 18;
        QTest::newRow("line breaks become blanks") << ScrollPage(100, 20, "one&#13;&#10;two") << 100 << 20 << "one  two"
                                                   << 10 << 18;
        QTest::newRow("sizes bounded") << ScrollPage(999999, 99999, "x") << 8192 << 1024 << "x" << 10 << 18;
        QTest::newRow("first of a repeated parameter")
            << ScrollPage(10, 10, "first", "<param name=text value=second><param name=speed value=abc>") << 10 << 10
            << "first" << 10 << 18;
    }
    void appletParameters()
    {
        QFETCH(QString, page);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, text);
        QFETCH(int, speed);
        QFETCH(int, fontSize);
        const std::optional<ScrollAppletParameters> applet = ReadScrollApplet(page);
        QVERIFY(applet);
        QCOMPARE(applet->Width, width);
        QCOMPARE(applet->Height, height);
        QCOMPARE(applet->Text, text);
        QCOMPARE(applet->Speed, speed);
        QCOMPARE(applet->FontSize, fontSize);
        QCOMPARE(applet->BgColor, QColor(Qt::red));
        QCOMPARE(applet->FontColor, QColor(Qt::yellow));
    }

    void pagesWithoutAnApplet()
    {
        QVERIFY(!ReadScrollApplet("<html><body>applet</body></html>"));
        QCOMPARE(ReadBackgroundSound("<html><head><bgsound src=\"http://example.com/a.wav\"></head></html>"), "");
        QCOMPARE(ReadBackgroundSound("<bgsound src=\"file:\">"), "");
        QCOMPARE(ReadBackgroundSound("<BGSOUND SRC='file:///opt/x/warning.wav'>"), "/opt/x/warning.wav");
    }

    void marqueeSitsWhereThePageCentresIt()
    {
        HtmlView view;
        view.resize(1192, 35);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.show();
        ScrollMarquee *marquee = MarqueeOf(view);
        QVERIFY(marquee);
        QVERIFY(!marquee->isVisible());
        view.SetText(ScrollPage(1192, 35, "TORNADO WARNING"));
        QVERIFY(marquee->isVisible());
        QCOMPARE(marquee->geometry(), QRect(0, 0, 1192, 35));
        view.resize(1292, 35);
        QCOMPARE(marquee->geometry(), QRect(50, 0, 1192, 35));
        QVERIFY(marquee->testAttribute(Qt::WA_TransparentForMouseEvents));
        view.SetText("<html><body>next page</body></html>");
        QVERIFY(!marquee->isVisible());
    }

    void marqueeMovesFromTheRightEdge()
    {
        HtmlView view;
        view.resize(600, 35);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetText(ScrollPage(600, 35, "SEVERE THUNDERSTORM WARNING"));
        ScrollMarquee *marquee = MarqueeOf(view);
        QCOMPARE(marquee->TextLeft(), 600); // enters at the right edge
        QCOMPARE(marquee->PixelsPerSecond(), 100.0);
        QTest::qWait(300);
        const QImage first = marquee->grab().toImage();
        const int left = marquee->TextLeft();
        QVERIFY2(left < 600 && left > 500, qPrintable(QString::number(left)));
        QTest::qWait(300);
        const QImage second = marquee->grab().toImage();
        QVERIFY(marquee->TextLeft() < left);
        QVERIFY(first != second);
        // Only the two colours of the page and what the text's edges blend: no markup drawn.
        QVERIFY(second.pixelColor(5, 5) == QColor(Qt::red));
    }

    void hiddenMarqueeStands()
    {
        HtmlView view;
        view.resize(600, 35);
        view.show();
        view.SetText(ScrollPage(600, 35, "text"));
        ScrollMarquee *marquee = MarqueeOf(view);
        QTest::qWait(200);
        view.hide();
        const int left = marquee->TextLeft();
        QTest::qWait(300);
        QCOMPARE(marquee->TextLeft(), left);
    }
};

QTEST_MAIN(TestScrollMarquee)
#include "tst_scrollmarquee.moc"
