// A page's styles are read as the HTML view's style reader reads them: only values the view
// takes and the layout pays for count (tall margins, padding and lines among them), written in any
// case, with comments, escapes and !important; a style sheet's rule counts for each element its
// selectors' last parts may select.

#include "platform/PageStyles.h"

#include <QTest>

class TestPageStyles : public QObject
{
    Q_OBJECT
private slots:
    void readsWhatAStyleAsksFor_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("spacesLetters");
        QTest::addColumn<bool>("spacesWords");
        QTest::addColumn<bool>("keepsSpaces");
        QTest::addColumn<bool>("noWrap");
        QTest::addColumn<double>("fontPixels");
        QTest::addColumn<bool>("floats");
        QTest::addColumn<bool>("picture");
        QTest::newRow("nothing costly") << "color: red; font-family: Tahoma" << false << false << false << false << 0.0 << false
                                        << false;
        QTest::newRow("letters spaced apart") << "letter-spacing: 2px" << true << false << false << false << 0.0 << false << false;
        QTest::newRow("letters at normal spacing")
            << "letter-spacing: normal; word-spacing: 0" << false << false << false << false << 0.0 << false << false;
        QTest::newRow("no spacing in any unit")
            << "letter-spacing: 0.0em; word-spacing: -0px" << false << false << false << false << 0.0 << false << false;
        QTest::newRow("words spaced apart, in capitals")
            << "WORD-SPACING: 999999PX" << false << true << false << false << 0.0 << false << false;
        QTest::newRow("spaces kept") << "white-space: pre-wrap" << false << false << true << false << 0.0 << false << false;
        QTest::newRow("lines kept") << "white-space:pre-line" << false << false << true << false << 0.0 << false << false;
        QTest::newRow("one line") << "white-space: nowrap" << false << false << false << true << 0.0 << false << false;
        QTest::newRow("spaces folded") << "white-space: normal" << false << false << false << false << 0.0 << false << false;
        QTest::newRow("floated") << "float: right !important" << false << false << false << false << 0.0 << true << false;
        QTest::newRow("not floated") << "float: none" << false << false << false << false << 0.0 << false << false;
        QTest::newRow("font in pixels") << "font-size: 200px" << false << false << false << false << 200.0 << false << false;
        QTest::newRow("font in points") << "font: bold 1500pt serif" << false << false << false << false << 2000.0 << false
                                        << false;
        // The view takes no other unit (those count for nothing); a size in pixels it cannot
        // read counts as what it says.
        QTest::newRow("font in other units") << "font-size: 100em; font-size: 500%" << false << false << false << false << 0.0
                                             << false << false;
        QTest::newRow("font of 1e9 pixels") << "font-size:1e9px" << false << false << false << false << 1e9 << false << false;
        QTest::newRow("background picture")
            << "background: #fff url(x.gif) repeat" << false << false << false << false << 0.0 << false << true;
        QTest::newRow("background colour") << "background-color: red" << false << false << false << false << 0.0 << false
                                           << false;
        QTest::newRow("behind a comment and an escape")
            << "/* a; */ letter-spa\\cing: /**/ 3px" << true << false << false << false << 0.0 << false << false;
        QTest::newRow("in a quoted value") << "font-family: \"letter-spacing: 3px\"" << false << false << false << false << 0.0
                                           << false << false;
        QTest::newRow("after a quoted semicolon")
            << "font-family: 'a;b'; float: left" << false << false << false << false << 0.0 << true << false;
    }
    void readsWhatAStyleAsksFor()
    {
        QFETCH(QString, style);
        const ElementStyles styles = DeclaredStyles(style);
        QTEST(styles.SpacesLetters, "spacesLetters");
        QTEST(styles.SpacesWords, "spacesWords");
        QTEST(styles.KeepsSpaces, "keepsSpaces");
        QTEST(styles.NoWrap, "noWrap");
        QTEST(styles.FontPixels, "fontPixels");
        QTEST(styles.Floats, "floats");
        QTEST(styles.Picture, "picture");
    }

    // The height an element's margins and padding add, and the height of its lines, in the units
    // the view takes: pixels (and bare numbers and percentages, which it reads as pixels), ems of
    // the element's font and exes for margins and padding; pixels, multiples and percentages of
    // the font's line for line-height. Other units and negative lengths the view ignores.
    void readsHeights_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<double>("space");
        QTest::addColumn<double>("line");
        QTest::newRow("nothing set") << "color: red" << 0.0 << 20.0;
        QTest::newRow("ordinary") << "margin: 0 0 8px; line-height: 1.4" << 8.0 << 28.0;
        QTest::newRow("margin in pixels") << "margin-top: 1000px" << 1000.0 << 20.0;
        QTest::newRow("bare number and percentage as pixels") << "margin-top: 1000; padding-bottom: 500%" << 1500.0 << 20.0;
        QTest::newRow("ems and exes of a plain font") << "margin-top: 10em; padding-bottom: 10ex" << 300.0 << 20.0;
        QTest::newRow("ems of the element's font") << "font-size: 200px; margin-bottom: 100em" << 25000.0 << 250.0;
        QTest::newRow("units the view ignores")
            << "margin-top: 1000pt; margin-bottom: 10cm; padding-top: 5in; padding-bottom: 9rem; line-height: 100em"
            << 0.0 << 20.0;
        QTest::newRow("negative lengths") << "margin-top: -1000px; padding: -5px; line-height: -50px" << 0.0 << 20.0;
        QTest::newRow("a unit run into more") << "margin-top: 1000px1; margin-bottom: 1000pxx" << 0.0 << 20.0;
        QTest::newRow("shorthand of one, above and below") << "padding: 1000px" << 2000.0 << 20.0;
        QTest::newRow("shorthand of two") << "margin: 1000px 5px" << 2000.0 << 20.0;
        QTest::newRow("shorthand of three") << "padding: 0 7px 1000px" << 1000.0 << 20.0;
        QTest::newRow("shorthand of four") << "margin: 1000px 7px 0 7px" << 1000.0 << 20.0;
        // The view reads a unit apart from its number as a word of its own.
        QTest::newRow("a unit after a space") << "margin: 1000 pt" << 2000.0 << 20.0;
        QTest::newRow("an escape in the name, a comment before the unit") << "mar\\gin-top: 1000/**/pt" << 1000.0 << 20.0;
        QTest::newRow("exponents, in capitals") << "MARGIN-TOP: 1e6px; margin-bottom: +.5E4PX" << 1005000.0 << 20.0;
        QTest::newRow("a number too large to read") << "margin-bottom: 1e999px" << 1e9 << 20.0;
        QTest::newRow("one side set twice keeps the larger") << "margin-top: 1000px; margin: 0" << 1000.0 << 20.0;
        QTest::newRow("line in pixels") << "line-height: 999999px !important" << 0.0 << 999999.0;
        QTest::newRow("line a multiple of the font's") << "font-size: 100px; line-height: 3" << 0.0 << 375.0;
        QTest::newRow("line a percentage of the font's") << "line-height: 1000%" << 0.0 << 200.0;
        QTest::newRow("line as tall as a large font") << "font: 2000px serif" << 0.0 << 2500.0;
        QTest::newRow("line shorter than the font's") << "font-size: 100px; line-height: 20px" << 0.0 << 125.0;
    }
    void readsHeights()
    {
        QFETCH(QString, style);
        const ElementStyles styles = DeclaredStyles(style);
        QTEST(styles.SpacePixels(), "space");
        QTEST(styles.LineHeight(), "line");
    }

    // A style sheet's rule is kept when its margins, padding or lines are tall, or may grow tall
    // with a large font set elsewhere (ems, multiples of the font's line); ordinary ones are not.
    void sheetKeepsTallSpacing_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("kept");
        QTest::newRow("ordinary margins and padding") << "p { margin: 0 0 8px } td { padding: 4px 6px }" << false;
        QTest::newRow("an ordinary line") << "p { line-height: 24px } div { line-height: 1 }" << false;
        QTest::newRow("a tall margin") << "p { margin-bottom: 100px }" << true;
        QTest::newRow("tall padding in sum") << "td { padding: 40px 0 }" << true;
        QTest::newRow("a margin in ems") << "p { margin: 1em 0 }" << true;
        QTest::newRow("a tall line") << "p { line-height: 100px }" << true;
        QTest::newRow("a line a multiple of the font's") << "p { line-height: 1.5 }" << true;
        QTest::newRow("a tall margin in units the view ignores") << "p { margin-top: 1000pt }" << false;
    }
    void sheetKeepsTallSpacing()
    {
        QFETCH(QString, sheet);
        StyleSheets sheets;
        ReadStyleSheet(sheet, sheets, 1000);
        QTEST(!sheets.Rules.empty(), "kept");
    }

    // Whether a style sheet spacing letters apart selects an element (name, classes, identifier).
    void sheetSelectsElements_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("classes");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("selected");
        const QString spaced = " { letter-spacing: 4px }";
        QTest::newRow("every element") << "*" + spaced << "td" << "" << "" << true;
        QTest::newRow("its kind") << "h1" + spaced << "h1" << "" << "" << true;
        QTest::newRow("another kind") << "h1" + spaced << "h2" << "" << "" << false;
        QTest::newRow("its class") << ".title" + spaced << "p" << "lead title" << "" << true;
        QTest::newRow("a class it lacks") << ".title" + spaced << "p" << "lead" << "" << false;
        QTest::newRow("a kind and class") << "p.title" + spaced << "div" << "title" << "" << false;
        QTest::newRow("its identifier") << "#top" + spaced << "div" << "" << "top" << true;
        QTest::newRow("another identifier") << "#top" + spaced << "div" << "" << "end" << false;
        QTest::newRow("inside another element, taken as true") << "table td > b" + spaced << "b" << "" << "" << true;
        QTest::newRow("attributes and states, taken as true") << "a[href]:hover" + spaced << "a" << "" << "" << true;
        QTest::newRow("one of a list") << "h1, h2 , .x" + spaced << "h2" << "" << "" << true;
        QTest::newRow("in a media block") << "@media screen { b" + spaced + " }" << "b" << "" << "" << true;
        QTest::newRow("a harmless rule") << "b { color: red }" << "b" << "" << "" << false;
        QTest::newRow("a part the scan cannot read") << "b|i" + spaced << "p" << "" << "" << true;
    }
    void sheetSelectsElements()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, name);
        QFETCH(QString, classes);
        QFETCH(QString, id);
        QFETCH(bool, selected);
        StyleSheets sheets;
        ReadStyleSheet(sheet, sheets, 1000);
        QCOMPARE(SheetStyles(sheets, name, classes.split(' ', Qt::SkipEmptyParts), id).SpacesLetters, selected);
    }

    // The same element selected again keeps one rule; reading stops at its limit of selectors.
    void sheetRulesAreKeptOnce()
    {
        StyleSheets sheets;
        QCOMPARE(ReadStyleSheet(QString("b, b, b { float: left } b { letter-spacing: 1px } i { color: red }"), sheets, 1000), 4);
        QCOMPARE(sheets.Rules.size(), size_t(1));
        QVERIFY(sheets.Rules[0].Styles.Floats && sheets.Rules[0].Styles.SpacesLetters);

        StyleSheets limited;
        QCOMPARE(ReadStyleSheet(QString("a, b, c, d, e { float: left }"), limited, 3), 3);
        QCOMPARE(limited.Rules.size(), size_t(3));
        QCOMPARE(limited.SelectorsRead, 3);
    }
};

QTEST_GUILESS_MAIN(TestPageStyles)
#include "tst_pagestyles.moc"
