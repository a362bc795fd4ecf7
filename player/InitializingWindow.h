#pragma once
// The progress window InitializingForm: a small window centred on the screen that shows the
// start-up steps and the update download. It is a view over the progress state in core and
// follows every change of it, its visibility included.

#include <QWidget>

class QLabel;
class ProgressBar;

class InitializingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit InitializingWindow(QWidget *parent = nullptr);

    // The program's one progress window, made on first use and kept until the program ends.
    static InitializingWindow &Instance();

    QLabel *SoftwareStatus = nullptr;
    ::ProgressBar *ProgressBar = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *SoftwareVersion = nullptr;
    QLabel *Label9 = nullptr;
    QLabel *EmailLink = nullptr;

    // Opens a new message to the support address in the user's mail program.
    void EmailLink_Click();

private:
    void Refresh();
    void Centre();
};
