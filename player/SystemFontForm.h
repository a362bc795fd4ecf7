#pragma once
// The notice shown instead of the program when the display is not at 96 DPI. Its OK ends the
// program.

#include <QWidget>
#include <functional>

class QCloseEvent;
class QLabel;
class QPushButton;

class SystemFontForm : public QWidget
{
    Q_OBJECT
public:
    explicit SystemFontForm(QWidget *parent = nullptr);

    // The program's one notice window, made on first use.
    static SystemFontForm &Instance();

    QLabel *HeadingLabel = nullptr;
    QLabel *NoticeLabel = nullptr;
    QLabel *StepLabels[6] = {};
    QPushButton *OKButton = nullptr;

    void OKButton_Click();

    // What OK does: ends the program. Tests put their own.
    std::function<void()> EndProgram;

protected:
    // The window manager's close button is the notice's OK: nothing else is on screen then.
    void closeEvent(QCloseEvent *event) override;
};
