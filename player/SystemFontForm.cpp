/*
 * Shows a fixed-size notice that tells the user how to set the display to 96 DPI, and ends the
 * program when it is dismissed. The constructor lays out the texts and sets a default EndProgram
 * action; the OK button and the window's close event both lead to it through OKButton_Click.
 */
#include "player/SystemFontForm.h"

#include "platform/widgets/ProgramFonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

// The constructor's loop shows these in array order, so the count here, the loop limit and the
// StepLabels slots must agree.
const char *const StepTexts[6] = {
    "Step1: Click on the DISPLAY icon located in the Windows Control Panel",
    "Step2: Click on the SETTINGS tab",
    "Step3: Click on the ADVANCED button",
    "Step4: Click on the GENERAL tab",
    "Step5: Change FONT SIZE to SMALL or DPI SETTING to 96 DPI",
    "Step6: Click on OK and folllow the Windows instructions",
};

} // namespace

SystemFontForm::SystemFontForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Skyvane System Check"));
    // The labels and the button are placed at fixed pixel positions, so a change of size means
    // moving them too.
    setFixedSize(455, 225);
    setFont(ProgramFont());

    HeadingLabel = new QLabel(QStringLiteral("Incompatible Windows Display DPI (dots per inch)"), this);
    QFont heading = HeadingLabel->font();
    heading.setBold(true);
    HeadingLabel->setFont(heading);
    HeadingLabel->setGeometry(12, 8, 431, 18);

    NoticeLabel = new QLabel(
        QStringLiteral("Skyvane has detected that your Windows Display is NOT set to 96 DPI. The Skyvane "
                       "software will NOT run properly with your current display configuration. Follow the "
                       "instructions below to adapt your display to the Skyvane requirements. Support for "
                       "other DPI configurations is coming soon!"),
        this);
    NoticeLabel->setWordWrap(true);
    NoticeLabel->setGeometry(12, 28, 431, 62);

    for (int i = 0; i < 6; ++i) {
        StepLabels[i] = new QLabel(QString::fromLatin1(StepTexts[i]), this);
        // Rows are 16 pixels apart: the first starts at 94, below the notice that ends at 90, and
        // the sixth runs from 174 to 190, just above the button at 193.
        StepLabels[i]->setGeometry(12, 94 + i * 16, 431, 16);
    }

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(188, 193, 80, 24);
    connect(OKButton, &QPushButton::clicked, this, &SystemFontForm::OKButton_Click);

    // Asks the Qt event loop to stop with code 0. The call returns to its caller, so the click or
    // close handler still finishes normally.
    EndProgram = [] { QCoreApplication::exit(0); };
}

SystemFontForm &SystemFontForm::Instance()
{
    // Created on the first call, which must come after the QApplication exists. It is held by
    // pointer and not deleted here, so no widget is destroyed during static clean-up after the
    // application object has gone.
    static SystemFontForm *form = new SystemFontForm;
    return *form;
}

void SystemFontForm::OKButton_Click()
{
    if (EndProgram)
        EndProgram();
}

void SystemFontForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing by the title bar takes the same path as OK, so the program does not run on without a
    // window.
    OKButton_Click();
}
