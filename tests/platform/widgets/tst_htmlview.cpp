#include "platform/widgets/HtmlView.h"
#include "platform/widgets/BuiltTables.h"
#include "platform/PageBounds.h"
#include "platform/LaidOutFiles.h"
#include "tests/support/LocalServer.h"
#include "tests/support/TinyGif.h"

#include <QDesktopServices>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>

#include <sys/stat.h>

// Stands in for the user's browser: records the addresses it is asked to open.
class Browser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

// Counts the page resources a view reads, as it reads them while it lays a page out.
class CountingView : public HtmlView
{
public:
    int loads = 0;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        ++loads;
        return HtmlView::loadResource(type, name);
    }
};

// True when a resource the view answered holds the test's picture or a style sheet; what the
// view refuses is an empty one.
bool Loaded(const QVariant &resource, int type)
{
    if (type == QTextDocument::ImageResource)
        return resource.value<QImage>().size() == QSize(12, 9);
    return !resource.toByteArray().isEmpty();
}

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

    // A page whose body says scroll="no" shows no scroll bars; the next page that does not say
    // so gets the view's own policies back.
    void pageWithoutScrollBars()
    {
        HtmlView view;
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const QString wide = QStringLiteral("<table width='900'><tr><td>x</td></tr></table></body></html>");
        view.SetText("<html><body bgcolor='#000000' scroll=\"no\" topmargin='10'>" + wide);
        QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        view.SetText("<html><BODY SCROLL=no>" + wide);
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        view.SetText("<html><body scroll='yes'>" + wide);
        QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        view.SetText("<html><body><p>scroll=no</p>" + wide);
        QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // The page the view shows already is not read and laid out again (its pictures are not
    // loaded anew); it shows from its top, as a page given anew does. Any other page is read.
    void samePageIsNotReadAgain()
    {
        QTemporaryDir dir;
        SetLaidOutFolder(dir.path());
        QVERIFY(QDir(dir.path()).mkdir("icons"));
        QVERIFY(WriteTinyGif(dir.filePath("icons/sun.gif"), SolidImage(12, 9, qRgb(255, 200, 0))));
        QString rows;
        for (int i = 0; i < 60; ++i)
            rows += QStringLiteral("<p>line %1</p>").arg(i);
        const QString page = "<html><body topmargin=0><img src='" + dir.filePath("icons/sun.gif") + "'>" + rows + "</body></html>";
        const QString other = "<html><body><img src='" + dir.filePath("icons/sun.gif") + "'>other</body></html>";

        CountingView view;
        view.resize(200, 100);
        view.show();
        view.SetText(page);
        QCOMPARE(view.loads, 1);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        QVERIFY(view.verticalScrollBar()->value() > 0);
        view.SetText(page);
        QCOMPARE(view.loads, 1);
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        QVERIFY(view.toPlainText().contains("line 59"));
        QCOMPARE(view.document()->rootFrame()->frameFormat().topMargin(), qreal(0));

        view.SetText(other);
        QCOMPARE(view.loads, 2);
        QVERIFY(view.toPlainText().endsWith("other"));
        view.SetText(page);
        QCOMPARE(view.loads, 3);
        QVERIFY(view.toPlainText().contains("line 59"));
    }

    // A page given to a view that was never shown is laid out at the view's width, as it will
    // show; the first showing leaves it as it is.
    void pageOfAViewNotShownYetFitsTheView()
    {
        QWidget window;
        HtmlView view(&window);
        view.setGeometry(0, 0, 300, 200);
        view.SetText("<html><body>" + QString("word ").repeated(200) + "</body></html>");
        QCOMPARE(view.document()->textWidth(), qreal(view.viewport()->width()));
        const QSizeF laidOut = view.document()->size();
        QVERIFY(laidOut.height() > 100); // wrapped at the view's width
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(view.document()->textWidth(), qreal(view.viewport()->width()));
        QCOMPARE(view.document()->size(), laidOut);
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
        SetLaidOutFolder(dir.path());
        QVERIFY(QDir(dir.path()).mkdir("temp"));
        QVERIFY(WriteTinyGif(dir.filePath("temp/sun.gif"), SolidImage(12, 9, qRgb(255, 200, 0))));
        const QString page = "<html><body>Clear <img src='sun.gif'></body></html>";
        QFile file(dir.filePath("temp/historical.htm"));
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

    // A page names its pictures and style sheet; the view loads only regular files the
    // program laid out under AppPath, whatever else a page names.
    void loadsOnlyLaidOutFiles_data()
    {
        QTest::addColumn<QString>("name");    // "<app>" stands for AppPath
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("loaded");
        const int image = QTextDocument::ImageResource;
        QTest::newRow("frame beside the page") << "frame.gif" << image << true;
        QTest::newRow("icon by file address") << "file://<app>/icons/sun.gif" << image << true;
        QTest::newRow("icon by path") << "<app>/icons/sun.gif" << image << true;
        QTest::newRow("other file by path") << "/etc/hostname" << int(QTextDocument::HtmlResource) << false;
        QTest::newRow("background") << "file://<app>/backgrounds/sky.gif" << image << true;
        QTest::newRow("legend through a link inside") << "file://<app>/legends/linked.gif" << image << true;
        QTest::newRow("style sheet") << "file://<app>/styles/skyvane.css" << int(QTextDocument::StyleSheetResource) << true;
        QTest::newRow("the cache file") << "file://<app>/skyv.dat" << image << false;
        QTest::newRow("up and out of temp") << "../../outside.gif" << image << false;
        QTest::newRow("any other file") << "file:///etc/hostname" << int(QTextDocument::HtmlResource) << false;
        QTest::newRow("a device") << "file:///dev/zero" << image << false;
        QTest::newRow("a device linked in") << "file://<app>/icons/zero.gif" << image << false;
        QTest::newRow("a FIFO") << "file://<app>/temp/pipe.gif" << image << false;
        QTest::newRow("a link leading out") << "file://<app>/icons/escape.gif" << image << false;
        QTest::newRow("a folder") << "file://<app>/icons" << image << false;
        QTest::newRow("a picture past the bounds") << "file://<app>/temp/wide.gif" << image << false;
        QTest::newRow("remote picture") << "http://127.0.0.1:1/x.gif" << image << false;
        QTest::newRow("data address") << "data:image/gif;base64,R0lGODlhAQABAAAAACw=" << image << false;
        QTest::newRow("resource address") << "qrc:/install/icons/play.gif" << image << false;
    }
    void loadsOnlyLaidOutFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(bool, loaded);
        QTemporaryDir dir;
        const QString app = dir.filePath("app");
        QDir root(dir.path());
        for (const char *folder : {"app/icons", "app/backgrounds", "app/legends", "app/styles", "app/temp"})
            QVERIFY(root.mkpath(folder));
        const QImage sun = SolidImage(12, 9, qRgb(255, 200, 0));
        for (const char *picture : {"app/icons/sun.gif", "app/backgrounds/sky.gif", "app/temp/frame.gif", "outside.gif"})
            QVERIFY(WriteTinyGif(root.filePath(picture), sun));
        QVERIFY(WriteTinyGif(root.filePath("app/temp/wide.gif"), SolidImage(5000, 1, qRgb(0, 0, 0))));
        QFile css(root.filePath("app/styles/skyvane.css"));
        QVERIFY(css.open(QIODevice::WriteOnly) && css.write("td { color: #FFFFFF; }") > 0);
        css.close();
        QFile cache(root.filePath("app/skyv.dat"));
        QVERIFY(cache.open(QIODevice::WriteOnly) && cache.write("GIF89a") > 0);
        cache.close();
        QVERIFY(QFile::link(root.filePath("app/icons/sun.gif"), root.filePath("app/legends/linked.gif")));
        QVERIFY(QFile::link(root.filePath("outside.gif"), root.filePath("app/icons/escape.gif")));
        QVERIFY(QFile::link("/dev/zero", root.filePath("app/icons/zero.gif")));
        QVERIFY(::mkfifo(QFile::encodeName(root.filePath("app/temp/pipe.gif")).constData(), 0600) == 0);
        QFile page(root.filePath("app/temp/page.htm"));
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write("<p>page</p>") > 0);
        page.close();

        SetLaidOutFolder(app);
        HtmlView view;
        QVERIFY(view.OpenFile(page.fileName()));
        name.replace("<app>", app);
        QCOMPARE(Loaded(view.document()->resource(type, QUrl(name)), type), loaded);

        // A page given as text has no folder: a relative name stands for nothing, not for a
        // file in the working folder.
        HtmlView text;
        text.SetText("<p>text</p>");
        const QString working = QDir::currentPath();
        QVERIFY(QDir::setCurrent(root.filePath("app/temp")));
        const QVariant relative = text.document()->resource(QTextDocument::ImageResource, QUrl("frame.gif"));
        QDir::setCurrent(working);
        QVERIFY(!Loaded(relative, QTextDocument::ImageResource));
    }

    void missingFileKeepsPage()
    {
        HtmlView view;
        view.SetText("<p>kept</p>");
        QVERIFY(!view.OpenFile("/nonexistent/page.htm"));
        QCOMPARE(view.Text(), QString("<p>kept</p>"));
    }

    // A page whose layout would hold the program (tables or lists nested deep, too many cells,
    // tabs kept in preformatted text, floats, letters spaced apart, a height past the end of the
    // layout) is refused, given as a text or as a file: the view keeps the page it showed.
    void pageOverTheBoundsIsRefused_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("22 bordered tables deep")
            << "<html><body>" + QString("<table border=1 cellpadding=3><tr><td>").repeated(22) + "deep</body></html>";
        QTest::newRow("3000 tables deep") << QString("<table><tr><td>").repeated(3000);
        QTest::newRow("8000 lists deep") << QString("<ul><li>").repeated(8000);
        QTest::newRow("4000 cells") << "<table><tr>" + QString("<td>x").repeated(4000) + "</table>";
        QTest::newRow("32000 tabs in preformatted text") << "<pre>" + QString("\t").repeated(32000) + "</pre>";
        QTest::newRow("320 floated pictures") << QString("<img align=left width=30 height=30>").repeated(320);
        QTest::newRow("letters spaced apart") << "<p style='letter-spacing:999999px'>" + QString("word ").repeated(13000);
        QTest::newRow("paragraphs 999999 pixels apart") << QString("<p style='margin-top:999999px'>x</p>").repeated(10);
    }
    void pageOverTheBoundsIsRefused()
    {
        QFETCH(QString, page);
        QTemporaryDir dir;
        const QString file = dir.filePath("page.htm");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(page.toUtf8());
        out.close();

        HtmlView view;
        const QString before = "<html><body><p>before</p></body></html>";
        QVERIFY(view.SetText(before));
        QVERIFY(!view.SetText(page));
        QCOMPARE(view.Text(), before);
        QCOMPARE(view.toPlainText(), "before");
        QVERIFY(!view.OpenFile(file));
        QCOMPARE(view.Text(), before);
        QVERIFY(view.FilePath().isEmpty());
    }

    // Odd markup the bounds' scan reads otherwise than the view's reader (here a close tag
    // that ends the cells of a table made for them, then a row): the reader builds a grid
    // larger than the scan counted. The view refuses the page before its layout and shows the
    // page it showed.
    void pageBuiltBeyondItsCountIsRefused()
    {
        const QString page = "<h><th><td><td></h><tr>";
        QVERIFY(PageWithinBounds(page));
        HtmlView view;
        view.resize(553, 385);
        view.show();
        const QString before = "<html><body><table><tr><td>before</td></tr></table></body></html>";
        QVERIFY(view.SetText(before));
        QVERIFY(!view.SetText(page));
        QCOMPARE(view.Text(), before);
        QCOMPARE(view.toPlainText().trimmed(), "before");
        const BuiltTables shown = MeasureBuiltTables(*view.document());
        QCOMPARE(shown.Depth, 1);
        QCOMPARE(shown.Cells, 1.0);
    }

    // The program's own largest pages stay within the bounds and are shown.
    void programPagesAreShown_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("hourly planner") << "planners/hourly.htm";
        QTest::newRow("weekly planner") << "planners/weekly.htm";
        QTest::newRow("historical page") << "historical/page.htm";
    }
    void programPagesAreShown()
    {
        QFETCH(QString, fixture);
        HtmlView view;
        view.resize(553, 385);
        QVERIFY(view.OpenFile(QStringLiteral(SKYVANE_FIXTURES "/") + fixture));
        QVERIFY(!view.toPlainText().isEmpty());
    }

    // Pages as tall as the bounds let through (margins, lines, pictures and table spacing, each
    // repeated as often as the bounds take it) are shown, and lay out far below the 8.4 million
    // pixels past which the layout never ends, in views of every size the windows give.
    void tallPagesWithinTheBoundsStayFarBelowTheEnd_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("unit");
        QTest::newRow("paragraphs apart") << "" << "<p style='margin-top:4000px'>x</p>";
        QTest::newRow("paragraphs apart in ems of a large font") << "" << "<p style='font-size:100px;margin-bottom:20em'>x</p>";
        QTest::newRow("tall lines") << "<p style='line-height:900px'>" << "x<br>";
        QTest::newRow("tall lines of words") << "<p style='line-height:400px'>" << "word ";
        QTest::newRow("letters of a large font") << "<p style='font-size:500px'>" << "a ";
        QTest::newRow("tall pictures") << "" << "<img width=1 height=9000><br>";
        QTest::newRow("pictures wider than the view") << "x " << "<img width=3000 height=3000> x ";
        QTest::newRow("padded cells") << "<table>" << "<tr><td style='padding:2000px 0'>x</td></tr>";
        QTest::newRow("rows padded by the table") << "<table cellpadding=2000 cellspacing=500 border=100>" << "<tr><td>x";
        QTest::newRow("tables of a height") << "" << "<table height=3000><tr><td>x</table>";
    }
    void tallPagesWithinTheBoundsStayFarBelowTheEnd()
    {
        QFETCH(QString, head);
        QFETCH(QString, unit);
        // The most units the bounds take, under the message cap.
        const auto page = [&](int units) { return head + unit.repeated(units); };
        int low = 1;
        int high = 2;
        QVERIFY(PageWithinBounds(page(low)));
        while (PageWithinBounds(page(high)) && page(high).size() < 64 * 1024) {
            low = high;
            high *= 2;
        }
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            (PageWithinBounds(page(middle)) ? low : high) = middle;
        }
        for (const QSize size : {QSize(150, 144), QSize(553, 385), QSize(468, 60), QSize(1280, 35)}) {
            HtmlView view;
            view.resize(size);
            view.show();
            QVERIFY(view.SetText(page(low)));
            const qreal height = view.document()->size().height();
            QVERIFY2(height > 0 && height < 2 * PageBounds::MaxHeight,
                     qPrintable(QString("%1 units, %2 pixels tall at %3 pixels wide").arg(low).arg(height).arg(size.width())));
        }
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
