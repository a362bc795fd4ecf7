/*
 * Follows a historical reply through ReadHistoricalRows and HistoricalPageLines to the HTML lines,
 * and through WriteHistoricalPage to the file below State().AppPath. A page is a fixed head, ten
 * lines for each row and a fixed foot, so the tests can tell the number of rows from the number of
 * lines.
 */
#include "core/HistoricalPage.h"
#include "core/TempFolder.h"
#include "core/WeatherState.h"
#include "core/WebSite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString ReadFixture(const QString &name)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/historical/") + name);
    // A fixture that cannot be opened reads as empty text. For the golden page that leaves no
    // lines after the split, so the size comparison fails.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// A reply of `count` observations; the tags after "Vi" may hold fewer elements.
QString Reply(int count, int otherCount = -1)
{
    // A negative otherCount means as many of the other tags as of Vi.
    if (otherCount < 0)
        otherCount = count;
    QString xml = "<historical><location><pc>60601</pc>";
    // The longer of the two counts decides how many observations are written. Reply(3, 5) gives
    // five, the last two without Vi; Reply(4, 2) gives four, the last two with nothing but Vi.
    for (int i = 0; i < std::max(count, otherCount); ++i) {
        xml += "<observation>";
        if (i < otherCount)
            xml += QString("<Lt>t%1</Lt><Desc>Clear</Desc><Ic>clear.gif</Ic><Tf>%1</Tf><Df>1</Df>"
                           "<Rh>2</Rh><Wd>90</Wd><Ws>3</Ws>").arg(i);
        if (i < count)
            xml += QString("<Vi>%1</Vi>").arg(i);
        xml += "</observation>";
    }
    return xml + "</location></historical>";
}

// With these, a page without rows has 30 + 4 = 34 lines and one with 101 rows has 30 + 1010 + 4 =
// 1044.
constexpr int HeadLines = 30;
constexpr int FootLines = 4;
const QStringList Foot{"</table>", "</div>", "</body>", "</html>"};

} // namespace

class TestHistoricalPage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        State().reset();
        State().AppPath = "/opt/skyvane";
    }

    // The whole page against a reviewed copy; line 12 links the build's web site.
    void matchesTheGoldenPage()
    {
        const QStringList lines = HistoricalPageLines(ReadHistoricalRows(XmlDocument(ReadFixture("reply.xml"))));
        QStringList golden = ReadFixture("page.htm").split("\r\n");
        // Splitting text that ends in CR LF leaves an empty last piece, which is checked and taken
        // off here so that the line counts match.
        QCOMPARE(golden.takeLast(), QString());   // the last line ends with CR LF too
        QCOMPARE(lines.size(), golden.size());
        for (int i = 0; i < lines.size(); ++i) {
            if (i == 11)
                QCOMPARE(lines[i], "<link rel='stylesheet' type='text/css' href='" + MakerWebSite()
                                       + "/includes/stylesheet_svdesk.css' MEDIA=screen>");
            else
                QCOMPARE(lines[i], golden[i]);
        }
    }

    void rowCount_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("rows");
        QTest::newRow("no entries") << Reply(0) << 0;
        // A reply that cannot be read counts as one without rows and still gives a complete page.
        QTest::newRow("failed transfer") << QString() << 0;
        QTest::newRow("not XML") << "<html>busy" << 0;
        QTest::newRow("101 entries") << Reply(101) << 101;
        QTest::newRow("150 entries stop at 101") << Reply(150) << 101;
        QTest::newRow("rows follow Vi") << Reply(3, 5) << 3;
        QTest::newRow("other tags short") << Reply(4, 2) << 4;
    }
    void rowCount()
    {
        QFETCH(QString, reply);
        QFETCH(int, rows);
        const QStringList lines = HistoricalPageLines(ReadHistoricalRows(XmlDocument(reply)));
        QCOMPARE(lines.size(), HeadLines + 10 * rows + FootLines);
        // The page is always closed, also when the reply holds more rows than it takes.
        QCOMPARE(lines.mid(lines.size() - FootLines), Foot);
        // The last head line closes a table row, so the data rows begin right after it.
        QCOMPARE(lines[HeadLines - 1], QString("</tr>"));
    }

    void writesTheFileWithCrLf()
    {
        QTemporaryDir root;
        // AppPath has to be set before the folder is made, since the temp folder and the page path
        // must both lie below the scratch folder.
        State().AppPath = root.path();
        QVERIFY(QDir().mkpath(TempFolderPath()));
        QVERIFY(WriteHistoricalPage(ReadHistoricalRows(XmlDocument(Reply(2)))));
        QFile file(HistoricalPagePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("<html>\r\n<head>\r\n"));
        QVERIFY(text.endsWith("</body>\r\n</html>\r\n"));
        // Two rows give 30 + 20 + 4 = 54 line ends. The equal count of plain LF below shows that
        // none comes without its CR.
        QCOMPARE(text.count("\r\n"), HeadLines + 20 + FootLines);
        QCOMPARE(text.count('\n'), text.count("\r\n"));
    }

    void failedWriteKeepsTheOldPage()
    {
        QTemporaryDir root;
        State().AppPath = root.path();   // no temp folder
        // The write must report failure when its folder is absent, and must leave no page file
        // behind.
        QVERIFY(!WriteHistoricalPage({}));
        QVERIFY(!QFile::exists(HistoricalPagePath()));
    }
};

QTEST_GUILESS_MAIN(TestHistoricalPage)
#include "tst_historicalpage.moc"
