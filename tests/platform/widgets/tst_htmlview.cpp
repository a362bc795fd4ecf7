#include "platform/widgets/HtmlView.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TinyGif.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

// Stands in for the user's browser: records the addresses it is asked to open.
class Browser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestHtmlView : public QObject
{
    Q_OBJECT
    LocalServer m_server;
    Browser m_browser;

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        QDesktopServices::setUrlHandler("http", &m_browser, "open");
        QDesktopServices::setUrlHandler("https", &m_browser, "open");
        QDesktopServices::setUrlHandler("file", &m_browser, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("file");
    }

    void wholePageAsText()
    {
        HtmlView view;
        const QString page = "<html><body bgcolor='000000'><b>72&deg;F</b> Sunny</body></html>";
        view.SetText(page);
        QCOMPARE(view.Text(), page);
        QCOMPARE(view.toPlainText(), QString::fromUtf8("72°F Sunny"));
        QVERIFY(view.FilePath().isEmpty());
    }

    // The generated pages put their tables in the view's corner with topmargin and leftmargin 0.
    void bodyMarginsOfThePage_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("left");
        const qreal standard = QTextDocument().documentMargin();
        QTest::newRow("none named") << "<body bgcolor='#000000'>" << standard << standard;
        QTest::newRow("both 0") << "<body topmargin=\"0\" leftmargin=\"0\" bgcolor=\"#000000\">" << qreal(0) << qreal(0);
        QTest::newRow("top only, any case") << "<BODY TopMargin=3>" << qreal(3) << standard;
        QTest::newRow("not a number") << "<body leftmargin='wide'>" << standard << standard;
    }
    void bodyMarginsOfThePage()
    {
        QFETCH(QString, body);
        QFETCH(qreal, top);
        QFETCH(qreal, left);
        HtmlView view;
        view.SetText("<html><body topmargin=0 leftmargin=0>before</body></html>");
        view.SetText("<html>" + body + "<table width='150'><tr><td>x</td></tr></table></body></html>");
        const QTextFrameFormat format = view.document()->rootFrame()->frameFormat();
        QCOMPARE(format.topMargin(), top);
        QCOMPARE(format.leftMargin(), left);
        QCOMPARE(format.rightMargin(), view.document()->documentMargin());
    }

    // Text the page gives no colour is black, as in a browser, inside a window of pale text.
    void textIsBlackWhereThePageSetsNoColour()
    {
        QWidget window;
        HtmlView view(&window);
        QPalette pale;
        pale.setColor(QPalette::Text, QColor(0xe8, 0xee, 0xf2));
        pale.setColor(QPalette::Base, QColor(0x0b, 0x16, 0x20));
        window.setPalette(pale);
        QCOMPARE(view.palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(view.palette().color(QPalette::Base), QColor(0x0b, 0x16, 0x20));
    }

    void opensLocalFileWithItsPictures()
    {
        QTemporaryDir dir;
        QVERIFY(WriteTinyGif(dir.filePath("sun.gif"), SolidImage(12, 9, qRgb(255, 200, 0))));
        const QString page = "<html><body>Clear <img src='sun.gif'></body></html>";
        QFile file(dir.filePath("historical.htm"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page.toUtf8());
        file.close();

        HtmlView view;
        QVERIFY(view.OpenFile(file.fileName()));
        QCOMPARE(view.Text(), page);
        QVERIFY(view.toPlainText().startsWith("Clear"));
        // The relative picture resolved beside the page.
        const QVariant picture = view.document()->resource(QTextDocument::ImageResource, QUrl("sun.gif"));
        QVERIFY(picture.isValid());
        QCOMPARE(picture.value<QImage>().size(), QSize(12, 9));
    }

    void missingFileKeepsPage()
    {
        HtmlView view;
        view.SetText("<p>kept</p>");
        QVERIFY(!view.OpenFile("/nonexistent/page.htm"));
        QCOMPARE(view.Text(), QString("<p>kept</p>"));
    }

    void opensWebPage()
    {
        HtmlView view;
        const QString address = m_server.baseUrl() + "/skyvane/help/index.htm";
        QVERIFY(view.OpenUrl(address));
        QCOMPARE(view.Url(), address);
        QVERIFY(view.FilePath().isEmpty());
        QCOMPARE(view.Text(), QString::fromUtf8(m_server.get("/skyvane/help/index.htm")));
        QVERIFY(view.toPlainText().startsWith("Skyvane Help"));
        // A page given as text is no web page.
        view.SetText("<p>x</p>");
        QVERIFY(view.Url().isEmpty());
    }

    void opensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("relative") << "help/index.htm";
        QTest::newRow("empty") << "";
    }
    void opensOnlyWebAddresses()
    {
        QFETCH(QString, address);
        HtmlView view;
        view.SetText("<p>kept</p>");
        m_server.clearLog();
        QVERIFY(!view.OpenUrl(address));
        QCOMPARE(view.Text(), QString("<p>kept</p>"));
        QVERIFY(view.Url().isEmpty());
        QCOMPARE(m_server.requestLog(), QStringList{});
    }

    void failedFetchKeepsPage()
    {
        HtmlView view;
        view.SetText("<p>kept</p>");
        QVERIFY(m_server.control("/_control/fault?path=/skyvane/help/index.htm&status=500&times=1"));
        QVERIFY(!view.OpenUrl(m_server.baseUrl() + "/skyvane/help/index.htm"));
        QCOMPARE(view.Text(), QString("<p>kept</p>"));
        QVERIFY(!view.OpenUrl(m_server.baseUrl() + "/skyvane/nowhere.htm"));
        QCOMPARE(view.Text(), QString("<p>kept</p>"));
    }

    // Links go to the browser, made absolute against the page; only http and https ones.
    void linksGoToTheBrowser_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("relative") << "../news/index.htm" << "/skyvane/news/index.htm";
        QTest::newRow("absolute") << "https://example.com/a" << "https://example.com/a";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << "";
        QTest::newRow("mail") << "mailto:a@example.com" << "";
    }
    void linksGoToTheBrowser()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        HtmlView view;
        QVERIFY(view.OpenUrl(m_server.baseUrl() + "/skyvane/help/index.htm"));
        m_browser.opened.clear();
        emit view.anchorClicked(QUrl(link));
        if (opened.isEmpty()) {
            QCOMPARE(m_browser.opened, QList<QUrl>{});
        } else {
            const QString expected = opened.startsWith("/") ? m_server.baseUrl() + opened : opened;
            QCOMPARE(m_browser.opened, QList<QUrl>{QUrl(expected)});
        }
        // The view stays on its page.
        QVERIFY(view.toPlainText().startsWith("Skyvane Help"));
    }
};

QTEST_MAIN(TestHtmlView)
#include "tst_htmlview.moc"
