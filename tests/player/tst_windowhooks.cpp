// The windows' answers to what core asks: message boxes show their prompt as plain text, and
// the main window and the ticker hidden for an update download come back as they were.

#include "alerts/TickerForm.h"
#include "core/ProgramHooks.h"
#include "core/WeatherState.h"
#include "player/MainForm.h"
#include "player/WindowHooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestWindowHooks : public QObject
{
    Q_OBJECT
    QTemporaryDir m_app;

private slots:
    void initTestCase()
    {
        State().reset();
        State().AppPath = m_app.path();
        InstallWindowHooks();
    }

    // A prompt holding a location title like "<b>9</b>" shows those characters, not bold 9.
    void messageBoxShowsPlainText()
    {
        const QString prompt = QStringLiteral("WARNING: This will delete <b>9</b> from your location profile!");
        bool plain = false;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            plain = box->text() == prompt && box->textFormat() == Qt::PlainText;
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(MsgBox(prompt, MsgBoxButtons::YesNo, MsgBoxIcon::Question), MsgBoxResult::No);
        QVERIFY(plain);
    }

    // Only the windows that were up come back.
    void restoreShowsWhatWasHidden_data()
    {
        QTest::addColumn<bool>("mainShown");
        QTest::addColumn<bool>("tickerShown");
        QTest::newRow("both") << true << true;
        QTest::newRow("main window only") << true << false;
        QTest::newRow("ticker only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void restoreShowsWhatWasHidden()
    {
        QFETCH(bool, mainShown);
        QFETCH(bool, tickerShown);
        MainForm &form = MainForm::Instance();
        TickerForm &ticker = TickerForm::Instance();
        form.setVisible(mainShown);
        ticker.setVisible(tickerShown);
        HideMainWindows();
        QVERIFY(!form.isVisible());
        QVERIFY(!ticker.isVisible());
        RestoreMainWindows();
        QCOMPARE(form.isVisible(), mainShown);
        QCOMPARE(ticker.isVisible(), tickerShown);
        // A second restore without a hide brings nothing up.
        form.hide();
        ticker.hide();
        RestoreMainWindows();
        QVERIFY(!form.isVisible());
        QVERIFY(!ticker.isVisible());
    }
};

QTEST_MAIN(TestWindowHooks)
#include "tst_windowhooks.moc"
