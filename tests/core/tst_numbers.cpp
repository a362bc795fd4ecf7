/*
 * Checks how numbers are read from text, rounded and written back, and how the cells of a location
 * profile are named and bounded. NumericValue takes whatever number a text starts with and falls
 * back to 0, while ToNumber throws when the text is not a number. Reading, rounding and writing
 * are each tested a second time under a German locale, with the same rows and the same checks,
 * because stored and transmitted numbers must not follow the user's settings.
 */
#include "core/LocationProfile.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "tests/support/UserLocale.h"

#include <QSet>
#include <QTest>

class TestNumbers : public QObject
{
    Q_OBJECT
private slots:
    void numericValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "72" << 72.0;
        // Leading blanks are skipped and reading stops at the first character that cannot continue
        // the number, so the letters behind -3.5 do no harm.
        QTest::newRow("leading blanks") << "  -3.5abc" << -3.5;
        QTest::newRow("threshold item") << " 90 " << 90.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("lone sign") << "-" << 0.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("exponent") << "1e2x" << 100.0;
        // An exponent mark without digits is not part of the number, so the 7 in front of it
        // stands.
        QTest::newRow("dangling exponent") << "7e" << 7.0;
        QTest::newRow("not inf") << "inf" << 0.0;
        // Reading ends at the x and leaves 0, not 16.
        QTest::newRow("not hex") << "0x10" << 0.0;
        QTest::newRow("date text") << "12/17/2026" << 12.0;
        QTest::newRow("rain amount") << "0.04" << 0.04;
        QTest::newRow("longitude") << "-74.03" << -74.03;
        QTest::newRow("bearing") << "348.76" << 348.76;
        QTest::newRow("plus sign") << "+2.5" << 2.5;
        QTest::newRow("small exponent") << "1.5e-2" << 0.015;
        // The comma ends the number, even in the German run, where it would be the user's decimal
        // sign.
        QTest::newRow("comma is no point") << "0,04" << 0.0;
    }
    void numericValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(NumericValue(text), value);
    }
    // Texts from servers and stored files are read the same whatever the user's locale.
    void numericValueInGermanLocale_data() { numericValue_data(); }
    // Calls the plain test as a function. QFETCH there reads the row of the test now running, so
    // the data function has to fill columns of the same names and types.
    void numericValueInGermanLocale()
    {
        USE_GERMAN_LOCALE(german);
        numericValue();
    }

    void toNumberRejectsText()
    {
        QCOMPARE(ToNumber(" 4 "), 4.0);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ToNumber("four"));
        // Empty text is an error here, whereas NumericValue reads it as 0.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ToNumber(""));
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        // 2.5 lies midway between 2 and 3 and goes to the even 2; 3.5 in the next row goes to 4.
        // Halves thus do not drift upwards as a group.
        QTest::newRow("half down to even") << 2.5 << 0 << 2.0;
        QTest::newRow("half up to even") << 3.5 << 0 << 4.0;
        QTest::newRow("negative half") << -2.5 << 0 << -2.0;
        QTest::newRow("two decimals half even") << 41.125 << 2 << 41.12;
        QTest::newRow("two decimals exact half up to even") << 0.375 << 2 << 0.38;
        QTest::newRow("two decimals negative exact half") << -0.125 << 2 << -0.12;
        QTest::newRow("two decimals plain") << -87.6543 << 2 << -87.65;
        QTest::newRow("312.5") << 312.5 << 0 << 312.0;
        // The half is judged on the number as it is written, its shortest decimal text:
        // 2.675 is held as 2.67499999999999982... and 33.445 as 33.44500000000000028...,
        // both exact halves as written. Digits past the half decide on their own.
        QTest::newRow("six decimals below the half") << 40.754996 << 2 << 40.75;
        QTest::newRow("six decimals above the half") << 40.755004 << 2 << 40.76;
        // The kept digits are 2.67 and a lone 5 follows. That is a half, and 7 is odd, so it goes
        // up to 2.68, although the double itself lies slightly below the half.
        QTest::newRow("written half held below, up to even") << 2.675 << 2 << 2.68;
        QTest::newRow("written half held above, down to even") << 33.445 << 2 << 33.44;
        QTest::newRow("written half, 40.135") << 40.135 << 2 << 40.14;
        // The sign plays no part in the choice: 157.85 ends in an odd 5, so the size grows to
        // 157.86.
        QTest::newRow("written half, negative") << -157.855 << 2 << -157.86;
        QTest::newRow("written half, 64.835") << 64.835 << 2 << 64.84;
        QTest::newRow("written half, 1.005") << 1.005 << 2 << 1.0;
        // The odd last 9 goes up, and the carry runs through both decimals into the whole part.
        QTest::newRow("carried into the whole part") << 9.995 << 2 << 10.0;
        QTest::newRow("carried, negative") << -0.995 << 2 << -1.0;
        QTest::newRow("no more digits than asked") << 41.5 << 2 << 41.5;
        // The doubles next to a half: rounding them to 15 digits first would make them halves.
        QTest::newRow("next above a half") << 1.0000500000000003 << 4 << 1.0001;
        // The row above shows the difference: cut to 15 digits it would be 1.00005, a half that
        // goes down to the even 1.0000.
        QTest::newRow("next below a half") << 0.12499999999999999 << 2 << 0.12;
        QTest::newRow("latitude six decimals") << 41.884996 << 2 << 41.88;
        // The value is larger than a 64-bit integer can hold, so rounding must not pass through
        // one.
        QTest::newRow("large whole") << 1e20 << 2 << 1e20;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        // QCOMPARE allows doubles a tiny relative difference, about one part in 10^12. Noise in
        // the last bit passes, but a half rounded the wrong way does not.
        QCOMPARE(RoundHalfEven(value, decimals), rounded);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 72.0 << "72";
        QTest::newRow("fraction") << 0.15 << "0.15";
        QTest::newRow("negative") << -3.0 << "-3";
        QTest::newRow("half") << 72.5 << "72.5";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        // The sum is held as 0.30000000000000004; limiting the text to 15 significant digits
        // removes the tail.
        QTest::newRow("sum noise") << 0.1 + 0.2 << "0.3";
        // Small values are written out in full, without an exponent.
        QTest::newRow("small") << 0.00001 << "0.00001";
        QTest::newRow("latitude") << 40.77 << "40.77";
        QTest::newRow("negative longitude") << -74.03 << "-74.03";
        QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NumberText(value), text);
    }
    // What is written to servers, skyv.dat and the settings uses a point in every locale.
    void numberTextInGermanLocale_data() { numberText_data(); }
    void numberTextInGermanLocale()
    {
        USE_GERMAN_LOCALE(german);
        numberText();
    }
    void roundHalfEvenInGermanLocale_data() { roundHalfEven_data(); }
    void roundHalfEvenInGermanLocale()
    {
        USE_GERMAN_LOCALE(german);
        roundHalfEven();
    }

    void storedFieldsAreTheEightyFiveNamedCells()
    {
        // The sets swallow duplicates, so a count of 85 in each proves that no index and no name
        // is used twice.
        const auto &fields = StoredLocationFields();
        QSet<int> indexes;
        QSet<QString> names;
        for (const StoredField &f : fields) {
            QVERIFY(f.name != nullptr);
            indexes.insert(f.index);
            names.insert(QString::fromLatin1(f.name));
        }
        QCOMPARE(indexes.size(), 85);
        QCOMPARE(names.size(), 85);
        QCOMPARE(QString::fromLatin1(fields.front().name), QStringLiteral("Title"));
        QCOMPARE(QString::fromLatin1(LocationFieldName(69)), QStringLiteral("SKYVPersonalAlert"));
        QCOMPARE(QString::fromLatin1(LocationFieldName(57)), QStringLiteral("RiverFloodWatch"));
        // Some cells inside the profile have no stored name. Callers get a null pointer for them
        // and must check it before building a string.
        QVERIFY(LocationFieldName(16) == nullptr);
        QVERIFY(LocationFieldName(104) == nullptr);
    }

    void profileIndexOutOfRangeIsRuntimeError()
    {
        LocationProfile p;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, p[111]);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, p[-1]);
        // 110 is the last valid index, so this write goes through, while 111 above and 200 below
        // are refused.
        QVERIFY(EndsSilently([&] { p[110] = QStringLiteral("x"); }));
        QVERIFY(!EndsSilently([&] { p[200] = QStringLiteral("x"); }));
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
