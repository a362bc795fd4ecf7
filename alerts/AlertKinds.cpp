/*
 * Maps an alert kind to its fields in the alert state, its picture file and its button setter. The
 * text and seconds lookups return references into the AlertScrolls passed in, so a caller can
 * write through them as well as read. SetKindButton builds the picture path and then picks the
 * service call, and SetKindButtonByText decides between lit and disabled from the stored text
 * alone.
 */
#include "alerts/AlertKinds.h"

#include "core/IconPath.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "player/MainLoopServices.h"

namespace {

// The personal case leaves the switch and shares the last return, so every path yields a name.
const char *PictureBase(AlertKind kind)
{
    switch (kind) {
    case AlertKind::Tornado:
        return "tornado";
    case AlertKind::Thunderstorm:
        return "tstorm";
    case AlertKind::Flood:
        return "flood";
    case AlertKind::Personal:
        break;
    }
    return "personal";
}

} // namespace

QString &KindAlertText(AlertScrolls &alerts, AlertKind kind)
{
    switch (kind) {
    case AlertKind::Tornado:
        return alerts.TornadoAlertText;
    case AlertKind::Thunderstorm:
        return alerts.ThunderstormAlertText;
    case AlertKind::Flood:
        return alerts.FloodAlertText;
    case AlertKind::Personal:
        break;
    }
    // AlertKind::Personal ends here because there is no field to refer to; the personal button
    // reads PersonalAlertText directly.
    throw RuntimeError(QStringLiteral("the personal alert has no kind text"));
}

int &KindAlertSeconds(AlertScrolls &alerts, AlertKind kind)
{
    switch (kind) {
    case AlertKind::Tornado:
        return alerts.TornadoAlertSeconds;
    case AlertKind::Thunderstorm:
        return alerts.ThunderstormAlertSeconds;
    case AlertKind::Flood:
        return alerts.FloodAlertSeconds;
    case AlertKind::Personal:
        break;
    }
    throw RuntimeError(QStringLiteral("the personal alert has no kind seconds"));
}

QString KindPicture(AlertKind kind, ButtonPicture picture)
{
    // Showing adds no suffix: for Flood, On gives "floods.gif", Disabled "floodd.gif" and Showing
    // "flood.gif".
    const char *suffix = picture == ButtonPicture::On ? "s" : picture == ButtonPicture::Disabled ? "d" : "";
    return IconPath(QLatin1String(PictureBase(kind)) + QLatin1String(suffix) + QStringLiteral(".gif"));
}

void SetKindButton(MainLoopServices &services, AlertKind kind, const QString &Enabled, ButtonPicture picture)
{
    const QString path = KindPicture(kind, picture);
    switch (kind) {
    case AlertKind::Tornado:
        return services.TornadoButtonState(Enabled, QString(), path);
    case AlertKind::Thunderstorm:
        return services.ThunderstormButtonState(Enabled, QString(), path);
    case AlertKind::Flood:
        return services.FloodButtonState(Enabled, QString(), path);
    case AlertKind::Personal:
        return services.PersonalButtonState(Enabled, QString(), path);
    }
}

void SetKindButtonByText(MainLoopServices &services, AlertKind kind)
{
    // Passing AlertKind::Personal throws here, before any button is touched.
    if (!KindAlertText(State().Alerts, kind).isEmpty())
        SetKindButton(services, kind, QStringLiteral("True"), ButtonPicture::On);
    else
        SetKindButton(services, kind, QStringLiteral("False"), ButtonPicture::Disabled);
}
