#include "alerts/TickerForm.h"

#include "platform/widgets/HtmlView.h"

#include <QResizeEvent>

TickerForm::TickerForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(QStringLiteral("Skyvane Ticker"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("TickerForm { background: black; }"));
    setAttribute(Qt::WA_StyledBackground);
    Ticker = new HtmlView(this);
    Ticker->setFrameShape(QFrame::NoFrame);
    Ticker->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Ticker->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Ticker->setGeometry(rect());
    // The pages are black; the view shows black too where a page gives no colour it reads.
    QPalette black = Ticker->palette();
    black.setColor(QPalette::Base, Qt::black);
    black.setColor(QPalette::Window, Qt::black);
    Ticker->setPalette(black);
}

TickerForm &TickerForm::Instance()
{
    static TickerForm *form = new TickerForm;
    return *form;
}

void TickerForm::SetTickerSize(int width, int height)
{
    resize(width, height);
    Ticker->resize(width, height);
}

void TickerForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Ticker->resize(event->size());
}
