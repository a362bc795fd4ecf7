// Any page under the 64 KiB message cap must lay out in under 50 ms in the HTML views: the
// pages the program builds and hostile ones (deep nesting, many cells, lines, list items,
// pictures, long words, style sheets, spacing, large fonts, background pictures, text in
// tables inside tables, tall margins, lines, pictures and table spacing, huge widths), each
// grown to the largest page under the cap that the view's bounds let through. Every page is
// shown in views of the sizes the windows give them (the conditions banner, the display, a
// sponsor banner, the ticker) and laid out in full; a page the view refuses keeps the view's
// previous page and costs only its check. Prints each page's worst time and fails when a page
// the view takes misses the target. The scroll page of a 1 MiB bulletin, over the cap, is
// shown for what it costs (the bounds must pass it).
//
// Measure in a build without sanitizers. The time is wall-clock; the CPU time beside it says
// what the page cost when the machine is shared.

#include "bench/CpuTime.h"
#include "platform/PageBounds.h"
#include "platform/widgets/HtmlView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Each page's worst wall time must be strictly below this, so a page that takes exactly 50.0 ms
// misses the target. CPU time is printed but never decides the result.
constexpr double TargetMs = 50.0;
// A count of UTF-8 bytes, 65536, not of characters. A page must stay strictly below it: Grown
// fills pages up to Cap - 1 bytes, and main treats a page of Cap bytes or more as over the cap.
// Keep the two in step, or grown pages would drop out of the target check.
constexpr qsizetype Cap = 64 * 1024;
// Layouts of one page at one view size. LayOut keeps the fastest of them, so a higher count
// steadies the figures and lengthens the whole bench in proportion.
constexpr int Runs = 3;

// A view size in pixels. The name appears only in the printed line, to tell at which size a page
// was slowest.
struct Size
{
    const char *name;
    int width;
    int height;
};
// Each page is laid out at all four sizes, because the width decides how the text wraps and a page
// can be cheap in one view and slow in another. main also uses the first entry for its warm-up
// layout.
const Size Sizes[] = {{"banner", 150, 144}, {"display", 553, 385}, {"sponsor", 468, 60}, {"ticker", 1280, 35}};

// A page to measure. The name is what command-line arguments are matched against, and an empty
// html means that a fixture could not be read.
struct Page
{
    QString name;
    QString html;
};

// With zero times the result is just head and tail. The search in Grown can ask for that when the
// unit hardly fits at all.
QString Repeated(const QString &head, const QString &unit, const QString &tail, qsizetype times)
{
    return head + unit.repeated(times) + tail;
}

// `head`, `unit` repeated, then `tail`: the largest such page under the cap that the view
// takes, or the smallest it refuses when even one unit is too many.
Page Grown(const char *name, const QString &head, const QString &unit, const QString &tail = QString())
{
    // Bytes left for the units. Sizes are taken in UTF-8 because the cap counts bytes: an Arabic
    // letter is one QChar but two bytes. For the "words" page the head takes 12 bytes and the tail
    // 14, so room is 65535 - 26 = 65509, and the 5-byte unit fits 13101 times, which gives a page
    // of 65531 bytes.
    const qsizetype room = Cap - 1 - head.toUtf8().size() - tail.toUtf8().size();
    qsizetype low = 0;
    qsizetype high = room / unit.toUtf8().size();
    // Tries the fullest page first. When the bounds take it, low equals high, the loop below does
    // not run, and the page is limited by the cap alone.
    if (PageWithinBounds(Repeated(head, unit, tail, high)))
        low = high;
    // Bisects between low, a count the bounds took (or an untried 0), and high, a count they
    // refused. With high at 8 and a true limit of 5, it tries 4 (taken), 6 (refused) and 5
    // (taken), then stops with low at 5. This relies on the bounds never taking a longer page
    // after refusing a shorter one of the same shape.
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (PageWithinBounds(Repeated(head, unit, tail, middle)))
            low = middle;
        else
            high = middle;
    }
    // low is still 0 when even a single unit was refused. Using one unit then keeps the construct
    // in the page, so the bench times the refusal of that construct instead of a page that holds
    // only head and tail.
    return {QString::fromLatin1(name), Repeated(head, unit, tail, std::max<qsizetype>(low, 1))};
}

// Reads a page kept with the tests. SKYVANE_FIXTURES has to be a string literal defined by the
// build, since it is joined to "/" at compile time. The bytes are read as Latin-1, one character
// each, so a byte above 127 counts as two when the size is later taken in UTF-8. A file that
// cannot be opened gives an empty string, which main reports as a failure.
QString Fixture(const char *relative)
{
    QFile file(QStringLiteral(SKYVANE_FIXTURES "/") + QLatin1String(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Builds the whole list at once, before any timing. The searches in Grown therefore run for every
// grown page even when the command line selects only one, but their cost never enters a
// measurement. The fixtures and the scroll page are used as they are; the rest are grown to the
// bounds. To cover a new construct, add an entry with the smallest unit that repeats it.
std::vector<Page> Pages()
{
    // Shared opening of most pages. Some entries write their own, to put a style sheet in the head
    // or to start directly with a table.
    const QString body = QStringLiteral("<html><body>");
    // Given as the tail where the construct is meant to be closed. The nested pages leave it out,
    // and their units are opening tags only, so each repetition goes one level deeper and no bytes
    // are spent on closing tags.
    const QString end = QStringLiteral("</body></html>");
    std::vector<Page> pages = {
        {QStringLiteral("hourly planner"), Fixture("planners/hourly.htm")},
        {QStringLiteral("weekly planner"), Fixture("planners/weekly.htm")},
        {QStringLiteral("conditions panel"), Fixture("panels/current.htm")},
        {QStringLiteral("historical page"), Fixture("historical/page.htm")},
        // A scroll page carries its bulletin in a parameter, whatever its length (not a message).
        {QStringLiteral("scroll of a 1 MiB bulletin"),
         QStringLiteral("<html><body bgcolor=\"#FF0000\"><center><table border=\"0\" width=\"100%\"><tr><td><applet "
                        "code=\"HorizontalPro.class\" width=\"1192\" height=\"35\"><param name=\"text\" value=\"")
             + QStringLiteral("TORNADO WARNING FOR COOK COUNTY. ").repeated(32768)
             + QStringLiteral("\"></applet></td></tr></table></center></body></html>")},
        Grown("nested tables", body, QStringLiteral("<table><tr><td>")),
        Grown("nested bordered tables", body, QStringLiteral("<table border=1 cellpadding=3><tr><td>")),
        Grown("nested lists", body, QStringLiteral("<ul><li>")),
        Grown("nested divs", body, QStringLiteral("<div>")),
        Grown("nested quotes", body, QStringLiteral("<blockquote>")),
        Grown("nested bold", body, QStringLiteral("<b>")),
        Grown("nested spans", body, QStringLiteral("<span>")),
        Grown("nested fonts", body, QStringLiteral("<font size=+1>")),
        Grown("cells in a row", body + QStringLiteral("<table border=1><tr>"), QStringLiteral("<td>x</td>"),
              QStringLiteral("</tr></table>") + end),
        Grown("unclosed cells", body + QStringLiteral("<table><tr>"), QStringLiteral("<td>x")),
        Grown("rows", body + QStringLiteral("<table border=1>"), QStringLiteral("<tr><td>x</td></tr>"),
              QStringLiteral("</table>") + end),
        Grown("wide cells", body + QStringLiteral("<table>"), QStringLiteral("<tr><td colspan=99999>x</td></tr>"),
              QStringLiteral("</table>") + end),
        Grown("cells eight tables deep", body + QStringLiteral("<table><tr><td>").repeated(7) + QStringLiteral("<table><tr>"),
              QStringLiteral("<td>x")),
        Grown("rows under a wide row", body + QStringLiteral("<table><tr><td colspan=40>x</td></tr>"),
              QStringLiteral("<tr><td>x</td></tr>"), QStringLiteral("</table>") + end),
        Grown("long words in cells", body + QStringLiteral("<table><tr>"),
              QStringLiteral("<td>") + QString(QStringLiteral("x")).repeated(400) + QStringLiteral("</td>"),
              QStringLiteral("</table>") + end),
        Grown("line breaks", body, QStringLiteral("x<br>"), end),
        Grown("paragraphs", body, QStringLiteral("<p>x</p>"), end),
        Grown("headings", body, QStringLiteral("<h1>x</h1>"), end),
        Grown("rules", body, QStringLiteral("<hr>"), end),
        Grown("preformatted lines", body + QStringLiteral("<pre>"), QStringLiteral("x\n"), QStringLiteral("</pre>") + end),
        Grown("newlines", body + QStringLiteral("<div style='white-space:pre'>"), QStringLiteral("\n"),
              QStringLiteral("</div>") + end),
        Grown("list items", body + QStringLiteral("<ol>"), QStringLiteral("<li>x"), QStringLiteral("</ol>") + end),
        Grown("pictures", body, QStringLiteral("<img>"), end),
        Grown("large pictures", body, QStringLiteral("<img width=900 height=900>"), end),
        Grown("one long word", body, QStringLiteral("x"), end),
        Grown("no-break spaces", body, QStringLiteral("&nbsp;"), end),
        Grown("words", body, QStringLiteral("word "), end),
        Grown("arabic words", body, QStringLiteral("\u0643\u0644\u0645\u0629 "), end),
        Grown("combining marks", body, QStringLiteral("x\u0301\u0302\u0303\u0304\u0305\u0306 "), end),
        Grown("mixed scripts", body, QStringLiteral("a\u0643\u4e2d\u05d0\U0001F600 "), end),
        Grown("formats", body, QStringLiteral("<b>x</b><i>y</i>"), end),
        Grown("inline blocks", body, QStringLiteral("<div style='display:inline'>xxxxxxxx</div>"), end),
        Grown("pictures and words", body, QStringLiteral("<img src='x.gif'> word "), end),
        Grown("tabs in preformatted text", body + QStringLiteral("<pre>"), QStringLiteral("\t"), QStringLiteral("</pre>") + end),
        Grown("tabs between words", body + QStringLiteral("<pre>"), QStringLiteral("x\t"), QStringLiteral("</pre>") + end),
        Grown("tabs in a styled division", body + QStringLiteral("<div style='white-space:pre'>"), QStringLiteral("x\t"),
              QStringLiteral("</div>") + end),
        Grown("floated pictures", body, QStringLiteral("<img align=left width=30 height=30>"), end),
        Grown("floated large pictures", body, QStringLiteral("<img align=right width=900 height=900>"), end),
        Grown("pictures floated by style", QStringLiteral("<html><head><style>img { float: left }</style></head><body>"),
              QStringLiteral("<img width=90 height=90>"), end),
        Grown("floated tables", body, QStringLiteral("<table align=left><tr><td>x</td></tr></table>"), end),
        Grown("wide rules", body, QStringLiteral("<hr width=999999999>x"), end),
        Grown("wide pictures", body, QStringLiteral("<img width=999999999 height=1>"), end),
        Grown("wide tables", body, QStringLiteral("<table width=999999999><tr><td>x</td></tr></table>"), end),
        Grown("wide indents", body, QStringLiteral("<p style='margin-left:999999px'>x</p>"), end),
        Grown("letter spacing", body + QStringLiteral("<p style='letter-spacing:999999px'>"), QStringLiteral("word "), end),
        Grown("word spacing", body + QStringLiteral("<p style='word-spacing:999999px'>"), QStringLiteral("word "), end),
        Grown("style rules", QStringLiteral("<html><head><style>"), QStringLiteral("p.c { color: red } td b { font-weight: bold }\n"),
              QStringLiteral("</style></head><body>") + QString(QStringLiteral("<p class=c><b>x</b></p>")).repeated(300) + end),
        Grown("styled paragraphs", QStringLiteral("<html><head><style>") + QString(QStringLiteral("p.c { color: red } td b { font-weight: bold }\n")).repeated(500) + QStringLiteral("</style></head><body>"),
              QStringLiteral("<p class=c><b>x</b></p>"), end),
        Grown("spaced single letters", body + QStringLiteral("<p style='word-spacing:999999px'>"), QStringLiteral("a "), end),
        Grown("spaced words in tables two deep",
              QStringLiteral("<table border=1><tr><td><table border=1><tr><td style='word-spacing:999999px'>"), QStringLiteral("a ")),
        Grown("spaced words in tables six deep",
              QStringLiteral("<table border=1><tr><td>").repeated(5) + QStringLiteral("<table border=1><tr><td style='word-spacing:999999px'>"),
              QStringLiteral("a ")),
        Grown("spaced words by a sheet on every element",
              QStringLiteral("<html><head><style>*{word-spacing:999999px}</style></head><body><p>"), QStringLiteral("a "), end),
        Grown("spaced letters by a sheet on every element",
              QStringLiteral("<html><head><style>*{letter-spacing:999999px}</style></head><body><p>"), QStringLiteral("word "), end),
        Grown("font of 1e9 pixels", body + QStringLiteral("<p style='font-size:1e9px'>"), QStringLiteral("a "), end),
        Grown("font of 200 pixels", body + QStringLiteral("<p style='font-size:200px'>"), QStringLiteral("word "), end),
        Grown("letters in a font of 500 pixels", body + QStringLiteral("<p style='font-size:500px'>"), QStringLiteral("a "), end),
        Grown("font of 2000 pixels", body + QStringLiteral("<p style='font-size:2000px'>"), QStringLiteral("word "), end),
        Grown("lines in a font of 2000 pixels", body + QStringLiteral("<p style='font-size:2000px'>"), QStringLiteral("<br>"), end),
        Grown("font by a sheet on every element", QStringLiteral("<html><head><style>*{font-size:200px}</style></head><body><p>"),
              QStringLiteral("word "), end),
        Grown("cells with background pictures", body + QStringLiteral("<table><tr>"), QStringLiteral("<td background='x.gif'>x")),
        Grown("cells with background colours", body + QStringLiteral("<table><tr>"), QStringLiteral("<td bgcolor=red>x")),
        Grown("paragraphs with background pictures", body, QStringLiteral("<p style='background-image:url(x.gif)'>x</p> "), end),
        Grown("words kept together", body + QStringLiteral("<nobr>"), QStringLiteral("word "), end),
        Grown("a division kept on one line", body + QStringLiteral("<div style='white-space:nowrap'>"), QStringLiteral("word "), end),
        Grown("words in a cell", body + QStringLiteral("<table border=1><tr><td>"), QStringLiteral("word "), end),
        Grown("cells of words", body + QStringLiteral("<table><tr>"), QStringLiteral("<td>word word word")),
        Grown("text in tables six deep", QStringLiteral("<table border=1><tr><td>").repeated(6), QStringLiteral("a ")),
        Grown("paragraphs in tables four deep", QStringLiteral("<table border=1><tr><td>").repeated(4), QStringLiteral("<p>x</p>")),
        Grown("line breaks in tables four deep", QStringLiteral("<table border=1><tr><td>").repeated(4), QStringLiteral("x<br>")),
        Grown("preformatted lines in a table", QStringLiteral("<table><tr><td><pre>"), QStringLiteral("x\n")),
        // Tall pages: past 8.4 million pixels the layout never ends, however little they hold.
        Grown("paragraphs 999999 pixels apart", body, QStringLiteral("<p style='margin-top:999999px'>x</p>"), end),
        Grown("paragraphs 4000 pixels apart", body, QStringLiteral("<p style='margin-top:4000px'>x</p>"), end),
        Grown("paragraphs apart in ems of a large font", body,
              QStringLiteral("<p style='font-size:100px;margin-bottom:20em'>x</p>"), end),
        Grown("lines 999999 pixels tall", body, QStringLiteral("<p style='line-height:999999px'>x</p>"), end),
        Grown("lines 900 pixels tall", body + QStringLiteral("<p style='line-height:900px'>"), QStringLiteral("x<br>"), end),
        Grown("words on lines 400 pixels tall", body + QStringLiteral("<p style='line-height:400px'>"), QStringLiteral("word "), end),
        Grown("letters spaced apart on a heading's tall lines",
              body + QStringLiteral("<h1 style='line-height:3.2;letter-spacing:999px'>"), QStringLiteral("a "), end),
        Grown("pictures 100000 pixels tall", body, QStringLiteral("<img width=1 height=100000><br>"), end),
        Grown("pictures 9000 pixels tall", body, QStringLiteral("<img width=1 height=9000><br>"), end),
        Grown("cells padded 2000 pixels", body + QStringLiteral("<table>"), QStringLiteral("<tr><td style='padding:2000px 0'>x</td></tr>"),
              QStringLiteral("</table>") + end),
        Grown("rows padded by the table", body + QStringLiteral("<table cellpadding=2000 cellspacing=500 border=100>"),
              QStringLiteral("<tr><td>x</td></tr>"), QStringLiteral("</table>") + end),
        Grown("tables 3000 pixels tall", body, QStringLiteral("<table height=3000><tr><td>x</td></tr></table>"), end),
        // Wide pages, in widths the view takes (it ignores larger ones): as costly as any wider
        // than the view.
        Grown("pictures 10 million pixels wide", body, QStringLiteral("<img width=9999999 height=1>"), end),
        Grown("tables 10 million pixels wide", body,
              QStringLiteral("<table width=9999999 border=1><tr><td>x</td><td>a b c</td></tr></table>"), end),
        Grown("indents of 30 million pixels", body, QStringLiteral("<p style='text-indent:30000000px'>x x</p>"), end),
        Grown("cells padded 30 million pixels to the left", body,
              QStringLiteral("<table><tr><td style='padding-left:30000000px'>x</td></tr></table>"), end),
    };
    return pages;
}

// Times in milliseconds. shown tells whether the view took the page, because a refused page costs
// only its check and must not be judged as a layout.
struct Timing
{
    double wall = 0;
    double cpu = 0;
    bool shown = false;
};

// The best of a few runs: what the page costs, not what the shared machine adds.
Timing LayOut(const QString &html, const Size &size)
{
    // Starts far above any real time, so the first run always replaces both figures through
    // std::min.
    Timing best{1e9, 1e9, false};
    for (int run = 0; run < Runs; ++run) {
        // A fresh view for each run, so that nothing laid out in an earlier run's document can
        // make a later one look cheaper.
        HtmlView view;
        view.resize(size.width, size.height);
        view.show();
        // Gives the view a known previous page. If the view refuses the measured page, this one
        // stays, and the comparison with Text() below can tell the two outcomes apart.
        view.SetText(QStringLiteral("<html><body>before</body></html>"));
        // QTextDocument lays out lazily, and asking for its size forces the work. Doing that here
        // keeps the cost of the placeholder page, and of the view's first layout, outside the
        // timer.
        view.document()->size();
        QElapsedTimer timer;
        timer.start();
        // Read after the timer starts, and read again after the wall time is taken, so both clocks
        // cover the SetText and size calls below.
        const double cpuStart = CpuMs();
        view.SetText(html);
        view.document()->size(); // the whole layout, as a paint would need it
        // Nanoseconds to milliseconds: 12,500,000 ns becomes 12.5.
        const double wall = timer.nsecsElapsed() / 1e6;
        const double cpu = CpuMs() - cpuStart;
        // True only if the view now holds exactly the page it was given; after a refusal Text()
        // still returns the placeholder.
        best.shown = view.Text() == html;
        // The two minimums are taken separately, so the wall and CPU figures returned may come
        // from different runs.
        best.wall = std::min(best.wall, wall);
        best.cpu = std::min(best.cpu, cpu);
        // A page whose first run takes 1200 ms is already far past the target, so the two
        // remaining runs at this size are skipped. Without this, one very slow page would hold up
        // the bench three times over at each size.
        if (best.wall > 1000)
            break; // slow enough to tell
    }
    return best;
}

} // namespace

// Exits with 0 when every measured page passes and with 1 when a page misses the target or a
// fixture is missing. Either way the loop goes on to the end, so one run lists all the failures.
int main(int argc, char *argv[])
{
    // Has to happen before QApplication is constructed, since Qt picks its platform plugin there.
    // A platform already set in the environment is kept, so the bench can also be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A discarded layout that pays one-time costs such as loading fonts. Otherwise they would fall
    // on the first page measured.
    LayOut(QStringLiteral("<b>fonts loaded</b>"), Sizes[0]);

    // Names on the command line measure only the pages whose names hold one of them.
    QStringList only;
    // Read after QApplication has been built, which removes the options meant for Qt itself from
    // argc and argv. What remains is taken as parts of page names.
    for (int i = 1; i < argc; ++i)
        only << QString::fromLocal8Bit(argv[i]);
    // Once false it stays false, as each result is joined to it with &&.
    bool met = true;
    for (const Page &page : Pages()) {
        // The match is case-sensitive, and one matching argument is enough. The argument "nested"
        // selects every page from "nested tables" to "nested fonts", and a second argument adds
        // pages to the selection instead of narrowing it.
        if (!only.isEmpty() && std::none_of(only.begin(), only.end(), [&](const QString &name) { return page.name.contains(name); }))
            continue;
        // Only a fixture can be empty, as the other pages always hold at least their head. It
        // counts as a failure, so that a wrong fixture folder cannot pass unnoticed as a very fast
        // page.
        if (page.html.isEmpty()) {
            std::printf("%s: fixture missing\n", qPrintable(page.name));
            met = false;
            continue;
        }
        // Its wall time starts at 0, so the first size measured replaces it.
        Timing worst;
        const char *worstSize = "";
        for (const Size &size : Sizes) {
            const Timing t = LayOut(page.html, size);
            worst.shown = t.shown;
            // The sizes are ranked by wall time alone. The CPU time is copied along with it, so
            // both printed figures belong to the same view size, even if another size used more
            // CPU.
            if (t.wall > worst.wall) {
                worst.wall = t.wall;
                worst.cpu = t.cpu;
                worstSize = size.name;
            }
        }
        // Pages over the cap (a scroll's bulletin) are shown for what they cost.
        const bool held = page.html.toUtf8().size() < Cap;
        // A page passes in one of three ways: it is over the cap, the view refused it, or its
        // worst time is under the target. The scroll page repeats a 33-character text 32768 times,
        // over a million bytes, so it passes by the first and its time is only printed. A page
        // under the cap that the view takes passes at 49.9 ms and fails at 50.0.
        const bool ok = !held || !worst.shown || worst.wall < TargetMs;
        met = met && ok;
        // The name column pads to 22 characters but does not cut, so longer names push the rest of
        // their line to the right.
        std::printf("%-22s %6lld bytes  %-8s  worst %8.1f ms (CPU %8.1f ms) at the %s size%s\n", qPrintable(page.name),
                    static_cast<long long>(page.html.toUtf8().size()), worst.shown ? "shown" : "refused", worst.wall,
                    worst.cpu, worstSize, !held ? "  (over the cap)" : ok ? "" : "  MISSES THE TARGET");
        // Output to a pipe or file is buffered. Flushing after each page shows progress, and keeps
        // the lines already printed if a later page hangs or ends the process.
        std::fflush(stdout);
    }
    std::printf("target: every page within %.0f ms (hostile ones grown to the bounds under %lld bytes)\n", TargetMs,
                static_cast<long long>(Cap));
    return met ? 0 : 1;
}
