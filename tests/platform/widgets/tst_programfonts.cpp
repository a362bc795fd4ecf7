// The program's fonts: the Tahoma-metric font draws what it has, and the letters it lacks
// (among them the Hawaiian ō and ʻokina of place names) come from the fallback face the
// program names, not from whatever face the desktop would pick.

#include "platform/widgets/ProgramFonts.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QTest>
#include <QTextLayout>

namespace {

// The faces the text is drawn from.
QSet<QString> FacesOf(const QString &text)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(18);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QSet<QString> faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces.insert(run.rawFont().familyName());
    return faces;
}

} // namespace

class TestProgramFonts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ProgramFont(); // the fonts loaded, as at start-up
        if (!TahomaLoaded())
            QSKIP("the Tahoma-metric font (fonts-wine) is not installed");
    }

    void lettersComeFromAFaceThatHasThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSet<QString>>("faces");
        QTest::newRow("accented capitals") << QString::fromUtf8("MAYAG\u00DCEZ A\u00D1ASCO") << QSet<QString>{"Tahoma"};
        QTest::newRow("o with macron") << QString::fromUtf8("H\u014CNAUNAU") << QSet<QString>{"Tahoma", "DejaVu Sans"};
        QTest::newRow("okina") << QString::fromUtf8("Kane\u02BBohe") << QSet<QString>{"Tahoma", "DejaVu Sans"};
    }
    void lettersComeFromAFaceThatHasThem()
    {
        QFETCH(QString, text);
        QTEST(FacesOf(text), "faces");
    }
};

QTEST_MAIN(TestProgramFonts)
#include "tst_programfonts.moc"
