// The HTML views' page loading over any page under the message cap: the page given to a view
// as its text (as server messages and product pages are), laid out in full at the conditions
// banner's and the display's sizes. A page the bounds pass must lay out without a crash or a
// hang, a page refused must leave the view's page alone, and a page taken must never hold more
// than the bounds counted: its tables nest no deeper, and their grids hold no more cells, than
// the scan said, and it lays out far below the height past which the layout never ends.

#include "platform/PageBounds.h"
#include "platform/widgets/HtmlView.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QApplication>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t LargestPage = 64 * 1024;

struct Built
{
    int tableDepth = 0;
    double gridCells = 0;
};

void Walk(QTextFrame *frame, int depth, Built &built)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        ++depth;
        built.tableDepth = std::max(built.tableDepth, depth);
        built.gridCells += double(table->rows()) * table->columns();
    }
    for (QTextFrame *child : frame->childFrames())
        Walk(child, depth, built);
}

// The views' warnings about a page (unknown colours, fonts) say nothing the run needs.
void Quiet(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtFatalMsg)
        std::abort();
}

QApplication &Application()
{
    static int argc = 1;
    static char name[] = "fuzz_page";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(Quiet);
        return new QApplication(argc, argv);
    }();
    return *app;
}

HtmlView &View(int width, int height)
{
    auto *view = new HtmlView;
    view->resize(width, height);
    return *view;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Application();
    static HtmlView &banner = View(150, 144);
    static HtmlView &display = View(553, 385);
    if (size > LargestPage)
        return 0;
    const QString page = fuzz::Text(data, size);
    const PageShape shape = MeasurePage(page);
    const bool within = shape.Finished && WithinBounds(shape);

    for (HtmlView *view : {&banner, &display}) {
        const QString before = view->Text();
        const bool taken = view->SetText(page);
        // The view takes no page beyond the bounds, and refuses one whose tables its reader
        // builds otherwise than the bounds counted.
        if (taken && !within)
            std::abort();
        if (!taken) {
            if (view->Text() != before)
                std::abort();
            continue;
        }
        view->document()->setTextWidth(view->width());
        const qreal height = view->document()->size().height(); // the whole layout, as a paint needs it
        if (height > 2 * PageBounds::MaxHeight) {
            std::fprintf(stderr, "the page is %g pixels tall; the scan estimated %g\n", height, shape.Height);
            std::abort();
        }
        Built built;
        Walk(view->document()->rootFrame(), 0, built);
        if (built.tableDepth > shape.TableDepth || built.gridCells > shape.GridCells) {
            std::fprintf(stderr, "the view built tables %d deep with %g cells; the scan counted %d and %g\n",
                         built.tableDepth, built.gridCells, shape.TableDepth, shape.GridCells);
            std::abort();
        }
    }
    // What the program's event loop does between pages: deferred deletes, the font cache's
    // clean-up.
    QCoreApplication::processEvents();
    return 0;
}
