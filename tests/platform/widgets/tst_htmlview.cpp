#include "platform/widgets/HtmlView.h"
#include "tests/support/TinyGif.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

class TestHtmlView : public QObject
{
    Q_OBJECT
private slots:
    void wholePageAsText()
    {
        HtmlView view;
        const QString page = "<html><body bgcolor='000000'><b>72&deg;F</b> Sunny</body></html>";
        view.SetText(page);
        QCOMPARE(view.Text(), page);
        QCOMPARE(view.toPlainText(), QString::fromUtf8("72°F Sunny"));
        QVERIFY(view.FilePath().isEmpty());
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
};

QTEST_MAIN(TestHtmlView)
#include "tst_htmlview.moc"
