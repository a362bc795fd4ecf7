/*
 * Checks how the readers turn the matching elements of a reply into text, lists and tables.
 * Several tests build a numbered reply with Reply, fill the target with Old, call one reader and
 * compare the places with the numbers expected there, so that a shifted element and an unwanted
 * write both show. The index a reader reports counts the matching elements of the reply, not the
 * ones that fitted, and the table and pair readers also report a last column that can be
 * fractional. Icon cells depend on the program-wide AppPath, which init sets before each test.
 */
#include "core/WeatherState.h"
#include "core/XmlReaders.h"

#include <QTest>

#include <array>

namespace {

// Marks a place the reader has not written. It cannot be mistaken for an element of Reply, whose
// texts are all "e" and a number.
const QString Old = QStringLiteral("old");

// A reply of `count` elements <v>e0</v>, <v>e1</v>, ... grouped under <loc> elements of
// `perLoc` each, nested a little deeper every other location, the way replies are read: by
// name, whatever the parent.
QString Reply(int count, int perLoc = 1000000)
{
    QString xml = QStringLiteral("<reply>");
    for (int k = 0; k < count; ++k) {
        // perLoc must be at least 1, since it is a divisor here. Reply(8, 3) gives locations of 3,
        // 3 and 2 elements, the middle one wrapped in <deep>.
        if (k % perLoc == 0)
            xml += (k / perLoc) % 2 ? "<loc><deep>" : "<loc>";
        xml += QStringLiteral("<p><v>e%1</v></p>").arg(k);
        // The second condition closes a last location that is not full, as with the 2 left over in
        // Reply(8, 3). Opening and closing test the same parity of k / perLoc, so the tags match
        // and the reply stays well-formed.
        if ((k + 1) % perLoc == 0 || k + 1 == count)
            xml += (k / perLoc) % 2 ? "</deep></loc>" : "</loc>";
    }
    return xml + QStringLiteral("</reply>");
}

// The text Reply gives element k. Both must keep the same format, or the placement checks compare
// against texts that no reply holds.
QString E(int k)
{
    return QStringLiteral("e%1").arg(k);
}

} // namespace

class TestXmlReaders : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test calls init before every test function and every data row, so no row sees state
        // left by another. The icon tests spell out this same path in their expected cells; change
        // them together.
        State().reset();
        State().AppPath = QStringLiteral("/home/u/.local/share/skyvane");
    }

    void textTakesTheFirstElement()
    {
        const XmlDocument doc("<r><Mr>1</Mr><x><Mr>2</Mr></x><Mr>3</Mr></r>");
        QString value = Old;
        int last = 99;
        // The value comes from the first match in document order, but the index covers all three
        // matches, the one nested in <x> included, hence 2.
        GetXmlText(doc, "Mr", value, last);
        QCOMPARE(value, QStringLiteral("1"));
        QCOMPARE(last, 2);
    }

    // A missing tag, an empty reply and a malformed one all read as "no data": -1 and
    // every target untouched.
    void missingData_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("tag absent") << "<r><other>1</other></r>";
        QTest::newRow("empty reply") << "";
        // The root is never closed, so the two <v> elements before the break must not be handed
        // out as data either.
        QTest::newRow("malformed reply") << "<r><v>1</v><v>2</v>";
        QTest::newRow("html error page") << "<html><body>Bad gateway<br></body></html>";
    }
    void missingData()
    {
        QFETCH(QString, xml);
        const XmlDocument doc(xml);

        QString value = Old;
        int last = 99;
        GetXmlText(doc, "v", value, last);
        QCOMPARE(last, -1);
        QCOMPARE(value, Old);

        std::array<QString, 3> list{Old, Old, Old};
        // Set back to 99 before the call, so that the -1 must come from this reader and not from
        // the one before.
        last = 99;
        GetXmlList(doc, "v", list, last);
        QCOMPARE(last, -1);
        QCOMPARE(list, (std::array<QString, 3>{Old, Old, Old}));

        TextTable table(2, 3);
        table.fill(Old);
        double colsLast = 99;
        last = 99;
        GetXmlTable(doc, "v", table, 1, colsLast, last);
        QCOMPARE(last, -1);
        QCOMPARE(colsLast, -1.0);
        // The same table goes through the plain, icon and wind readers in turn, so the loop after
        // them shows that none of the three wrote a cell.
        GetXmlIconTable(doc, "v", table, 1, colsLast, last);
        GetXmlWindTable(doc, "v", table, 1, colsLast, last);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(table.at(r, c), Old);

        double perRow = 99;
        last = 99;
        GetXmlPairList(doc, "v", list, 2, perRow, last);
        QCOMPARE(last, -1);
        QCOMPARE(perRow, -1.0);
        QCOMPARE(list[0], Old);
    }

    void listFillsWhatFits_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::newRow("fewer elements") << 2 << 5;
        QTest::newRow("exact") << 5 << 5;
        // The index still tells how many elements the reply had: 8 elements into 5 entries give 7,
        // with e0 to e4 stored. With 2 elements into 5 entries it is 1, and the last three entries
        // keep their old text.
        QTest::newRow("more elements than entries") << 8 << 5;
        QTest::newRow("no entries") << 3 << 0;
    }
    void listFillsWhatFits()
    {
        QFETCH(int, count);
        QFETCH(int, size);
        QStringList list(size, Old);
        int last = 99;
        // Locations of 3 make the list run on across location borders and nesting depths.
        GetXmlList(XmlDocument(Reply(count, 3)), "v", list, last);
        QCOMPARE(last, count - 1);
        for (int i = 0; i < size; ++i)
            QCOMPARE(list[i], i < count ? E(i) : Old);
    }

    // Tables of the forecast shape: elements of the first location first, columns fastest.
    // Each row takes count / (RowsLast + 1) elements; a row keeps only what the table's
    // columns hold and later rows still start at their own location's elements.
    void table_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rowsLast");
        QTest::addColumn<int>("tableRows");
        QTest::addColumn<int>("tableCols");
        QTest::addColumn<double>("colsLast");
        QTest::newRow("5 x 67 full") << 335 << 4 << 5 << 67 << 66.0;
        // The reported last column is the undivided quotient less one: 100 / 3 - 1, about 32.33,
        // although a row takes 33 whole elements.
        QTest::newRow("uneven 100 over 3") << 100 << 2 << 5 << 67 << 100.0 / 3 - 1;
        QTest::newRow("uneven 7 over 2") << 7 << 1 << 5 << 67 << 2.5;
        QTest::newRow("80 periods, one location") << 80 << 0 << 5 << 67 << 79.0;
        QTest::newRow("80 periods, two locations") << 160 << 1 << 5 << 67 << 79.0;
        QTest::newRow("30 extended periods, three locations") << 90 << 2 << 5 << 25 << 29.0;
        QTest::newRow("60 periods keep the tail") << 120 << 1 << 5 << 67 << 59.0;
        // 2 / 5 - 1 gives -0.6. No row gets a whole element, so the table stays untouched even
        // though the reply has data.
        QTest::newRow("fewer elements than rows") << 2 << 4 << 5 << 67 << -0.6;
        // 12 elements over 6 rows are 2 each. The sixth location has no row in a table of 5 and is
        // dropped.
        QTest::newRow("more locations than rows") << 12 << 5 << 5 << 67 << 1.0;
    }
    void table()
    {
        QFETCH(int, count);
        QFETCH(int, rowsLast);
        QFETCH(int, tableRows);
        QFETCH(int, tableCols);
        QFETCH(double, colsLast);
        // Integer division, as a row takes whole elements: 7 over 2 rows gives 3, and e6 is left
        // over. With fewer elements than rows it is 0; qMax then keeps Reply from dividing by
        // zero, while the check below still expects nothing to be read.
        const int perLoc = count / (rowsLast + 1);
        const XmlDocument doc(Reply(count, qMax(perLoc, 1)));

        TextTable table(tableRows, tableCols);
        table.fill(Old);
        double gotColsLast = 0;
        int last = 0;
        GetXmlTable(doc, "v", table, rowsLast, gotColsLast, last);
        QCOMPARE(last, count - 1);
        QCOMPARE(gotColsLast, colsLast);
        for (int r = 0; r < tableRows; ++r) {
            for (int c = 0; c < tableCols; ++c) {
                // The element index steps by perLoc, not by the table's width. With 160 elements
                // over 2 rows, cell (1, 0) is e80 although the table has 67 columns.
                const bool read = r <= rowsLast && c < perLoc;
                QCOMPARE(table.at(r, c), read ? E(r * perLoc + c) : Old);
            }
        }
    }

    // Repeats some of the shapes with cell numbers written out, so that an error in the formula of
    // table() cannot hide the same error in the reader.
    void tableSpotChecks()
    {
        TextTable table(5, 67);
        double colsLast = 0;
        int last = 0;
        GetXmlTable(XmlDocument(Reply(335, 67)), "v", table, 4, colsLast, last);
        QCOMPARE(table.at(1, 0), E(67));
        QCOMPARE(table.at(4, 66), E(334));

        // Surplus periods of the first location are skipped, not pushed into the second row.
        table.fill(Old);
        GetXmlTable(XmlDocument(Reply(160, 80)), "v", table, 1, colsLast, last);
        QCOMPARE(table.at(0, 66), E(66));
        QCOMPARE(table.at(1, 0), E(80));
        // The second row starts at e80, so its column 66 holds 80 + 66 = 146.
        QCOMPARE(table.at(1, 66), E(146));

        // 100 over 3 rows: rows of 33, element 99 never lands anywhere.
        table.fill(Old);
        GetXmlTable(XmlDocument(Reply(100, 33)), "v", table, 2, colsLast, last);
        QCOMPARE(table.at(2, 32), E(98));
        QCOMPARE(table.at(2, 33), Old);
        QCOMPARE(table.at(3, 0), Old);
    }

    // A name becomes a path under the icons folder or, when it is refused, an empty cell; the old
    // text must not remain in either case.
    void iconTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        const QString icons = QStringLiteral("/home/u/.local/share/skyvane/icons/");
        QTest::newRow("plain") << "ssunny.gif" << icons + "ssunny.gif";
        QTest::newRow("dashes and underscores") << "sn_chc-shower.gif" << icons + "sn_chc-shower.gif";
        QTest::newRow("no extension") << "ssunny" << icons + "ssunny";
        QTest::newRow("parent folder") << "../../.bashrc" << "";
        // Two dots in a row are refused even without a slash, while the single dot before an
        // extension is accepted.
        QTest::newRow("dot dot inside") << "a..gif" << "";
        QTest::newRow("only dots") << ".." << "";
        QTest::newRow("single dot") << "." << "";
        QTest::newRow("slash") << "sub/ssunny.gif" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
        QTest::newRow("backslash") << "..\\..\\x.gif" << "";
        QTest::newRow("blank inside") << "s sunny.gif" << "";
        // The name is good up to its last character, so the line break must be neither trimmed off
        // nor let through.
        QTest::newRow("line break") << "ssunny.gif\n" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("encoded dots") << "%2e%2e" << "";
        QTest::newRow("non-ascii letter") << "s\u00fcnny.gif" << "";
        QTest::newRow("url") << "http:x" << "";
    }
    // Puts the name between two good ones in a single row. A refused name still counts as an
    // element, so the index stays 2 and the third icon does not move up.
    void iconTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, cell);
        QString xml = "<r><Ic>ssunny.gif</Ic><Ic>";
        // Escaping keeps a character such as & or < in a row's name from breaking the XML around
        // it.
        xml += name.toHtmlEscaped() + "</Ic><Ic>scloudy.gif</Ic></r>";
        TextTable table(1, 3);
        table.fill(Old);
        double colsLast = 0;
        int last = 0;
        GetXmlIconTable(XmlDocument(xml), "Ic", table, 0, colsLast, last);
        QCOMPARE(last, 2);
        QCOMPARE(table.at(0, 1), cell);
        // Its neighbours stay in place.
        QCOMPARE(table.at(0, 0), QStringLiteral("/home/u/.local/share/skyvane/icons/ssunny.gif"));
        QCOMPARE(table.at(0, 2), QStringLiteral("/home/u/.local/share/skyvane/icons/scloudy.gif"));
    }

    // Degrees become compass points padded to three characters. Text without a leading number, and
    // an empty element, give VAR; 360 is north again, and "10 gusting" is read by its leading 10,
    // which is nearest to north. Six elements over two rows give a last column of 6 / 2 - 1 = 2.
    void windTable()
    {
        const XmlDocument doc("<r><loc><Wd>90</Wd><Wd>225.5</Wd><Wd>calm</Wd></loc>"
                              "<loc><Wd></Wd><Wd>360</Wd><Wd>10 gusting</Wd></loc></r>");
        TextTable table(5, 67);
        double colsLast = 0;
        int last = 0;
        GetXmlWindTable(doc, "Wd", table, 1, colsLast, last);
        QCOMPARE(last, 5);
        QCOMPARE(colsLast, 2.0);
        const QStringList row0{table.at(0, 0), table.at(0, 1), table.at(0, 2)};
        const QStringList row1{table.at(1, 0), table.at(1, 1), table.at(1, 2)};
        QCOMPARE(row0, (QStringList{"  E", " SW", "VAR"}));
        QCOMPARE(row1, (QStringList{"VAR", "  N", "  N"}));
    }

    // Entry r takes the second element of its pair, number 2r + 1, and perRow is count / (rowsLast
    // + 1) - 1. With 9 elements over 5 rows that is 0.8, and the last pair has e8 but no e9, so
    // its entry keeps the old text.
    void pairList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rowsLast");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<double>("perRow");
        QTest::newRow("10 over 5") << 10 << 4 << 5 << QStringList{"e1", "e3", "e5", "e7", "e9"} << 1.0;
        QTest::newRow("9 over 5") << 9 << 4 << 5 << QStringList{"e1", "e3", "e5", "e7", "old"} << 0.8;
        QTest::newRow("one element") << 1 << 0 << 5 << QStringList{"old", "old", "old", "old", "old"} << 0.0;
        // The list's own size limits the writing: rows 2 to 4 have elements but no entry to go to.
        QTest::newRow("list shorter than rows") << 10 << 4 << 2 << QStringList{"e1", "e3"} << 1.0;
    }
    void pairList()
    {
        QFETCH(int, count);
        QFETCH(int, rowsLast);
        QFETCH(int, size);
        QFETCH(QStringList, expected);
        QFETCH(double, perRow);
        QStringList list(size, Old);
        double gotPerRow = 0;
        int last = 0;
        // Two elements per location, so that each pair is a location of its own.
        GetXmlPairList(XmlDocument(Reply(count, 2)), "v", list, rowsLast, gotPerRow, last);
        QCOMPARE(last, count - 1);
        QCOMPARE(gotPerRow, perRow);
        QCOMPARE(list, expected);
    }
};

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestXmlReaders)
#include "tst_xmlreaders.moc"
