// The page bounds read a page's nesting as the HTML view's reader nests it, pass the pages the
// program builds and the server's message pages, and refuse pages whose layout would hold the
// program (deep tables and lists, many cells, items, pictures, lines, long words, tabs kept in
// preformatted text, floated pictures and tables, letters or words spaced apart, words kept
// together, large fonts, background pictures, much held in tables inside tables, a height past
// the end of the layout). A style counts for the elements it applies to.

#include "platform/PageBounds.h"

#include <QFile>
#include <QTest>

namespace {

QString Fixture(const char *relative)
{
    // The folder is a string literal from the build and joins the slash at compile time; the bytes
    // are read as Latin-1, one character for each, so no byte is lost in decoding.
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/") + QLatin1String(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QStringLiteral("<missing fixture>");
}

QString Page(const QString &body)
{
    // Adds two levels of depth, html and body, which the expected depths below and the limit on
    // depth include.
    return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}

} // namespace

// The first two tests check what MeasurePage counts, the third the yes or no that PageWithinBounds
// gives. When the third fails alone, the limits or the costs set against them are the place to
// look; when the others fail too, begin with the reading of the page.
class TestPageBounds : public QObject
{
    Q_OBJECT
private slots:
    // Depth, table depth and table grid as the reader builds them: what closes what, what a
    // cell or row outside a table makes, and what is no tag at all.
    void readsNestingAsTheViewDoes_data()
    {
        // Depth is the most elements open at once and TableDepth the most tables one inside
        // another. GridCells adds up, over the tables, the number of rows times the columns of the
        // widest row, empty places included.
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("tableDepth");
        QTest::addColumn<double>("gridCells");
        QTest::newRow("page") << Page("<p>a</p>") << 3 << 0 << 0.0;
        QTest::newRow("paragraphs left open") << "<p>a<p>b<p>c" << 1 << 0 << 0.0;
        QTest::newRow("list items left open") << "<ul><li>a<li>b<li>c</ul>" << 2 << 0 << 0.0;
        // Three cells count as four: two rows, each taken as wide as the first, which has two.
        QTest::newRow("cells and rows left open") << "<table><tr><td>a<td>b<tr><td>c</table>" << 3 << 1 << 4.0;
        // A cell on its own makes the table and the row it lacks, hence three levels from a lone
        // td; the second cell joins the same row.
        QTest::newRow("cells without a table") << "<td>a<td>b" << 3 << 1 << 2.0;
        QTest::newRow("row without a table") << "<b><tr><td>a" << 4 << 1 << 1.0;
        QTest::newRow("tables in cells") << "<table><tr><td><table><tr><td>x</table></table>" << 6 << 2 << 2.0;
        // The inner table has no row when the td comes, so the cell closes it and goes to the
        // outer row. That makes three cells in one row there, none in the inner table, and a depth
        // of four.
        QTest::newRow("a cell closes the table inside its neighbour")
            << "<table><tr><td><table><td>x<td>y" << 4 << 2 << 3.0;
        // No more than two tables are open at once, so the deepest path is table, div, table, row,
        // cell. Yet each table beside the rows is laid out in the last cell filled, which nests
        // the four, and each adds a grid of one cell.
        QTest::newRow("tables beside the rows nest one in the next")
            << "<table><tr><td>x</td></tr><table><tr><td>a</td></tr></table><div><table><tr><td>b</td></tr></table></div>"
               "<table><tr><td>c</td></tr></table></table>"
            << 5 << 4 << 4.0;
        QTest::newRow("sections") << "<table><tbody><tr><td>a<tr><td>b</table>" << 4 << 1 << 2.0;
        // Five columns in the first row hold for all three rows, so three cells cost 15.
        QTest::newRow("a span widens the grid") << "<table><tr><td colspan=5>a<tr><td>b<tr><td>c</table>" << 3 << 1 << 15.0;
        // The first cell reaches into the second row and pushes c and d along: three columns by
        // two rows.
        QTest::newRow("a span down may widen later rows")
            << "<table><tr><td rowspan=2>a<td>b<tr><td>c<td>d</table>" << 3 << 1 << 6.0;
        QTest::newRow("close tag ends what is inside") << "<div><b><i>x</div><p>y" << 3 << 0 << 0.0;
        QTest::newRow("stray close tags") << "</table></td><b>x</i>" << 1 << 0 << 0.0;
        QTest::newRow("elements that hold nothing") << "<br><img src='a.gif'><hr><meta name=x>" << 0 << 0 << 0.0;
        QTest::newRow("closed at once") << "<div/><div /><span/>" << 1 << 0 << 0.0;
        QTest::newRow("definitions") << "<dl><dt>a<dd>b<dt>c<dd>d</dl>" << 3 << 0 << 0.0;
        QTest::newRow("comment") << "<!-- <table><tr><td> -->x" << 0 << 0 << 0.0;
        QTest::newRow("comment never ended") << "<!-- <table><tr><td>" << 0 << 0 << 0.0;
        QTest::newRow("declaration") << "<!DOCTYPE html><div>" << 1 << 0 << 0.0;
        QTest::newRow("quoted >") << "<td title='>'>x<td title=\">\">y" << 3 << 1 << 2.0;
        QTest::newRow("quoted /> does not close") << "<div a=\"x/>\"><div>" << 2 << 0 << 0.0;
        // &#97; is the letter a, so all three are tables; without rows they nest three deep and
        // have no grid.
        QTest::newRow("names in quotes and entities") << "<\"table\"><t&#97;ble><TABLE>" << 3 << 3 << 0.0;
        QTest::newRow("a name that is no entity hides no tag") << "&a<table>;x" << 1 << 1 << 0.0;
        QTest::newRow("spaces after <") << "< table>< tr>< td>x< /table><b>" << 3 << 1 << 1.0;
        // The second < is inside the first tag, so no row opens. The td, straight inside a table,
        // then makes a table and a row of its own: four levels, two tables.
        QTest::newRow("a tag runs to its >") << "<table<tr><td>" << 4 << 2 << 1.0;
        QTest::newRow("a nameless tag") << "< ><=x>text" << 0 << 0 << 0.0;
        // The reader takes a nameless tag straight inside a table (or one of its sections) as
        // a row of the grid, and one straight inside a row as a cell.
        QTest::newRow("a nameless tag in a row is a cell") << "<tr><><td>" << 3 << 1 << 2.0;
        QTest::newRow("nameless tags in a row") << "<table><tr><td>x</td><><=><td>y</table>" << 3 << 1 << 4.0;
        QTest::newRow("a nameless tag before a wide cell") << "<tr><></><td colspan=3>" << 3 << 1 << 6.0;
        QTest::newRow("a nameless tag in a table is a row")
            << "<table><tr><td>x<td>y</tr><><tr><td>x</table>" << 3 << 1 << 6.0;
        QTest::newRow("a nameless tag in a section is a row") << "<table><tbody><><tr><td>x</table>" << 4 << 1 << 2.0;
        // A paragraph ends the paragraph it stands in across inline elements and tables, but
        // not across another block: the rows after it belong to the outer table.
        QTest::newRow("a paragraph ends the table in its paragraph")
            << "<table><tr><td><p><b><table><p><tr><tr><tr></table></table>" << 6 << 2 << 4.0;
        // The inner cell stands between the two paragraphs, so the second p leaves the first open
        // and the depth reaches eight. The last row joins the inner table: one cell outside and
        // two rows of one inside make three.
        QTest::newRow("a paragraph in a cell ends nothing outside it")
            << "<td><p><table><tr><td><p><tr>" << 8 << 2 << 3.0;
        // The division stands between the two paragraphs, so the table stays open and takes the
        // row. That row has no cell and counts nothing, which leaves the 1 of the outer cell.
        QTest::newRow("a division holds its paragraph") << "<td><p><div><table><p><tr>" << 7 << 2 << 1.0;
        // The second p leaves the first one and its table open, so both rows belong to one table:
        // two rows by one column.
        QTest::newRow("in the head a paragraph ends only the one before it")
            << "<head><p><tr><p><tr><td>" << 5 << 1 << 2.0;
        QTest::newRow("a table beside the rows goes into the last cell filled")
            << "<td></tr><b><td></tr><td></b><td>" << 6 << 4 << 4.0;
    }
    void readsNestingAsTheViewDoes()
    {
        QFETCH(QString, html);
        QFETCH(int, depth);
        QFETCH(int, tableDepth);
        QFETCH(double, gridCells);
        const PageShape shape = MeasurePage(html);
        QVERIFY(shape.Finished);
        QCOMPARE(shape.Depth, depth);
        QCOMPARE(shape.TableDepth, tableDepth);
        QCOMPARE(shape.GridCells, gridCells);
    }

    // Pictures and tables put to a side of the text, by their align or a style: the layout's
    // work grows faster than their square.
    void countsFloats_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("floats");
        // Middle and top place a picture by height within its line, so it stays in the text.
        QTest::newRow("pictures in the text") << Page("<img><img align=middle><img align=top>") << 0;
        QTest::newRow("pictures to either side") << Page("<img align=left><img align='RIGHT'><img align=\"left\">") << 3;
        QTest::newRow("tables to a side") << Page("<table align=right><tr><td>x</table><table><tr><td>y</table>") << 1;
        // On a cell or a division, align moves what is inside and floats nothing.
        QTest::newRow("aligned cells and divisions") << Page("<div align=left><table><tr><td align=right>x</table></div>") << 0;
        QTest::newRow("floated by their own style") << Page("<img style='float: left'><table style=\"FLOAT:right\">") << 2;
        // The star selects the paragraph too, but pictures and tables alone are counted: two and
        // one.
        QTest::newRow("a style sheet floats every picture and table")
            << "<style>* { float: left }</style><body><img><img><table><tr><td>x</table><p>y</body>" << 3;
        // The rule comes after the pictures it floats, so the count cannot be settled while the
        // elements are being read.
        QTest::newRow("a style sheet after them") << Page("<img><img><style>img{float:right}</style>") << 2;
        QTest::newRow("a style sheet without floats") << "<style>img { border: 0 }</style><img><img>" << 0;
        // A style sheet floats only the elements its rules select, and only to a side.
        QTest::newRow("a style sheet keeps them in the text") << "<style>img { float: none }</style><img><img>" << 0;
        QTest::newRow("by kind") << Page("<style>table{float:left}</style><img><table><tr><td>x</table><table>") << 2;
        // The class may be one of several in the attribute, and the table counts like the
        // pictures; the picture of class b is left out.
        QTest::newRow("by class")
            << Page("<style>.a { float: left }</style><img class=a><img class='b a'><img class=b><table class=a>") << 3;
        QTest::newRow("by identifier") << Page("<style>#k { float: right }</style><img id=k><img id=j><img>") << 1;
        QTest::newRow("a list of selectors") << Page("<style>p, img.x { float: left }</style><img class=x><img><p>") << 1;
        QTest::newRow("rules in a media block") << Page("<style>@media screen { img { float: left } }</style><img><img>") << 2;
        // The brace in the comment must not end the rule, and in CSS a backslash before the o just
        // stands for that letter, so the property reads float.
        QTest::newRow("hidden behind a comment and an escape")
            << Page("<style>img { /*}*/ fl\\oat: left }</style><img><img>") << 2;
        QTest::newRow("after a quoted brace") << Page("<style>img { font-family: \"}\"; float: left }</style><img>") << 1;
        QTest::newRow("a class of another element") << Page("<style>p.a { float: left }</style><img class=a>") << 0;
    }
    void countsFloats()
    {
        QFETCH(QString, html);
        QFETCH(int, floats);
        const PageShape shape = MeasurePage(html);
        QVERIFY(shape.Finished);
        QCOMPARE(shape.Floats, floats);
    }

    // Every page the program builds and the server's message pages pass; the shapes that hold
    // the layout, the ones of real attacks among them, do not, even under the 64 KiB cap.
    void boundsPassRealPagesAndRefuseCostlyOnes_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("within");
        const auto repeated = [](const char *unit, int times) { return QString::fromLatin1(unit).repeated(times); };

        QTest::newRow("hourly planner") << Fixture("planners/hourly.htm") << true;
        QTest::newRow("weekly planner") << Fixture("planners/weekly.htm") << true;
        QTest::newRow("conditions panel") << Fixture("panels/current.htm") << true;
        QTest::newRow("forecast panel") << Fixture("panels/forecast.htm") << true;
        QTest::newRow("historical page") << Fixture("historical/page.htm") << true;
        QTest::newRow("sponsor banner")
            << "<html><body bgcolor='#003399' topmargin='0' leftmargin='0'><table width='468' height='60'><tr>"
               "<td align='center'><font face='Tahoma' size='4' color='#FFFFFF'><b>Skyvane</b></font><br>"
               "<font face='Tahoma' size='2' color='#FFFF00'>Forecasts for up to five places</font>"
               "</td></tr></table></body></html>"
            << true;
        QTest::newRow("long letter, many lines")
            << Page(repeated("A line of a long newsletter, written with CR LF line ends.<br>\r\n", 600)) << true;
        // 33 characters 32,000 times, over a million in all, yet in an attribute value, which is
        // not laid out; the size of the source alone must not refuse a page.
        QTest::newRow("scroll of a megabyte-long bulletin")
            << "<html><body><center><table><tr><td><applet code='HorizontalPro.class'><param name='text' value='"
                   + repeated("TORNADO WARNING FOR COOK COUNTY. ", 32000) + "'></applet></td></tr></table></center></body></html>"
            << true;
        QTest::newRow("tables three deep") << Page(repeated("<table border=1><tr><td>", 3) + "x") << true;

        QTest::newRow("22 bordered tables deep (the start-up hang)")
            << Page(repeated("<table border=1 cellpadding=3><tr><td>", 22) + "deep") << false;
        QTest::newRow("3000 tables deep (the crash)") << repeated("<table><tr><td>", 3000) << false;
        QTest::newRow("8000 lists deep (the freeze)") << repeated("<ul><li>", 8000) << false;
        // With html and body these are 67 levels. The 64 fonts of the next row stand without Page
        // and pass, so the limit on depth lies between the two.
        QTest::newRow("65 divisions deep") << Page(repeated("<div>", 65) + "x") << false;
        QTest::newRow("64 fonts deep") << repeated("<font>", 64) + "x" << true;
        // 27 levels, well within the limit on depth, so it is the tables inside one another that
        // refuse this page.
        QTest::newRow("9 tables deep") << repeated("<table><tr><td>", 9) << false;
        QTest::newRow("1000 cells") << Page("<table><tr>" + repeated("<td>x", 1000) + "</table>") << false;
        QTest::newRow("one row as wide as 100000")
            << Page("<table><tr><td colspan=100000>x</td></tr></table>") << false;
        QTest::newRow("2000 list items") << Page("<ol>" + repeated("<li>x", 2000) + "</ol>") << false;
        QTest::newRow("500 pictures") << Page(repeated("<img>", 500)) << false;
        QTest::newRow("5000 line breaks") << Page(repeated("x<br>", 5000)) << false;
        QTest::newRow("5000 preformatted lines") << Page("<pre>" + repeated("x\n", 5000) + "</pre>") << false;
        QTest::newRow("a word of 20000 letters") << Page(repeated("x", 20000)) << false;
        // 65,000 characters pass because their words are short; the 20,000 of the row above are
        // fewer but make one single word.
        QTest::newRow("64 KiB of words") << Page(repeated("word ", 13000)) << true;
        QTest::newRow("18 cells of a 400-letter word")
            << Page("<table><tr>" + QString("<td>" + QString(400, 'x') + "</td>").repeated(18) + "</table>") << false;
        QTest::newRow("a table of 300 short words") << Page("<table><tr>" + repeated("<td>forecasts for today", 30) + "</table>")
                                                   << true;
        QTest::newRow("32000 tabs in preformatted text") << Page("<pre>" + repeated("\t", 32000) + "</pre>") << false;
        // 12,000 characters, half of them tabs that are kept. The same text passes in a paragraph
        // further down, where tabs fold into spaces, so it is the keeping of tabs that costs.
        QTest::newRow("tabs between words in preformatted text") << Page("<pre>" + repeated("x\t", 6000) + "</pre>") << false;
        QTest::newRow("a table in preformatted text") << Page("<pre>" + repeated("a\tb\tc\td\n", 300) + "</pre>") << true;
        QTest::newRow("tabs kept by a style")
            << Page("<div style='white-space: pre'>" + repeated("x\t", 6000) + "</div>") << false;
        QTest::newRow("tabs kept by a style sheet")
            << "<style>p { white-space: pre }</style>" + Page("<p>" + repeated("x\t", 6000)) << false;
        QTest::newRow("tabs where spaces fold") << Page("<p>" + repeated("x\t", 6000) + "</p>") << true;
        // 32 floats pass and the 33 tables two rows below do not; a change of the limit has to
        // keep it in between.
        QTest::newRow("32 floated pictures") << Page(repeated("<img align=left width=30 height=30>", 32)) << true;
        QTest::newRow("320 floated pictures") << Page(repeated("<img align=left width=30 height=30>", 320)) << false;
        QTest::newRow("33 floated tables") << Page(repeated("<table align=right><tr><td>x</td></tr></table>", 33)) << false;
        QTest::newRow("pictures floated by a style sheet")
            << "<style>img { float: left }</style>" + Page(repeated("<img width=90 height=90>", 40)) << false;
        QTest::newRow("40 pictures in the text") << Page(repeated("<img width=90 height=90>", 40)) << true;
        QTest::newRow("3000 wide rules") << Page(repeated("<hr width=999999999>x", 3000)) << false;
        // The text is the 64 KiB of words that passes above; the spacing alone refuses it.
        QTest::newRow("letters spaced apart over 64 KiB")
            << Page("<p style='letter-spacing:999999px'>" + repeated("word ", 13000)) << false;
        QTest::newRow("letters spaced apart by a style sheet")
            << "<style>b { letter-spacing: 40px }</style>" + Page("<b>" + repeated("word ", 5000) + "</b>") << false;
        QTest::newRow("a heading spaced apart") << Page("<h1 style='letter-spacing:4px'>Skyvane forecasts</h1>") << true;

        // A style weighs on the elements it applies to (and what they hold), and only with a
        // value that costs; a style sheet's rule counts for every element it selects.
        const QString newsletter = repeated("<p>Rain early, then clouds breaking in the afternoon with a high near 54. "
                                            "West wind 10 to 15 mph.</p>\n", 540);
        // The newsletter is 540 paragraphs of 102 characters, about 55,000 in all and under the
        // cap. It is the same in the next three rows, so what changes the answer is whether the
        // spacing reaches one line or the whole page.
        QTest::newRow("a long page with one heading at normal spacing")
            << Page("<h1 style='letter-spacing:normal'>Skyvane news</h1>\n" + newsletter) << true;
        QTest::newRow("a long page with one heading spaced apart")
            << Page("<h1 style='letter-spacing:4px'>Skyvane news</h1>\n" + newsletter) << true;
        QTest::newRow("a long page with one class spaced apart")
            << "<style>.title { letter-spacing: 2px }</style>" + Page("<p class=title>Skyvane news</p>\n" + newsletter) << true;
        QTest::newRow("a long page spaced apart by a style sheet on every element")
            << "<style>* { letter-spacing: 2px }</style>" + Page(newsletter) << false;
        QTest::newRow("letters spaced apart by a style sheet after them")
            << Page("<p>" + repeated("word ", 5000) + "</p><style>p { letter-spacing: 40px }</style>") << false;
        QTest::newRow("letters spaced apart inside a spaced division")
            << Page("<div style='letter-spacing:40px'><p><b>" + repeated("word ", 5000) + "</b></p></div>") << false;
        QString rows;
        // Row 60 alone has the nowrap style, in its middle cell; a measure that let it weigh on
        // the whole table would take all 120 rows as kept on one line.
        for (int row = 0; row < 120; ++row)
            rows += QString("\t<tr>\n\t\t<td>Mon %1</td>\n\t\t<td%2>Partly cloudy</td>\n\t\t<td>54</td>\n\t</tr>\n")
                        .arg(row)
                        .arg(row == 60 ? " style='white-space:nowrap'" : "");
        QTest::newRow("a table of 120 rows with one cell kept on one line")
            << Page("<table border=1>\n" + rows + "</table>\n") << true;
        QTest::newRow("40 pictures a style sheet keeps in the text")
            << "<html><head><style>img{float:none}</style></head><body>" + repeated("<img width=90 height=90>", 40)
                   + "</body></html>"
            << true;
        // Words kept on one line by an element inside a paragraph make one long word; a whole
        // paragraph kept on one line is not broken at all.
        QTest::newRow("words kept together by nobr") << Page("<nobr>" + repeated("word ", 13000) + "</nobr>") << false;
        QTest::newRow("words kept together by a span")
            << Page("<p><span style='white-space: nowrap'>" + repeated("word ", 13000) + "</span></p>") << false;
        QTest::newRow("a division kept on one line")
            << Page("<div style='white-space: nowrap'>" + repeated("word ", 8000) + "</div>") << true;
        QTest::newRow("a cell kept on one line")
            << Page("<table><tr><td nowrap>" + repeated("word ", 1000) + "</td></tr></table>") << true;

        // Spacing apart words makes a line of each; everything a table holds is laid out again
        // for each table around it.
        QTest::newRow("words spaced apart in tables six deep")
            << repeated("<table border=1><tr><td>", 5) + "<table border=1><tr><td style='word-spacing:999999px'>"
                   + repeated("a ", 32583)
            << false;
        // Two tables are enough to refuse it. Text and tags together stay under 64 KiB, so a cap
        // on size would not stop such a page.
        QTest::newRow("words spaced apart in tables two deep")
            << "<table border=1><tr><td><table border=1><tr><td style='word-spacing:999999px'>" + repeated("a ", 32700)
            << false;
        QTest::newRow("words spaced apart in a paragraph")
            << Page("<p style='word-spacing:999999px'>" + repeated("a ", 32700)) << false;
        QTest::newRow("words spaced apart by a style sheet on every element")
            << "<style>*{word-spacing:999999px}</style>" + Page("<p>" + repeated("a ", 32700)) << false;
        // No style is needed here; the 64,000 characters cost more for each table around them.
        QTest::newRow("text in tables six deep") << repeated("<table border=1><tr><td>", 6) + repeated("a ", 32000) << false;
        QTest::newRow("paragraphs in tables four deep")
            << repeated("<table border=1><tr><td>", 4) + repeated("<p>x</p>", 2000) << false;
        QTest::newRow("preformatted lines in a table")
            << "<table><tr><td><pre>" + repeated("x\n", 4000) + "</pre></td></tr></table>" << false;
        // Two tables deep as above, but with seven short cells: depth multiplies the cost, and a
        // little text keeps it low.
        QTest::newRow("a forecast in tables two deep")
            << Page("<table><tr><td><table border=1><tr>"
                    + repeated("<td><font face=Tahoma size=2><b>Mon</b><br>Partly cloudy, high 54</font></td>", 7)
                    + "</tr></table></td></tr></table>")
            << true;
        // A letter larger than the line takes a line of its own, and past a few million pixels
        // of height the layout never ends.
        QTest::newRow("a font of 2000 pixels") << Page("<p style='font-size:2000px'>" + repeated("word ", 13000)) << false;
        // The size has to be found after the weight in the shorthand, and 1500 points at 96 dots
        // to the inch are 2000 pixels.
        QTest::newRow("a font of 2000 pixels from a style sheet")
            << "<style>p { font: bold 1500pt serif }</style>" + Page("<p>" + repeated("x<br>", 3000)) << false;
        QTest::newRow("cells with background pictures")
            << Page("<table><tr>" + repeated("<td background='x.gif'>x", 450) + "</table>") << false;
        QTest::newRow("paragraphs with background pictures")
            << Page(repeated("<p style='background-image: url(x.gif)'>x</p> ", 1400)) << false;
        // The colour costs nothing in the layout; the work is in matching, 500 rules against 2,000
        // elements, a million tries.
        QTest::newRow("a style sheet tried on many elements")
            << "<style>" + repeated("p.c { color: red }\n", 500) + "</style>" + repeated("<p class=c><b>x</b>", 1000)
            << false;

        // A page taller than about 8.4 million pixels is never laid out to its end, however
        // little it holds: huge margins, padding, line heights, pictures and table spacing.
        QTest::newRow("paragraphs 999999 pixels apart") << repeated("<p style='margin-top:999999px'>x</p>", 10) << false;
        // Ten gaps of 999,999 come to nearly 10 million pixels, past the limit; eight would stay
        // just below it, at 7,999,992.
        QTest::newRow("paragraphs apart by a style sheet")
            << "<style>p { margin-bottom: 999999px }</style>" + repeated("<p>x", 10) << false;
        // The first of the two values is top and bottom at once, and a number without a unit is
        // taken as pixels.
        QTest::newRow("paragraphs apart by a shorthand in bare numbers")
            << repeated("<div style='margin: 999999 0'>x</div>", 10) << false;
        QTest::newRow("paragraphs apart, written with an exponent") << repeated("<p style='margin-top:1e6px'>x</p>", 10) << false;
        // An em is the size of the font: 7 times 99,999 ems at 16 pixels would be about 11.2
        // million.
        QTest::newRow("paragraphs apart in ems") << repeated("<p style='margin-top:99999em'>x</p>", 7) << false;
        // The em follows the paragraph's own font: 5000 times 200 pixels is a million for each, 10
        // million in all.
        QTest::newRow("paragraphs apart in ems of a large font")
            << repeated("<p style='font-size:200px; margin-bottom:5000em'>x</p>", 10) << false;
        QTest::newRow("lines 999999 pixels tall") << repeated("<p style='line-height:999999px'>x</p>", 9) << false;
        QTest::newRow("lines a multiple of the font tall") << repeated("<p style='line-height:99999'>x</p>", 7) << false;
        // As a percentage this is 99,999.99 times the font, nearly the same as the multiple in the
        // row before.
        QTest::newRow("lines a percentage of the font tall") << repeated("<li style='line-height:9999999%'>x", 7) << false;
        // There is a single paragraph, so its height comes from the lines that its 30 words wrap
        // to.
        QTest::newRow("words on lines 999999 pixels tall")
            << "<p style='line-height:999999px'>" + repeated("word ", 30) + "</p>" << false;
        // Line ends count here whatever the width: nine lines of 999,999 pixels are close to 9
        // million.
        QTest::newRow("preformatted lines 999999 pixels tall")
            << "<pre style='line-height:999999px'>" + repeated("x\n", 9) + "</pre>" << false;
        QTest::newRow("pictures 100000 pixels tall") << repeated("<img width=1 height=100000><br>", 84) << false;
        // With a width alone, the height follows from the picture's own proportions, which the
        // page does not tell, so one such picture may be of any height.
        QTest::newRow("a picture scaled to a width, and a line after it")
            << Page("<img src='picture.gif' width=3000><br>x") << false;
        // Letters spaced apart each take a line, however ordinary: 11000 on lines 64 pixels tall
        // make a page of 700000 pixels.
        QTest::newRow("letters spaced apart on lines 64 pixels tall")
            << "<p style='line-height:64px; letter-spacing:999px'>" + repeated("a ", 11000) << false;
        // A table's spacing moves what follows it down: paragraphs 1000 pixels apart, which
        // pass alone, then run past that height.
        const QString apart = repeated("<p style='margin-top:1000px'>x</p>", 400);
        QTest::newRow("paragraphs 1000 pixels apart") << apart << true;
        // Top and bottom of four cells add eight times 999,999; with the 400,000 of the paragraphs
        // after them that is about 8.4 million, while either part alone would stay below.
        QTest::newRow("cells padded 999999 pixels")
            << "<table>" + repeated("<tr><td style='padding:999999px 0'>x</td></tr>", 4) + "</table>" + apart << false;
        QTest::newRow("rows of cells padded by the table")
            << "<table cellpadding=999999>" + repeated("<tr><td>x", 4) + "</table>" + apart << false;
        // Seven rows have eight gaps, counting those above the first and below the last, so the
        // sum is the same as for the padding.
        QTest::newRow("rows spaced by the table")
            << "<table cellspacing=999999>" + repeated("<tr><td>x", 7) + "</table>" + apart << false;
        QTest::newRow("rows in wide borders") << "<table border=999999>" + repeated("<tr><td>x", 3) + "</table>" + apart
                                             << false;
        QTest::newRow("tables 999999 pixels tall") << repeated("<table height=999999><tr><td>x</table>", 8) + apart << false;

        // Values the view takes as no length, and negative ones, move nothing.
        QTest::newRow("paragraphs apart in units the view ignores")
            << repeated("<p style='margin-top:999999pt'>x</p><p style='margin-bottom:999999cm'>x</p>", 10) << true;
        QTest::newRow("paragraphs drawn together") << repeated("<p style='margin-top:-999999px'>x</p>", 10) << true;
        QTest::newRow("lines in ems, which the view ignores") << repeated("<p style='line-height:99999em'>x</p>", 10) << true;
        // The same 84 pictures are refused above with a bare 100000; with a unit in the attribute
        // the height is left out.
        QTest::newRow("picture heights the view ignores") << repeated("<img width=1 height='100000px'><br>", 84) << true;
        // Real pages: ordinary margins, line heights, headings and pictures, at any length.
        QTest::newRow("a long newsletter with margins, line heights and photos")
            << "<style>body { line-height: 1.4 } p { margin: 0 0 1em } h1 { font-size: 28px; margin: 24px 0 12px }</style>"
                   + Page("<h1>Skyvane news</h1>\n"
                          + repeated("<p style='margin-bottom:16px'>Rain early, then clouds breaking in the afternoon "
                                     "with a high near 54.</p>\n<p><img src='photo.jpg' width=400 height=300></p>\n",
                                     60)
                          + newsletter)
            << true;
        QTest::newRow("a poster with a large heading")
            << Page("<h1 style='font-size:96px; margin-bottom:48px; line-height:120px'>Skyvane</h1>"
                    "<p style='line-height:1.5'>"
                    + repeated("Forecasts for up to five places, radar loops and personal alerts. ", 40) + "</p>")
            << true;
        // With no width set, nothing scales these pictures, so a missing height does not refuse
        // the page as it does above.
        QTest::newRow("40 pictures at their own size") << Page(repeated("<p><img src='icon.gif'> Sunny</p>", 40)) << true;
    }
    void boundsPassRealPagesAndRefuseCostlyOnes()
    {
        QFETCH(QString, html);
        QFETCH(bool, within);
        // The answer is yes or no and does not tell which bound refused a page. Many refused rows
        // therefore have a neighbour that passes and differs in one thing; a new limit needs such
        // a pair, or another bound may hide its failure.
        QCOMPARE(PageWithinBounds(html), within);
    }
};

// There is no GUI application, so no font or screen is at hand and the measures must come from the
// markup alone.
QTEST_GUILESS_MAIN(TestPageBounds)
#include "tst_pagebounds.moc"
