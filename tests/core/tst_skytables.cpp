/*
 * Checks the sky table lookup, the compass names for wind bearings and the US time zone
 * abbreviations against expected values written out here. The lookup tests send their arguments
 * through one helper that fills the outputs with marker values first, so a result also shows
 * whether an output was written. Most tests come in pairs: a _data() function adds rows, and the
 * function of the same name runs once per row. Qt Test calls init() before each such run, so no
 * test inherits the shared State() of another.
 */
#include "core/RuntimeError.h"
#include "core/SkyTables.h"
#include "core/WeatherState.h"
#include "tests/support/UserLocale.h"

#include <QTest>

#include <limits>

namespace {

// A fixed path used only to build strings; the tests here open no picture, so the folder need not
// exist.
const QString App = QStringLiteral("/opt/skyvane-test");

// Builds the full picture path that a lookup returns and that a search by picture must be given.
// It uses App and not State().AppPath because searches_data() calls it, and Qt Test runs data
// functions before init() has set the state.
QString Icon(const char *file)
{
    return App + "/icons/" + QLatin1String(file);
}

// One expected table row, whose index in Sky is its code. Sky is sized by SkyRowCount, so a
// surplus row fails to compile, but a missing one leaves null pointers here and shows up only when
// the tests run.
struct Expected
{
    const char *text;
    // Bare file name; Icon() puts the folder in front before it is compared or searched for.
    const char *file;
};

// The sky table as the pages must see it, row by row.
const Expected Sky[SkyRowCount] = {
    {"na", "ssunny.gif"},
    {"sunny", "ssunny.gif"},
    {"mostly sunny", "smostsun.gif"},
    {"partly cloudy", "sprtcloud.gif"},
    {"partly sunny", "spartsun.gif"},
    {"mostly cloudy", "smstcloud.gif"},
    {"cloudy", "scloudy.gif"},
    {"fog", "sfoggy.gif"},
    {"light rain", "sliterain.gif"},
    {"rain", "smodrain.gif"},
    {"heavy rain", "shevyrain.gif"},
    {"Tstorm", "ststorms.gif"},
    {"frzng rain", "sfrezrain.gif"},
    {"frzng rain / snow", "sfrzrnsno.gif"},
    {"rain / snow", "srainsnow.gif"},
    {"light snow", "slitesnow.gif"},
    {"snow", "smodsnow.gif"},
    {"heavy snow", "shevysnow.gif"},
    {"Tstorm?", "ststorms.gif"},
    {"shower", "schcshower.gif"},
    {"snow shower", "schcsnowshower.gif"},
    {"clear", "snclear.gif"},
    {"mostly clear", "snmstclr.gif"},
    {"partly cloudy", "snpartcld.gif"},
    {"partly cloudy", "snpartcld.gif"},
    {"mostly cloudy", "snmostcld.gif"},
    {"cloudy", "sncloudy.gif"},
    {"fog", "snfoggy.gif"},
    {"light rain", "snlitrain.gif"},
    {"rain", "snmodrain.gif"},
    {"heavy rain", "snhvyrain.gif"},
    {"Tstorm", "sntstorm.gif"},
    {"frzng rain", "snfrzrain.gif"},
    {"frzng rain / snow", "snfrzrnsn.gif"},
    {"rain / snow", "snrainsno.gif"},
    {"light snow", "snlitesno.gif"},
    {"snow", "snmodsno.gif"},
    {"heavy snow", "snhvysnow.gif"},
    {"Tstorm?", "sntstorm.gif"},
    {"shower", "snchcshower.gif"},
    {"snow shower", "snchcsnowshower.gif"},
};

// Holds the four outputs of one lookup. The starting values are ones that no expected hit
// contains, so a value left over from before the call can't pass for a result.
struct Search
{
    int code = -99;
    QString text = QStringLiteral("untouched");
    QString file = QStringLiteral("untouched");
    // Neither 0 nor 1, so a lookup that failed to set the flag would fail both the hit and the
    // miss comparisons.
    int found = 7;
};

// Gives every call fresh outputs. The wanted code is a double while the code found is an int,
// which is why a fractional code can be asked for at all.
Search Run(int searchBy, int from, int to, double code, const QString &text, const QString &file)
{
    Search s;
    SkyCondition(searchBy, from, to, code, text, file, s.code, s.text, s.file, s.found);
    return s;
}

} // namespace

class TestSkyTables : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The reset comes first; done after the assignment, it could wipe the path again.
        State().reset();
        State().AppPath = App;
    }

    void everyRowByCode_data()
    {
        QTest::addColumn<int>("code");
        // The code travels as an int column and becomes a double only when it is passed to Run().
        for (int code = 0; code < SkyRowCount; ++code)
            QTest::addRow("code %d", code) << code;
    }
    void everyRowByCode()
    {
        QFETCH(int, code);
        // The range covers both halves, 0 to 40, so each code must lead to its own row even where
        // text or picture repeat: code 24 must give 24, though row 23 is identical.
        const Search s = Run(SkySearchByCode, 0, 40, code, {}, {});
        QCOMPARE(s.found, 1);
        QCOMPARE(s.code, code);
        QCOMPARE(s.text, QLatin1String(Sky[code].text));
        QCOMPARE(s.file, Icon(Sky[code].file));
    }

    // By text and by picture the first row wins, within the searched half.
    void everyRowByTextAndFile_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < SkyRowCount; ++row)
            QTest::addRow("row %d", row) << row;
    }
    void everyRowByTextAndFile()
    {
        QFETCH(int, row);
        // Day and night rows share texts such as "fog" (7 and 27), so the search is kept to the
        // half the row lies in.
        const bool night = row >= SkyNightFirst;
        const int from = night ? SkyNightFirst : SkyDayFirst;
        const int to = night ? SkyNightLast : SkyDayLast;
        int firstSameText = from;
        // Works out the expected answer from Sky itself. The loop needs no upper bound because it
        // stops at the row under test at the latest. For row 24, "partly cloudy" stops it at 23.
        while (qstrcmp(Sky[firstSameText].text, Sky[row].text) != 0)
            ++firstSameText;
        int firstSameFile = from;
        // Pictures repeat in other places than texts: row 1 shares ssunny.gif with row 0, and row
        // 18 shares ststorms.gif with row 11, so those searches must return 0 and 11.
        while (qstrcmp(Sky[firstSameFile].file, Sky[row].file) != 0)
            ++firstSameFile;

        // The code passed is -1, which no row has, so a hit can come only from the text.
        const Search byText = Run(SkySearchByText, from, to, -1, Sky[row].text, {});
        QCOMPARE(byText.found, 1);
        QCOMPARE(byText.code, firstSameText);
        const Search byFile = Run(SkySearchByFile, from, to, -1, {}, Icon(Sky[row].file));
        QCOMPARE(byFile.found, 1);
        QCOMPARE(byFile.code, firstSameFile);
        QCOMPARE(byFile.file, Icon(Sky[row].file));
    }

    void searches_data()
    {
        QTest::addColumn<int>("searchBy");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<double>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("outCode");
        // Columns are search kind (0 code, 1 text, 2 picture), first row, last row, the three
        // search values, then the expected flag and code. A miss expects -99, the marker that
        // Run() starts with.
        QTest::newRow("code 8 everywhere") << 0 << 0 << 40 << 8.0 << "" << "" << 1 << 8;
        QTest::newRow("sunny at night") << 1 << 21 << 40 << 0.0 << "sunny" << "" << 0 << -99;
        QTest::newRow("partly cloudy by day") << 1 << 0 << 20 << 0.0 << "partly cloudy" << "" << 1 << 3;
        QTest::newRow("partly cloudy at night") << 1 << 21 << 40 << 0.0 << "partly cloudy" << "" << 1 << 23;
        QTest::newRow("partly cloudy anywhere") << 1 << 0 << 40 << 0.0 << "partly cloudy" << "" << 1 << 3;
        // Texts are matched with case, so this must not find row 3.
        QTest::newRow("capital letter") << 1 << 0 << 40 << 0.0 << "Partly cloudy" << "" << 0 << -99;
        QTest::newRow("ststorms picture") << 2 << 0 << 40 << 0.0 << "" << Icon("ststorms.gif") << 1 << 11;
        // The picture must match as a whole path; the bare file name is a miss.
        QTest::newRow("picture without folder") << 2 << 0 << 40 << 0.0 << "" << "ststorms.gif" << 0 << -99;
        // Code, text and picture would each match a row here (8, 9 and 9), so only the unknown
        // search kind can cause the miss.
        QTest::newRow("search kind 3") << 3 << 0 << 40 << 8.0 << "rain" << Icon("smodrain.gif") << 0 << -99;
        QTest::newRow("code outside the range") << 0 << 21 << 40 << 8.0 << "" << "" << 0 << -99;
        // 8.5 must be neither cut to 8 nor rounded to 9.
        QTest::newRow("fractional code") << 0 << 0 << 40 << 8.5 << "" << "" << 0 << -99;
        QTest::newRow("empty range") << 0 << 20 << 0 << 8.0 << "" << "" << 0 << -99;
    }
    void searches()
    {
        QFETCH(int, searchBy);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(double, code);
        QFETCH(QString, text);
        QFETCH(QString, file);
        QFETCH(int, found);
        QFETCH(int, outCode);
        const Search s = Run(searchBy, from, to, code, text, file);
        QCOMPARE(s.found, found);
        QCOMPARE(s.code, outCode);
        // On a miss the text and picture must keep their old contents, so a caller can rely on
        // them not being cleared.
        if (!found) {
            QCOMPARE(s.text, QStringLiteral("untouched"));
            QCOMPARE(s.file, QStringLiteral("untouched"));
        }
    }

    void rowOutsideTheTableIsARunTimeError()
    {
        int code = 0, found = 0;
        QString text, file;
        // The last valid row is 40. Code 99 matches nothing from 30 to 40, so no hit can end the
        // search before it gets to row 41.
        QVERIFY_THROWS_EXCEPTION(RuntimeError,
                                 SkyCondition(0, 30, 41, 99, {}, {}, code, text, file, found));
    }

    void windDirection_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("compass");
        // Zero means no direction, while 360 is north. Names are padded on the left to three
        // characters, and the blanks count in the comparison.
        QTest::newRow("0") << 0.0 << "VAR";
        QTest::newRow("0.5") << 0.5 << "  N";
        QTest::newRow("11.25") << 11.25 << "  N";
        QTest::newRow("11.26") << 11.26 << "NNE";
        QTest::newRow("90") << 90.0 << "  E";
        QTest::newRow("225") << 225.0 << " SW";
        QTest::newRow("348.75") << 348.75 << "NNW";
        QTest::newRow("348.76") << 348.76 << "  N";
        QTest::newRow("360") << 360.0 << "  N";
        QTest::newRow("360.01") << 360.01 << "VAR";
        QTest::newRow("-10") << -10.0 << "VAR";
        QTest::newRow("400") << 400.0 << "VAR";
        // NaN compares false with everything, so range checks alone can let it through; it must
        // still give "VAR".
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "VAR";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "VAR";

        // Every border between two points: the border belongs to the point below it.
        const char *points[] = {"  N", "NNE", " NE", "ENE", "  E", "ESE", " SE", "SSE",
                                "  S", "SSW", " SW", "WSW", "  W", "WNW", " NW", "NNW", "  N"};
        // Each point spans 22.5 degrees. For i = 0 the border 11.25 is still north, 11.251 is NNE
        // and 22.5 is the middle of NNE. At i = 15 the middle is 360, so the list ends with a
        // second north. The borders are multiples of a quarter and exact in a double, so testing
        // equality at them is sound.
        for (int i = 0; i < 16; ++i) {
            const double border = 11.25 + 22.5 * i;
            QTest::addRow("border %g", border) << border << QString(points[i]);
            QTest::addRow("just past %g", border) << border + 0.001 << QString(points[i + 1]);
            QTest::addRow("bearing of %s", points[i + 1]) << border + 11.25 << QString(points[i + 1]);
        }
    }
    void windDirection()
    {
        QFETCH(double, degrees);
        QFETCH(QString, compass);
        QCOMPARE(GetWindDirection(degrees), compass);
    }

    void windDirectionOfText_data()
    {
        QTest::addColumn<QString>("degrees");
        QTest::addColumn<QString>("compass");
        QTest::newRow("225") << "225" << " SW";
        QTest::newRow("blanks around") << " 90 " << "  E";
        QTest::newRow("decimal") << "348.76" << "  N";
        // Empty text counts as no direction and is not an error, unlike the texts in
        // windDirectionOfNonNumberFails().
        QTest::newRow("empty") << "" << "VAR";
        QTest::newRow("zero") << "0" << "VAR";
    }
    void windDirectionOfText()
    {
        QFETCH(QString, degrees);
        QFETCH(QString, compass);
        QCOMPARE(GetWindDirection(degrees), compass);
    }

    // A reply's bearing reads the same in every locale: 348.76 is north, not 348.
    void windDirectionOfTextInGermanLocale_data() { windDirectionOfText_data(); }
    void windDirectionOfTextInGermanLocale()
    {
        // Must stand before the call, so that the conversion runs under this locale, where the
        // comma is the decimal mark. The called function fetches its columns from the current row,
        // which works because both tests share one data function.
        USE_GERMAN_LOCALE(german);
        windDirectionOfText();
    }

    void windDirectionOfNonNumberFails()
    {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, GetWindDirection(QStringLiteral("calm")));
        // A number followed by other text is refused as a whole, although blanks around a number
        // are accepted.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, GetWindDirection(QStringLiteral("90 deg")));
    }

    void timeZone_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("dst");
        QTest::addColumn<QString>("abbr");
        // The four mainland zones, as they always were.
        QTest::newRow("-4 daylight") << -4.0 << 1.0 << "EDT";
        QTest::newRow("-5 daylight") << -5.0 << 1.0 << "CDT";
        QTest::newRow("-6 daylight") << -6.0 << 1.0 << "MDT";
        QTest::newRow("-7 daylight") << -7.0 << 1.0 << "PDT";
        QTest::newRow("-5 standard") << -5.0 << 0.0 << "EST";
        QTest::newRow("-6 standard") << -6.0 << 0.0 << "CST";
        QTest::newRow("-7 standard") << -7.0 << 0.0 << "MST";
        QTest::newRow("-8 standard") << -8.0 << 0.0 << "PST";
        // Alaska, Hawaii-Aleutian and Atlantic (Puerto Rico) by their offsets.
        QTest::newRow("-8 daylight") << -8.0 << 1.0 << "AKDT";
        QTest::newRow("-9 standard") << -9.0 << 0.0 << "AKST";
        QTest::newRow("-9 daylight") << -9.0 << 1.0 << "HDT";
        QTest::newRow("-10 standard") << -10.0 << 0.0 << "HST";
        QTest::newRow("-4 standard") << -4.0 << 0.0 << "AST";
        // Offsets no US zone has keep the Pacific names.
        QTest::newRow("-10 daylight") << -10.0 << 1.0 << "PDT";
        QTest::newRow("-3 daylight") << -3.0 << 1.0 << "PDT";
        QTest::newRow("-11 standard") << -11.0 << 0.0 << "PST";
        QTest::newRow("flag 2 is not daylight") << -5.0 << 2.0 << "EST";
        // -5.5 is not rounded to a neighbouring zone but falls to the Pacific default.
        QTest::newRow("half hour offset") << -5.5 << 0.0 << "PST";
    }
    void timeZone()
    {
        QFETCH(double, offset);
        QFETCH(double, dst);
        QFETCH(QString, abbr);
        QCOMPARE(GetTimeZone(offset, dst), abbr);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSkyTables)
#include "tst_skytables.moc"
