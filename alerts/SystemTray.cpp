#include "alerts/SystemTray.h"

#include "alerts/MenuForm.h"
#include "core/IconPath.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/ActionQueue.h"
#include "platform/widgets/TrayIcon.h"
#include "player/MainLoopServices.h"

#include <QImageReader>
#include <QRegularExpression>

namespace {

const QString MinusPicture = QStringLiteral("-");
const QString DegreesPicture = QStringLiteral("F");

// Icon indexes in the order they are added to the notification area.
std::array<int, 3> AddOrder()
{
    return TrayIconsReversed() ? std::array<int, 3>{2, 1, 0} : std::array<int, 3>{0, 1, 2};
}

} // namespace

TrayPictures TrayPicturesFor(const QString &Tf)
{
    // A whole number of one to three digits, also when written with zero decimals ("72.0").
    static const QRegularExpression wholeNumber(QStringLiteral("^(-?[0-9]{1,3})(\\.0*)?$"));
    const QRegularExpressionMatch match = wholeNumber.match(Tf.trimmed());
    const TrayPictures none{};
    if (!match.hasMatch())
        return none;
    const int t = match.captured(1).toInt();
    if (t < 0)
        return -t > 99 ? none : TrayPictures{MinusPicture, QString::number(-t), DegreesPicture};
    if (t <= 99)
        return {QString(), QString::number(t), DegreesPicture};
    return {QString::number(t / 100), QStringLiteral("%1").arg(t % 100, 2, 10, QLatin1Char('0')), DegreesPicture};
}

QString TrayToolTip(const QString &Title, const QString &Tf, const QString &Desc)
{
    return Title + QLatin1Char(' ') + Tf + QStringLiteral(" F ") + Desc.toUpper();
}

bool TrayIconsReversed()
{
    // An XEmbed tray host such as trayer docks each new icon before (left of) those already
    // there, so the icons are added from the last to the first to read left to right.
    return true;
}

std::array<TrayIcon *, 3> &SysTray()
{
    static std::array<TrayIcon *, 3> icons = [] {
        std::array<TrayIcon *, 3> made{};
        for (TrayIcon *&icon : made) {
            icon = new TrayIcon; // lives until the program ends
            // Bringing the window back is an action, so that it comes after a close held
            // meanwhile; the menu only shows what may be chosen.
            QObject::connect(icon, &TrayIcon::LeftClick, icon, [] { RunAction(nullptr, &SysTray_LeftClick); });
            QObject::connect(icon, &TrayIcon::RightClick, icon, [] { SysTray_RightClick(); });
        }
        return made;
    }();
    return icons;
}

void SystemTray()
{
    EndsSilently([] {
        const WeatherState &state = State();
        const int tray = state.TrayLocationIndex;
        CheckIndex(tray, LocationSlots, "TrayLocationIndex");
        const CurrentObservation &now = state.CurrentObservations[static_cast<size_t>(tray)];
        const TrayPictures pictures = TrayPicturesFor(now.Tf);

        std::array<QString, 3> files;
        for (size_t i = 0; i < files.size(); ++i) {
            if (pictures[i].isEmpty())
                continue;
            files[i] = IconPath(pictures[i] + QStringLiteral(".ico"));
            if (!QImageReader(files[i]).canRead())
                throw RuntimeError(QStringLiteral("missing tray picture ") + files[i]);
        }

        std::array<TrayIcon *, 3> &icons = SysTray();
        bool sameIcons = true;
        for (size_t i = 0; i < icons.size(); ++i) {
            if (!files[i].isEmpty() && !icons[i]->SetPicture(files[i]))
                throw RuntimeError(QStringLiteral("unreadable tray picture ") + files[i]);
            sameIcons = sameIcons && icons[i]->IsShown() == !files[i].isEmpty();
        }
        if (!sameIcons) {
            // A tray places each icon by the moment it was added: all go again, in order.
            for (TrayIcon *icon : icons)
                icon->Hide();
            for (const int i : AddOrder())
                if (!files[static_cast<size_t>(i)].isEmpty())
                    icons[static_cast<size_t>(i)]->Show();
        }
        const QString tip = TrayToolTip(state.LocationProfiles[static_cast<size_t>(tray)][Profile::Title], now.Tf, now.Desc);
        for (TrayIcon *icon : icons)
            icon->SetToolTip(tip);
    });
}

void HideTrayIcons()
{
    for (TrayIcon *icon : SysTray())
        icon->Hide();
}

void SysTray_LeftClick()
{
    MainLoopServices *services = ProgramServices();
    if (!services)
        return;
    EndsSilently([services] {
        // Top-most for a moment, so the window comes in front of whatever the user works in.
        services->SetMainWindowTopMost(true);
        services->BringMainWindowToFront();
        services->SetMainWindowTopMost(false);
        if (State().SystemOptions.value(OptionBox::AlwaysOnTop) == 1)
            services->SetTickerTopMost(true);
    });
}

void SysTray_RightClick()
{
    MainLoopServices *services = ProgramServices();
    if (!services)
        return;
    bool mainShown = true;
    bool tickerShown = true;
    if (!EndsSilently([&] {
            mainShown = services->MainWindowVisible();
            tickerShown = services->TickerVisible();
        }))
        return;
    MenuForm::Instance().PopupOptionsMenu(!mainShown, !tickerShown, !(mainShown && tickerShown));
}
