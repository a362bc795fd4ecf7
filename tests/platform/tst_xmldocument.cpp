#include "platform/XmlDocument.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QStringList Texts(const XmlDocument &doc, const QString &tag)
{
    const XmlElementList elements = doc.getElementsByTagName(tag);
    QStringList texts;
    for (int i = 0; i < elements.length(); ++i)
        texts << elements.text(i);
    return texts;
}

} // namespace

class TestXmlDocument : public QObject
{
    Q_OBJECT
private slots:
    void elementsInDocumentOrder_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("flat") << "<r><a>1</a><a>2</a><a>3</a></r>" << QStringList{"1", "2", "3"};
        QTest::newRow("root itself") << "<a>only</a>" << QStringList{"only"};
        QTest::newRow("any depth")
            << "<r><loc><a>1</a><x><y><z><a>2</a></z></y></x></loc><a>3</a><loc><b><a>4</a></b></loc></r>"
            << QStringList{"1", "2", "3", "4"};
        QTest::newRow("nested in itself, outer first")
            << "<r><a>x<a>y</a></a></r>" << QStringList{"xy", "y"};
        QTest::newRow("text of descendants joined")
            << "<r><a><b>1</b><c>2</c>3</a></r>" << QStringList{"123"};
        QTest::newRow("name matched exactly")
            << "<r><A>no</A><ab>no</ab><ns:a xmlns:ns='u'>no</ns:a><a>yes</a></r>" << QStringList{"yes"};
        QTest::newRow("references and CDATA")
            << "<r><a>&amp;&lt;&#65;</a><a><![CDATA[<b>]]></a></r>" << QStringList{"&<A", "<b>"};
        QTest::newRow("empty elements") << "<r><a/><a></a></r>" << QStringList{"", ""};
        QTest::newRow("tag missing") << "<r><b>1</b></r>" << QStringList{};
        QTest::newRow("with declaration")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><a>\u00e9</a></r>" << QStringList{"\u00e9"};
        QTest::newRow("byte order mark") << "\ufeff<r><a>1</a></r>" << QStringList{"1"};
    }
    void elementsInDocumentOrder()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, texts);
        XmlDocument doc;
        QVERIFY(doc.loadXML(xml));
        QVERIFY(!doc.isEmpty());
        QCOMPARE(Texts(doc, "a"), texts);
    }

    void textOutsideTheListIsEmpty()
    {
        const XmlDocument doc("<r><a>1</a></r>");
        const XmlElementList elements = doc.getElementsByTagName("a");
        QCOMPARE(elements.text(-1), QString());
        QCOMPARE(elements.text(1), QString());
    }

    void malformedGivesEmptyDocument_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "  \n";
        QTest::newRow("plain text") << "Service Unavailable";
        QTest::newRow("html error page") << "<html><body><p>500<br></body></html>";
        QTest::newRow("cut off after an element") << "<r><a>1</a><a>2";
        QTest::newRow("two roots") << "<a>1</a><a>2</a>";
        QTest::newRow("mismatched end tag") << "<r><a>1</b></r>";
        QTest::newRow("undeclared entity") << "<r><a>&nbsp;</a></r>";
        QTest::newRow("bare ampersand") << "<r><a>A & B</a></r>";
        QTest::newRow("declaration not first") << "\n <?xml version=\"1.0\"?><r><a>1</a></r>";
    }
    void malformedGivesEmptyDocument()
    {
        QFETCH(QString, xml);
        XmlDocument doc("<r><a>old</a></r>");
        QVERIFY(!doc.loadXML(xml));
        QVERIFY(doc.isEmpty());
        // Neither the elements read before the error nor the previous document remain.
        QCOMPARE(doc.getElementsByTagName("a").length(), 0);
    }

    void documentTypeIsRefused_data()
    {
        QTest::addColumn<QString>("prolog");
        QTest::addColumn<QString>("body");
        QTest::newRow("external entity")
            << "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://%1\">]>" << "<r><a>&x;</a></r>";
        QTest::newRow("external DTD") << "<!DOCTYPE r SYSTEM \"file://%1\">" << "<r><a>1</a></r>";
        QTest::newRow("parameter entity")
            << "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://%1\"> %p;]>" << "<r><a>1</a></r>";
        QTest::newRow("internal entity") << "<!DOCTYPE r [<!ENTITY x \"inner\">]>" << "<r><a>&x;</a></r>";
        QTest::newRow("entity expansion bomb")
            << "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
            << "<r><a>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</a></r>";
        QTest::newRow("plain doctype") << "<!DOCTYPE r>" << "<r><a>1</a></r>";
    }
    void documentTypeIsRefused()
    {
        QFETCH(QString, prolog);
        QFETCH(QString, body);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString secretPath = dir.filePath("secret.txt");
        QFile secret(secretPath);
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("<a>PRIVATE-4711</a>");
        secret.close();

        const QString xml = "<?xml version=\"1.0\"?>" + QString(prolog).replace("%1", secretPath) + body;
        XmlDocument doc;
        QVERIFY(!doc.loadXML(xml));
        QVERIFY(doc.isEmpty());
        QCOMPARE(Texts(doc, "a"), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestXmlDocument)
#include "tst_xmldocument.moc"
