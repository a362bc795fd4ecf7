#pragma once
// The ticker strip: a borderless window as wide as the screen's work area and 35 pixels high,
// docked to its top or bottom edge, showing one HTML page at a time in its view Ticker.
// Start-up and the clock size, place, show and hide it; it never takes the focus from the
// window the user works in, and it has no task-bar button.

#include <QWidget>

class HtmlView;

class TickerForm : public QWidget
{
    Q_OBJECT
public:
    explicit TickerForm(QWidget *parent = nullptr);

    // The program's one ticker window, made on first use and kept until the program ends.
    static TickerForm &Instance();

    HtmlView *Ticker = nullptr;

    // Sets the size of the window and of its view together.
    void SetTickerSize(int width, int height);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
