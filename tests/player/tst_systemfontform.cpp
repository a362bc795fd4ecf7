// The 96-DPI check and the notice shown in its place.

#include "player/DisplayCheck.h"
#include "player/SystemFontForm.h"

#include <QFontInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

// Checks the notice form as a user would meet it, and the DPI test that decides whether it is
// needed. The form tests each build their own SystemFontForm and read its labels, geometry and
// close behaviour directly. The DPI tests work as a pair: one slot starts this same executable
// again with another font resolution, and the other slot, running in that child, compares
// IsSmallFonts with the answer handed over in an environment variable.
class TestSystemFontForm : public QObject
{
    Q_OBJECT
private slots:
    void noticeTexts()
    {
        SystemFontForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Skyvane System Check"));
        QCOMPARE(form.size(), QSize(455, 225));
        QCOMPARE(form.HeadingLabel->text(), QStringLiteral("Incompatible Windows Display DPI (dots per inch)"));
        QCOMPARE(form.NoticeLabel->text(),
                 QStringLiteral("Skyvane has detected that your Windows Display is NOT set to 96 DPI. The Skyvane "
                                "software will NOT run properly with your current display configuration. Follow "
                                "the instructions below to adapt your display to the Skyvane requirements. "
                                "Support for other DPI configurations is coming soon!"));
        const QStringList steps{
            "Step1: Click on the DISPLAY icon located in the Windows Control Panel",
            "Step2: Click on the SETTINGS tab",
            "Step3: Click on the ADVANCED button",
            "Step4: Click on the GENERAL tab",
            "Step5: Change FONT SIZE to SMALL or DPI SETTING to 96 DPI",
            "Step6: Click on OK and folllow the Windows instructions",
        };
        // Each step must also sit lower than the one before it, so labels with the right texts in
        // the wrong order on screen still fail. The first has no predecessor to compare with.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(form.StepLabels[i]->text(), steps[i]);
            if (i > 0)
                QVERIFY(form.StepLabels[i]->y() > form.StepLabels[i - 1]->y());
        }
        QCOMPARE(form.OKButton->text(), QStringLiteral("OK"));
    }

    // The notice is laid out for the program's font, and every text of it fits.
    void noticeTextsFit()
    {
        SystemFontForm form;
        QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("Tahoma"));
        for (QLabel *label : form.findChildren<QLabel *>()) {
            const QRect room = label->contentsRect();
            // With wrapping on, the text is broken at the label's width and a long one shows up as
            // too much height; without it, the text stays on its line and shows up as too much
            // width. Hence both are checked below.
            const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
            const QRect used = label->fontMetrics().boundingRect(room, flags, label->text());
            QVERIFY2(used.width() <= room.width() && used.height() <= room.height(), qPrintable(label->text()));
        }
        QVERIFY(form.OKButton->fontMetrics().horizontalAdvance(form.OKButton->text()) < form.OKButton->width());
    }

    // OK ends the program, and so does the window manager's close button: with nothing else
    // on screen, a closed notice must not leave the program running unseen.
    void okEndsTheProgram_data()
    {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("OK") << false;
        QTest::newRow("close button") << true;
    }
    void okEndsTheProgram()
    {
        QFETCH(bool, closeButton);
        SystemFontForm form;
        int ended = 0;
        // Counting in place of ending keeps the test process alive, and the comparison with 1
        // catches a second call as well as a missing one.
        form.EndProgram = [&] { ++ended; };
        form.show();
        if (closeButton)
            QVERIFY(form.close());
        else
            QTest::mouseClick(form.OKButton, Qt::LeftButton);
        QCOMPARE(ended, 1);
    }

    // Runs in a child copy of this test with the screen's resolution set through QT_FONT_DPI.
    void isSmallFontsFollowsTheScreen()
    {
        const QByteArray expected = qgetenv("SKYVANE_EXPECT_SMALL_FONTS");
        // Without the variable this is an ordinary run of the whole test, not a child started by
        // the slot below.
        if (expected.isEmpty()) {
            QCOMPARE(IsSmallFonts(), true); // the offscreen screen is at 96
            return;
        }
        QCOMPARE(IsSmallFonts(), expected == "1");
    }

    void isSmallFontsAtOtherResolutions_data()
    {
        QTest::addColumn<QByteArray>("dpi");
        QTest::addColumn<QByteArray>("small");
        QTest::newRow("96") << QByteArray("96") << QByteArray("1");
        QTest::newRow("120") << QByteArray("120") << QByteArray("0");
        QTest::newRow("144") << QByteArray("144") << QByteArray("0");
    }
    void isSmallFontsAtOtherResolutions()
    {
        QFETCH(QByteArray, dpi);
        QFETCH(QByteArray, small);
        // Qt takes QT_FONT_DPI into account as the application starts, so another resolution needs
        // a new process. For the row 120 the child gets "0" and so expects false.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_FONT_DPI"), QString::fromLatin1(dpi));
        env.insert(QStringLiteral("SKYVANE_EXPECT_SMALL_FONTS"), QString::fromLatin1(small));
        child.setProcessEnvironment(env);
        // Naming the one slot keeps the child from running this one too and starting children of
        // its own.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("isSmallFontsFollowsTheScreen")});
        QVERIFY(child.waitForFinished(60000));
        // The exit code of a Qt test counts its failures, so 0 means the child's comparison held;
        // otherwise its output is shown here.
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
    }
};

QTEST_MAIN(TestSystemFontForm)
#include "tst_systemfontform.moc"
