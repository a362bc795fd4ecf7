// The scroll applet of a page as the HTML view runs it: what the page's applet element says,
// the marquee's size, place and motion, and that nothing but a text is drawn.

#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ProgramFonts.h"
#include "platform/widgets/ScrollAppletPage.h"
#include "platform/widgets/ScrollMarquee.h"

#include <QPainter>
#include <QTest>

namespace {

// The text goes into a quoted attribute as it is, so the caller writes quotes and markup as
// references. `extra` comes after the built-in parameters, which makes a name repeated in it the
// second of its kind.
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

// The marquee is a child of the view's viewport and goes away with the view; the result is null
// when there is none.
ScrollMarquee *MarqueeOf(HtmlView &view)
{
    return view.viewport()->findChild<ScrollMarquee *>();
}

// For each column of the picture, whether anything but the background colour is drawn in it.
QList<bool> InkedColumns(const QImage &picture, const QColor &background)
{
    QList<bool> columns;
    for (int x = 0; x < picture.width(); ++x) {
        bool inked = false;
        // One differing pixel settles a column. The result tells where ink stands from left to
        // right and nothing about its height, so pictures drawn at slightly different heights can
        // still be compared.
        for (int y = 0; y < picture.height() && !inked; ++y)
            inked = picture.pixelColor(x, y) != background;
        columns << inked;
    }
    return columns;
}

// The marquee's picture from the left edge of its text on, `width` pixels of it, grabbed at
// once so the text cannot move in between.
QImage TextFromItsLeftEdge(ScrollMarquee *marquee, int width)
{
    const QImage shown = marquee->grab().toImage();
    // Whatever part of the cut lies outside the picture comes back as zero pixels, which would
    // count as ink; callers wait until the text has moved in far enough.
    return shown.copy(marquee->TextLeft(), 0, width, shown.height());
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
        // The doubled reference shows the single pass: &amp;amp; becomes &amp;, where a second
        // pass would leave a bare ampersand.
        QTest::newRow("references decoded once")
            << ScrollPage(740, 15, "It&#39;s &lt;b&gt;bold&lt;/b&gt; &amp;amp; &quot;quoted&quot; &#x263A;") << 740 << 15
            << QString::fromUtf8("It's <b>bold</b> &amp; \"quoted\" \u263A") << 10 << 18;
        // Carriage return and line feed each become a blank of their own, hence two blanks between
        // the words.
        QTest::newRow("line breaks become blanks") << ScrollPage(100, 20, "one&#13;&#10;two") << 100 << 20 << "one  two"
                                                   << 10 << 18;
        // Width and height are cut to their upper limits, 999999 to 8192 and 99999 to 1024, so a
        // page cannot ask for a strip of any size.
        QTest::newRow("sizes bounded") << ScrollPage(999999, 99999, "x") << 8192 << 1024 << "x" << 10 << 18;
        // The second text and the second speed are both passed over, so the unreadable "abc" does
        // not disturb the 10 read before it.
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
        // Ends the test when no applet was found, before the optional is read below.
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
        // Only a file address that has a path gives a sound; a web address and a bare "file:" both
        // give an empty string.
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
        // The marquee exists from the start but stays hidden until a page with an applet is set.
        QVERIFY(!marquee->isVisible());
        view.SetText(ScrollPage(1192, 35, "TORNADO WARNING"));
        QVERIFY(marquee->isVisible());
        QCOMPARE(marquee->geometry(), QRect(0, 0, 1192, 35));
        view.resize(1292, 35);
        // The strip keeps its width of 1192 when the view grows, and the 100 spare pixels are
        // shared between both sides: (1292 - 1192) / 2 = 50.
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
        // A speed of 10 in the page means 100 pixels per second, ten for each step; the long text
        // below relies on the same factor.
        QCOMPARE(marquee->PixelsPerSecond(), 100.0);
        QTest::qWait(300);
        const QImage first = marquee->grab().toImage();
        const int left = marquee->TextLeft();
        // After 300 ms the text should stand near 570. The bound of 500 allows for a full second,
        // so a slow machine does not fail the test.
        QVERIFY2(left < 600 && left > 500, qPrintable(QString::number(left)));
        QTest::qWait(300);
        const QImage second = marquee->grab().toImage();
        QVERIFY(marquee->TextLeft() < left);
        QVERIFY(first != second);
        // Only the two colours of the page and what the text's edges blend: no markup drawn.
        QVERIFY(second.pixelColor(5, 5) == QColor(Qt::red));
    }

    // A text far wider than the strip looks, wherever it stands, as the whole text drawn in
    // one line at that place: nothing missing, doubled or shifted along the way.
    void longTextLooksAsOneLine()
    {
        QString text;
        // The running number makes each sentence differ from the others, so a piece drawn twice or
        // left out changes the columns that follow.
        for (int i = 1; text.size() < 2000; ++i)
            text += QStringLiteral("SEVERE THUNDERSTORM WARNING NUMBER %1 FOR COOK COUNTY.  ").arg(i);
        HtmlView view;
        view.resize(600, 35);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The replaced string must match what ScrollPage writes, letter for letter; if it did not,
        // the speed would stay at 10 and the check of 1000 pixels per second would fail.
        view.SetText(ScrollPage(600, 35, text).replace(QStringLiteral("name=\"speed\" value=\"10\""),
                                                       QStringLiteral("name=\"speed\" value=\"100\"")));
        ScrollMarquee *marquee = MarqueeOf(view);
        QCOMPARE(marquee->PixelsPerSecond(), 1000.0);
        // From 600 to -1500 is 2100 pixels, a little over two seconds at this speed, well within
        // the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(marquee->TextLeft() < -1500, 10000); // well into the text

        // No events run between this grab and the TextLeft() read for the drawing below, so both
        // pictures have the text at the same place.
        const QImage shown = marquee->grab().toImage();
        QImage drawn(shown.size(), QImage::Format_RGB32);
        drawn.fill(Qt::red);
        {
            QPainter painter(&drawn);
            QFont font(QStringLiteral("Tahoma"));
            font.setPixelSize(18);
            painter.setFont(font);
            painter.setPen(Qt::yellow);
            // The baseline at 24 need not be the marquee's own, since only columns are compared;
            // the letters just have to lie within the height of the strip.
            painter.drawText(QPoint(marquee->TextLeft(), 24), text);
        }
        QCOMPARE(InkedColumns(shown, Qt::red), InkedColumns(drawn, Qt::red));
    }

    // The Tahoma-metric font draws the marks of accented capitals above its ascent: they must
    // not be cut off ("MAYAGÜEZ" is no "MAYAGUEZ").
    void capitalsKeepTheirMarks()
    {
        ProgramFont(); // the program's fonts loaded
        if (!TahomaLoaded())
            QSKIP("the Tahoma-metric font (fonts-wine) is not installed");
        HtmlView accented;
        HtmlView plain;
        // Both views are shown and run side by side, so the waiting below is done once for the
        // two.
        for (HtmlView *view : {&accented, &plain}) {
            view->resize(600, 35);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        accented.SetText(ScrollPage(600, 35, QString::fromUtf8("MAYAG\u00DCEZ \u00C1\u00C9\u00CD\u00D3\u00DA \u00D1")));
        plain.SetText(ScrollPage(600, 35, QStringLiteral("MAYAGUEZ AEIOU N")));
        // With the left edge just under 400, the 180 pixels cut from there end before 580, inside
        // the strip of 600. Each cut starts at its own text's edge, so the two need not stand at
        // the same place.
        QTRY_VERIFY(MarqueeOf(accented)->TextLeft() < 400 && MarqueeOf(plain)->TextLeft() < 400);
        const QImage withMarks = TextFromItsLeftEdge(MarqueeOf(accented), 180);
        const QImage withoutMarks = TextFromItsLeftEdge(MarqueeOf(plain), 180);
        // The same letters, and more ink where the marks are.
        const auto inkedPixels = [](const QImage &picture) {
            int inked = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    inked += picture.pixelColor(x, y) != QColor(Qt::red);
            return inked;
        };
        // The margin of 20 pixels asks for clearly more ink than chance differences at the
        // letters' edges would give.
        QVERIFY2(inkedPixels(withMarks) > inkedPixels(withoutMarks) + 20,
                 qPrintable(QStringLiteral("%1 vs %2").arg(inkedPixels(withMarks)).arg(inkedPixels(withoutMarks))));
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
        // Read after hiding, so that movement up to that moment does not count. A marquee still
        // running would go about 30 pixels in the 300 ms that follow.
        const int left = marquee->TextLeft();
        QTest::qWait(300);
        QCOMPARE(marquee->TextLeft(), left);
    }
};

QTEST_MAIN(TestScrollMarquee)
#include "tst_scrollmarquee.moc"
