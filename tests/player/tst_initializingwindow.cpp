// The progress window follows the progress state: texts, bar and visibility.

#include "core/ProgressWindowState.h"
#include "platform/widgets/ProgressBar.h"
#include "player/InitializingWindow.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

// Every test builds its own window, but InitializingForm() hands out state that outlives it, so
// the tests change that state and then read the window's labels and bar.
class TestInitializingWindow : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs init() before each test function, so a text, bar value or visibility left by one
    // test does not show up in the next one's window.
    void init() { InitializingForm().reset(); }

    void designTexts()
    {
        InitializingWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Skyvane"));
        QCOMPARE(window.size(), QSize(465, 203));
        QCOMPARE(window.SoftwareStatus->text(), QStringLiteral("Initializing"));
        QCOMPARE(window.SoftwareVersion->text(), QStringLiteral("1.20.00"));
        QCOMPARE(window.Label3->text(), QStringLiteral("Product Version:"));
        QCOMPARE(window.Label9->text(), QStringLiteral("Email:"));
        QVERIFY(window.EmailLink->text().contains(SupportEmailAddress));
        QVERIFY(!window.isVisible());
    }

    // The version and the status can come from the server table: markup in them shows as
    // the characters it is made of, it does not turn the text bold.
    void serverTextsArePlain()
    {
        InitializingWindow window;
        ProgressWindowState &state = InitializingForm();
        const QString markup = QStringLiteral("<b>9</b>");
        state.setSoftwareVersion(markup);
        state.setSoftwareStatus(markup);
        for (QLabel *label : {window.SoftwareVersion, window.SoftwareStatus}) {
            QCOMPARE(label->text(), markup);
            // text() returns the source string whether or not it is parsed, so the width is what
            // decides: read as rich text, the label would need room for a single bold 9 rather
            // than the eight characters of the markup.
            QVERIFY2(label->sizeHint().width() >= QFontMetrics(label->font()).horizontalAdvance(markup),
                     qPrintable(label->objectName()));
        }
    }

    // The window is laid out for the program's font: the longest status texts fit.
    void textsFit()
    {
        InitializingWindow window;
        QCOMPARE(QFontInfo(window.font()).family(), QStringLiteral("Tahoma"));
        ProgressWindowState &state = InitializingForm();
        state.setSoftwareVersion(QStringLiteral("12.345.678"));
        // 2147483647 is the largest signed 32-bit number, which makes it the longest positive byte
        // count such an integer can print.
        for (const char *status : {"checking personal forecast alerts", "connecting to Skyvane Server",
                                   "downloading update 2147483647 bytes"}) {
            state.setSoftwareStatus(QLatin1String(status));
            for (QLabel *label : window.findChildren<QLabel *>()) {
                // The link label's text() merely contains the address, so the bare address is
                // measured in its place.
                const QString shown = label == window.EmailLink ? SupportEmailAddress : label->text();
                QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(),
                         qPrintable(shown));
                QVERIFY(label->fontMetrics().height() <= label->height());
            }
        }
    }

    void followsTheStartUpSteps()
    {
        InitializingWindow window;
        ProgressWindowState &state = InitializingForm();
        // The range and the value are set before show(), so the window has to pick them up while
        // it is still hidden.
        state.setProgressMax(13);
        state.setProgressValue(0);
        state.show();
        QVERIFY(window.isVisible());
        state.setProgressValue(6);
        state.setSoftwareStatus(QStringLiteral("receiving NEXRAD radar"));
        QCOMPARE(window.SoftwareStatus->text(), QStringLiteral("receiving NEXRAD radar"));
        QCOMPARE(window.ProgressBar->Max(), 13);
        QCOMPARE(window.ProgressBar->Value(), 6);
        state.hide();
        // The value goes back from 6 to 0 after hide(): a hidden window must keep following the
        // state, or the next show() would start with an old bar.
        state.setProgressValue(0);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.ProgressBar->Value(), 0);
    }
};

QTEST_MAIN(TestInitializingWindow)
#include "tst_initializingwindow.moc"
