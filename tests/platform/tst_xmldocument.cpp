/*
 * Feeds XML strings to XmlDocument and checks what can be read back by element name, both for
 * input that must load and for input that must be refused. Most tests are table driven: a slot
 * ending in `_data` fills rows, and Qt Test runs the slot of the same name once per row, which
 * fetches the columns by name. Results mostly pass through one helper that turns an element list
 * into plain strings. The refusal tests check the return value of the load and also that the
 * document is empty afterwards. The last tests build large documents in loops and sample them at
 * chosen indexes.
 */
#include "platform/XmlDocument.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Flattens the matches into a list of strings, so that a single comparison checks their number,
// their order and their texts.
QStringList Texts(const XmlDocument &doc, const QString &tag)
{
    const XmlElementList elements = doc.getElementsByTagName(tag);
    QStringList texts;
    for (int i = 0; i < elements.length(); ++i)
        texts << elements.text(i);
    return texts;
}

} // namespace

// Holds no state of its own: each test builds its documents locally, so the tests do not depend on
// the order in which they run.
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
        // Order follows the start tags. The outer element ends last but is listed first, and its
        // text "xy" includes the "y" that the inner one then gives again.
        QTest::newRow("nested in itself, outer first")
            << "<r><a>x<a>y</a></a></r>" << QStringList{"xy", "y"};
        QTest::newRow("text of descendants joined")
            << "<r><a><b>1</b><c>2</c>3</a></r>" << QStringList{"123"};
        // Case, length and prefix all count: `A`, `ab` and `ns:a` are not matches for `a`, even
        // though the local name of `ns:a` is `a`.
        QTest::newRow("name matched exactly")
            << "<r><A>no</A><ab>no</ab><ns:a xmlns:ns='u'>no</ns:a><a>yes</a></r>" << QStringList{"yes"};
        // `&#65;` is the character A. The `<b>` inside the CDATA section is text, not the start of
        // an element.
        QTest::newRow("references and CDATA")
            << "<r><a>&amp;&lt;&#65;</a><a><![CDATA[<b>]]></a></r>" << QStringList{"&<A", "<b>"};
        // An empty element still takes a place in the list, with an empty text. A tag that does
        // not occur gives a list of length 0, as the next row shows.
        QTest::newRow("empty elements") << "<r><a/><a></a></r>" << QStringList{"", ""};
        QTest::newRow("tag missing") << "<r><b>1</b></r>" << QStringList{};
        QTest::newRow("with declaration")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><r><a>\u00e9</a></r>" << QStringList{"\u00e9"};
        QTest::newRow("byte order mark") << "\ufeff<r><a>1</a></r>" << QStringList{"1"};
        // The text is decoded already: a declaration naming another encoding changes nothing.
        QTest::newRow("declaration naming another encoding")
            << "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r><a>\u00e9\U0001F32A</a></r>"
            << QStringList{"\u00e9\U0001F32A"};
        // Texts, blanks and characters beyond the basic plane across the pieces the reader is
        // given at a time.
        QTest::newRow("long texts")
            << "<r><a>" + QString(70000, ' ') + "x</a><b>" + QString(3, ' ') + "</b><a>&amp;"
                   + QStringLiteral("\U0001F32A").repeated(40000) + "</a></r>"
            << QStringList{QString(70000, ' ') + "x", "&" + QStringLiteral("\U0001F32A").repeated(40000)};
    }
    void elementsInDocumentOrder()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, texts);
        XmlDocument doc;
        // QVERIFY leaves the test function when it fails, so the texts are compared only after a
        // successful load.
        QVERIFY(doc.loadXML(xml));
        QVERIFY(!doc.isEmpty());
        QCOMPARE(Texts(doc, "a"), texts);
    }

    void textOutsideTheListIsEmpty()
    {
        const XmlDocument doc("<r><a>1</a></r>");
        // The list has one element, so 0 is the one valid index; -1 and 1 are its nearest
        // neighbours on either side.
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
        // `<br>` is never closed, so `</body>` meets the wrong open element. That is common in
        // HTML but an error in XML.
        QTest::newRow("html error page") << "<html><body><p>500<br></body></html>";
        QTest::newRow("cut off after an element") << "<r><a>1</a><a>2";
        QTest::newRow("two roots") << "<a>1</a><a>2</a>";
        QTest::newRow("mismatched end tag") << "<r><a>1</b></r>";
        // XML itself predefines just amp, lt, gt, apos and quot; `nbsp` comes from HTML and would
        // need a declaration.
        QTest::newRow("undeclared entity") << "<r><a>&nbsp;</a></r>";
        QTest::newRow("bare ampersand") << "<r><a>A & B</a></r>";
        QTest::newRow("declaration not first") << "\n <?xml version=\"1.0\"?><r><a>1</a></r>";
    }
    void malformedGivesEmptyDocument()
    {
        QFETCH(QString, xml);
        // Starts from a loaded document, so that a failed load has something to clear.
        XmlDocument doc("<r><a>old</a></r>");
        QVERIFY(!doc.loadXML(xml));
        QVERIFY(doc.isEmpty());
        // Neither the elements read before the error nor the previous document remain.
        QCOMPARE(doc.getElementsByTagName("a").length(), 0);
    }

    void documentTypeIsRefused_data()
    {
        // `%1` in a prolog stands for the path of a file that the test creates; rows without it
        // pass through unchanged.
        QTest::addColumn<QString>("prolog");
        QTest::addColumn<QString>("body");
        QTest::newRow("external entity")
            << "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://%1\">]>" << "<r><a>&x;</a></r>";
        QTest::newRow("external DTD") << "<!DOCTYPE r SYSTEM \"file://%1\">" << "<r><a>1</a></r>";
        QTest::newRow("parameter entity")
            << "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://%1\"> %p;]>" << "<r><a>1</a></r>";
        QTest::newRow("internal entity") << "<!DOCTYPE r [<!ENTITY x \"inner\">]>" << "<r><a>&x;</a></r>";
        // Each level is ten times the one below: a is 10 characters, b 100, c 1000 and d 10000, so
        // the ten references in the body would expand to 100000.
        QTest::newRow("entity expansion bomb")
            << "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
               "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
            << "<r><a>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</a></r>";
        // Declares nothing, and the body is well formed, so it is the document type itself that
        // gets this row refused.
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
        // The content is an `a` element and the file really exists, so a refusal cannot be due to
        // a missing file. Closing it flushes the text to disk before the document is loaded.
        secret.write("<a>PRIVATE-4711</a>");
        secret.close();

        // `replace` changes the string it is called on, hence the copy of the prolog.
        const QString xml = "<?xml version=\"1.0\"?>" + QString(prolog).replace("%1", secretPath) + body;
        XmlDocument doc;
        QVERIFY(!doc.loadXML(xml));
        QVERIFY(doc.isEmpty());
        QCOMPARE(Texts(doc, "a"), QStringList{});
    }

    // No reply nests anywhere near 64 levels; one that does is unreadable, wherever its deep
    // part sits.
    void nestingDeeperThan64IsRefused_data()
    {
        QTest::addColumn<QString>("beside");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("read");
        QTest::newRow("64 levels") << "" << 64 << true;
        QTest::newRow("65 levels") << "" << 65 << false;
        // A complete element comes first, so the limit has to hold after reading has already
        // produced something.
        QTest::newRow("65 after a read element") << "<a>1</a>" << 65 << false;
        QTest::newRow("100000 levels") << "" << 100000 << false;
    }
    void nestingDeeperThan64IsRefused()
    {
        QFETCH(QString, beside);
        QFETCH(int, depth);
        QFETCH(bool, read);
        // The root is the first level; `beside` is a child of the root before the deep part.
        QString xml = "<?xml version=\"1.0\"?><r>" + beside;
        // Counting starts at 1 because the root is level 1: a depth of 64 adds 63 `<a>` elements.
        // The closing loop must run the same number of times to keep the document well formed.
        for (int level = 1; level < depth; ++level)
            xml += "<a>";
        xml += "x";
        for (int level = 1; level < depth; ++level)
            xml += "</a>";
        xml += "</r>";
        XmlDocument doc("<r><a>old</a></r>");
        QCOMPARE(doc.loadXML(xml), read);
        QCOMPARE(doc.isEmpty(), !read);
        // A refused document has no `a` elements, and `last()` must not be called on an empty
        // list.
        if (read)
            QCOMPARE(Texts(doc, "a").last(), "x");
    }

    // No reply carries attributes. An element with more than 256 is unreadable: the reader
    // compares each attribute with every other, so millions would hold the program for hours.
    // What only looks like attributes (in a comment, a text, a value) counts for nothing.
    void elementWithManyAttributesIsRefused_data()
    {
        // Gives for a count of 2 the string " n0='v' n1='v'". The names differ because a repeated
        // attribute name is an error by itself, which would refuse the row for another reason. The
        // leading space separates the list from the element name.
        const auto attributes = [](int count) {
            QString list;
            for (int i = 0; i < count; ++i)
                list += QStringLiteral(" n%1='v'").arg(i);
            return list;
        };
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("read");
        QTest::newRow("256") << "<r" + attributes(256) + "><a>x</a></r>" << true;
        QTest::newRow("257") << "<r" + attributes(257) + "><a>x</a></r>" << false;
        QTest::newRow("257 on an inner element") << "<r><a" + attributes(257) + ">x</a></r>" << false;
        QTest::newRow("257 closed at once") << "<r><b" + attributes(257) + "/><a>x</a></r>" << false;
        QTest::newRow("in a comment") << "<r><!--<b" + attributes(300) + ">--><a>x</a></r>" << true;
        QTest::newRow("in a CDATA section") << "<r><a><![CDATA[<b" + attributes(300) + ">]]>x</a></r>" << true;
        QTest::newRow("in a text") << "<r><a>x" + QString("=").repeated(300) + "</a></r>" << true;
        // The value is in single quotes, so its 300 double quotes do not end it and the root has
        // one attribute, `q`.
        QTest::newRow("in a value") << "<r q='" + QString("=\"").repeated(300) + "'><a>x</a></r>" << true;
    }
    void elementWithManyAttributesIsRefused()
    {
        QFETCH(QString, xml);
        QFETCH(bool, read);
        XmlDocument doc;
        QCOMPARE(doc.loadXML(xml), read);
        // Looks for "x" within the text because the CDATA and text rows have other characters
        // around it.
        if (read)
            QVERIFY(Texts(doc, "a").first().contains("x"));
    }

    // Replies the size of the largest a kind may have, in the shapes that once took the memory:
    // every element named anew, one element over and over, and real records repeated. Each is
    // read whole: every name found, each element's text where it stands.
    void distinctNamesAreEachFound()
    {
        constexpr int Count = 100000;
        QString xml = QStringLiteral("<r>");
        for (int i = 0; i < Count; ++i)
            xml += QStringLiteral("<n%1>%1</n%1>").arg(i);
        xml += QStringLiteral("</r>");
        XmlDocument doc;
        QVERIFY(doc.loadXML(xml));
        // Samples both ends and some between: 9999 is the last number of four digits, 65536 the
        // first that does not fit in 16 bits.
        for (const int i : {0, 1, 9999, 65536, Count - 1})
            QCOMPARE(Texts(doc, QStringLiteral("n%1").arg(i)), QStringList{QString::number(i)});
        QCOMPARE(Texts(doc, QStringLiteral("n%1").arg(Count)), QStringList{});
        // 10 numbers of one digit, 90 of two, 900 of three, 9000 of four and 90000 of five: 10 +
        // 180 + 2700 + 36000 + 450000 = 488890.
        QCOMPARE(Texts(doc, "r").first().size(), 488890); // the digits of 0 to 99999
    }

    void oneElementRepeatedIsCountedWhole()
    {
        constexpr int Count = 250000;
        const QString xml = QStringLiteral("<r>") + QStringLiteral("<a/>").repeated(Count) + QStringLiteral("</r>");
        XmlDocument doc;
        QVERIFY(doc.loadXML(xml));
        const XmlElementList elements = doc.getElementsByTagName("a");
        QCOMPARE(elements.length(), Count);
        QCOMPARE(elements.text(Count - 1), QString());
        QCOMPARE(doc.getElementsByTagName("r").length(), 1);
    }

    void recordsRepeatedKeepTheirOrder()
    {
        constexpr int Count = 20000;
        QString xml = QStringLiteral("<forecast>");
        for (int i = 0; i < Count; ++i)
            xml += QStringLiteral("<period><Ut>%1</Ut><Desc>clear</Desc><Tf>%2</Tf></period>").arg(i).arg(i % 90);
        xml += QStringLiteral("</forecast>");
        XmlDocument doc;
        QVERIFY(doc.loadXML(xml));
        const XmlElementList ut = doc.getElementsByTagName("Ut");
        const XmlElementList tf = doc.getElementsByTagName("Tf");
        const XmlElementList period = doc.getElementsByTagName("period");
        QCOMPARE(ut.length(), Count);
        QCOMPARE(tf.length(), Count);
        QCOMPARE(period.length(), Count);
        // For 4567 the second number is 4567 % 90 = 67, so the whole record reads "4567clear67".
        // Equal indexes in the three lists must belong to the same record.
        for (const int i : {0, 1, 4567, Count - 1}) {
            QCOMPARE(ut.text(i), QString::number(i));
            QCOMPARE(tf.text(i), QString::number(i % 90));
            QCOMPARE(period.text(i), QStringLiteral("%1clear%2").arg(i).arg(i % 90));
        }
    }

    // Names that differ only past their shared start, or in length, are told apart.
    void similarNamesAreTold()
    {
        const XmlDocument doc("<r><a>1</a><aa>2</aa><a>3</a><ab>4</ab><aaa>5</aaa><b>6</b></r>");
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments; lists of one string do not need them.
        QCOMPARE(Texts(doc, "a"), (QStringList{"1", "3"}));
        QCOMPARE(Texts(doc, "aa"), QStringList{"2"});
        QCOMPARE(Texts(doc, "ab"), QStringList{"4"});
        QCOMPARE(Texts(doc, "aaa"), QStringList{"5"});
        QCOMPARE(Texts(doc, ""), QStringList{});
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestXmlDocument)
#include "tst_xmldocument.moc"
