#include "player/MainForm.h"

#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/ActionQueue.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/MouseCodes.h"
#include "platform/widgets/ProgramFonts.h"
#include "platform/widgets/TrayIcon.h"
#include "player/Lists.h"
#include "player/Neighbours.h"
#include "player/WindowStyle.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QMoveEvent>
#include <QWindow>
#include <cstdint>

namespace {
QPalette PlayerPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(0xd9, 0xe2, 0xea));
    p.setColor(QPalette::Base, QColor(0x0b, 0x16, 0x20));
    p.setColor(QPalette::AlternateBase, QColor(0x13, 0x22, 0x30));
    p.setColor(QPalette::Text, QColor(0xe8, 0xee, 0xf2));
    p.setColor(QPalette::Button, QColor(0x1e, 0x2f, 0x3d));
    p.setColor(QPalette::ButtonText, QColor(0xe8, 0xee, 0xf2));
    p.setColor(QPalette::Highlight, QColor(0x2f, 0x6f, 0xa3));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9a, 0xa8, 0xb4));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6a, 0x78, 0x84));
    return p;
}
}

MainForm::MainForm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Skyvane"));
    setFixedSize(ClientWidth, ClientHeight);
    setAutoFillBackground(true);
    setPalette(PlayerPalette());
    setFont(ProgramFont());

    CreateControls();
    CreateButtons();
    BindSelectionList(*LocationSelection, State().LocationSelection);
    ConnectPlayerHandlers();
    ConnectLoopPlayer();
    ConnectViewButtons();
    BindTimeList();

    MainWindowStyle = new WindowStyle(this);
    MainWindowStyle->setObjectName(QStringLiteral("MainWindowStyle"));
    MainWindowStyle->SetClient(this);
}

MainForm::~MainForm() = default;

MainForm &MainForm::Instance()
{
    static MainForm *form = new MainForm; // lives until the program ends
    return *form;
}

void MainForm::ApplyWindowRegion(const QRegion &region)
{
    WindowRegion = region;
    setMask(region);
}

void MainForm::ApplyPlacement()
{
    WindowPlacement &placement = State().MainWindowPlacement;
    if (placement.Centred) {
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        placement = CentredPlacement(area.width(), area.height(), width(), height());
        placement.Left += area.x();
        placement.Top += area.y();
    }
    move(int(RoundHalfEven(placement.Left)), int(RoundHalfEven(placement.Top)));
}

void MainForm::Form_MouseDown(int, int, float X, float Y)
{
    // Any button moves the window, as a press on a title bar would.
    QWindow *handle = windowHandle();
    if (handle && handle->startSystemMove())
        return;
    // No window manager to do it: follow the mouse ourselves until the release.
    m_dragging = true;
    m_dragOffset = mapToGlobal(QPointF(X, Y)).toPoint() - pos();
}

void MainForm::Form_LostFocus()
{
    MainWindowStyle->SetTopMost(false);
}

void MainForm::ShowWindow()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
}

void MainForm::BringToFront()
{
    ShowWindow();
    raise();
    activateWindow();
}

void MainForm::HideOrMinimise()
{
    if (TrayIcon::SystemTrayAvailable())
        hide();
    else
        showMinimized();
}

void MainForm::Form_Unload(int &Cancel)
{
    // The program lives on in the tray and the ticker: closing only hides the window.
    Cancel = 1;
    HideOrMinimise();
}

void MainForm::Sponsor0_Refresh()
{
    Sponsor0->hide();
    Sponsor0->show();
}

void MainForm::Sponsor1_Refresh()
{
    Sponsor1->hide();
    Sponsor1->show();
}

void MainForm::MenuButton_Click()
{
    PopupOptionsMenu(this, OptionsMenuItemsFor(TickerFormVisible()));
}

void MainForm::HelpButton_Click()
{
    // A catalogue without categories leaves nothing to select; the click then ends quietly.
    EndsSilently([this] {
        SelectListEntry(*CategorySelection, std::int16_t(State().Player.TechnicalSupportCategoryIndex));
        setVisible(true);
    });
}

void MainForm::ExitButton_Click()
{
    HideOrMinimise();
}

void MainForm::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Only the window's own surface drags it, not a press that a control let through.
    if (childAt(event->position().toPoint()))
        return;
    Form_MouseDown(MouseButtonCode(event->buttons() | event->button()),
                   ShiftCode(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void MainForm::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
    event->accept();
}

void MainForm::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    event->accept();
}

void MainForm::closeEvent(QCloseEvent *event)
{
    // The window is only ever hidden, and that as an action: a close that comes while another
    // action runs hides the window after it, as the two would one after the other.
    event->ignore();
    RunAction(nullptr, [this] {
        int Cancel = 0;
        Form_Unload(Cancel);
        if (!Cancel)
            hide();
    });
}

void MainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        ApplyPlacement();
}

void MainForm::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The settings save stores where the window stands.
    if (isVisible()) {
        WindowPlacement &placement = State().MainWindowPlacement;
        placement.Centred = false;
        placement.Left = pos().x();
        placement.Top = pos().y();
    }
}

void MainForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        Form_LostFocus();
}
