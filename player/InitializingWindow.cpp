/*
 * Builds the fixed-size progress window and keeps it in step with the shared progress state. Each
 * change signal runs Refresh, which copies the texts and numbers into the controls, shows or hides
 * the window to match the state, and paints it at once. Nothing is written back to the state from
 * here.
 */
#include "player/InitializingWindow.h"

#include "core/ProgressWindowState.h"
#include "platform/widgets/ProgramFonts.h"
#include "platform/widgets/ProgressBar.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <limits>

namespace {

// Limits a 64-bit count to what an int holds instead of letting it wrap: 3000000000 becomes
// 2147483647.
int ToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

InitializingWindow::InitializingWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Skyvane"));
    setFixedSize(465, 203);
    setFont(ProgramFont());

    // The status and the version can come from the server table: shown as plain text.
    SoftwareStatus = new QLabel(this);
    SoftwareStatus->setTextFormat(Qt::PlainText);
    SoftwareStatus->setAlignment(Qt::AlignCenter);
    SoftwareStatus->setGeometry(16, 40, 433, 24);

    // The leading :: is needed because the member ProgressBar hides the class of the same name.
    ProgressBar = new ::ProgressBar(this);
    ProgressBar->setGeometry(16, 76, 433, 24);

    Label3 = new QLabel(QStringLiteral("Product Version:"), this);
    Label3->setGeometry(16, 128, 110, 18);
    SoftwareVersion = new QLabel(this);
    SoftwareVersion->setTextFormat(Qt::PlainText);
    SoftwareVersion->setGeometry(130, 128, 200, 18);

    Label9 = new QLabel(QStringLiteral("Email:"), this);
    Label9->setGeometry(16, 152, 110, 18);
    EmailLink = new QLabel(this);
    // The href is only a marker that makes the text a link; the click handler ignores it and
    // builds the address itself.
    EmailLink->setText(QStringLiteral("<a href=\"mailto\" style=\"color:#0000ff\">%1</a>")
                           .arg(SupportEmailAddress.toHtmlEscaped()));
    EmailLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    EmailLink->setGeometry(130, 152, 300, 18);
    connect(EmailLink, &QLabel::linkActivated, this, [this] { EmailLink_Click(); });

    connect(&InitializingForm(), &ProgressWindowState::changed, this, &InitializingWindow::Refresh);
    // Takes over the state as it stands now, since the signal reports only later changes.
    Refresh();
}

InitializingWindow &InitializingWindow::Instance()
{
    static InitializingWindow *window = new InitializingWindow;
    return *window;
}

void InitializingWindow::EmailLink_Click()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + SupportEmailAddress));
}

void InitializingWindow::Refresh()
{
    const ProgressWindowState &state = InitializingForm();
    SoftwareStatus->setText(state.SoftwareStatus());
    SoftwareVersion->setText(state.SoftwareVersion());
    ProgressBar->SetMax(ToInt(state.ProgressMax()));
    ProgressBar->SetValue(ToInt(state.ProgressValue()));
    // Acts only when the visibility differs, so the window is centred each time it appears but is
    // not moved back while it stays open.
    if (state.Visible() && !isVisible()) {
        Centre();
        show();
    } else if (!state.Visible() && isVisible()) {
        hide();
    }
    // Start-up blocks between downloads: paint the step now, not at the next pause.
    if (isVisible())
        repaint();
}

void InitializingWindow::Centre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out panels and may not start at 0,0, hence the added offset. On a
    // free 1920 x 1080 area the window goes to 727, 438.
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}
