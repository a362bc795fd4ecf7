#pragma once
// The ticker strip: a borderless black window as wide as the screen's work area and 35 pixels
// high, docked to its top or bottom edge. Its view Sponsor4 (left) shows the ticker's sponsor
// messages, its view Ticker (from 88 pixels on, over Sponsor4's last two) the ticker's pages
// and scrolls. A press that neither view takes reaches the window: the left button shows the
// main window, any other pops up the ticker menu. It never takes the focus from the window
// the user works in, has no task-bar button and reserves no screen space.

#include <QWidget>

class HtmlView;

class TickerForm : public QWidget
{
    Q_OBJECT
public:
    explicit TickerForm(QWidget *parent = nullptr);

    // The program's one ticker window, made on first use and kept until the program ends.
    static TickerForm &Instance();

    HtmlView *Sponsor4 = nullptr;
    HtmlView *Ticker = nullptr;

    // Sets the size of the window; the Ticker view fills the strip right of Sponsor4.
    void SetTickerSize(int width, int height);

    // A mouse press on the strip (Button as MouseCodes.h numbers them, 1 the left button).
    void Form_MouseDown(int Button, int Shift, int X, int Y);
    // The banner's notification: hiding and showing it again redraws it.
    void Sponsor4_Refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void LayOutViews();
};
