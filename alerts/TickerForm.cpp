#include "alerts/TickerForm.h"

#include "alerts/MenuForm.h"
#include "core/RuntimeError.h"
#include "core/TickerPlacement.h"
#include "platform/ActionQueue.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/MouseCodes.h"
#include "player/MainLoopServices.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace {

constexpr int DesignWidth = 800;
constexpr int SponsorWidth = 90;

// The pages are black; the view shows black too where a page gives no colour it reads.
HtmlView *BlackView(QWidget *parent)
{
    auto *view = new HtmlView(parent);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette black = view->palette();
    black.setColor(QPalette::Base, Qt::black);
    black.setColor(QPalette::Window, Qt::black);
    view->setPalette(black);
    // The strip is 35 pixels high: the pages start at its top edge.
    view->document()->setDocumentMargin(0);
    return view;
}

} // namespace

TickerForm::TickerForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(QStringLiteral("Skyvane Ticker"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("TickerForm { background: black; }"));
    setAttribute(Qt::WA_StyledBackground);
    Sponsor4 = BlackView(this);
    Sponsor4->AllowServerPictures();
    Sponsor4->hide(); // shown when a sponsor message is due
    Ticker = BlackView(this);
    resize(DesignWidth, TickerStripHeight);
    LayOutViews();
}

TickerForm &TickerForm::Instance()
{
    static TickerForm *form = new TickerForm;
    return *form;
}

void TickerForm::LayOutViews()
{
    Sponsor4->setGeometry(0, 0, SponsorWidth, height());
    // The page view reaches exactly to the strip's right edge, so what is centred in it (the
    // scroll) is centred on screen.
    Ticker->setGeometry(TickerViewLeft, 0, std::max(0, width() - TickerViewLeft), height());
}

void TickerForm::SetTickerSize(int width, int height)
{
    resize(width, height);
    LayOutViews();
}

void TickerForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOutViews();
}

void TickerForm::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    Form_MouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()), at.x(), at.y());
}

void TickerForm::Form_MouseDown(int Button, int, int, int)
{
    if (Button == MouseCode::Left) {
        // Showing the main window is an action: it comes after a close held meanwhile.
        RunAction(nullptr, [] {
            if (MainLoopServices *services = ProgramServices())
                EndsSilently([services] { services->ShowMainWindow(); });
        });
        return;
    }
    MenuForm::Instance().PopupTickerMenu();
}

void TickerForm::Sponsor4_Refresh()
{
    Sponsor4->hide();
    Sponsor4->show();
}
