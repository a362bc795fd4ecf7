#include "core/SettingsKeys.h"

#include "core/LocationKeys.h"
#include "core/Numbers.h"
#include "core/Registry.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/SettingsStore.h"

#include <QVariant>
#include <cmath>
#include <optional>

namespace {

constexpr double TwipsPerPixel = 15.0;
// A window further off than this is no place on any screen (and no pixel count Qt takes).
constexpr double FarthestPixel = 32767.0;

QString ReadText(const QString &key, const QString &name, const QString &defaultText)
{
    QVariant result;
    ReadRegistryValue(QStringLiteral("HKCU"), key, name, QStringLiteral("S"),
                      defaultText, result);
    return result.toString();
}

void WriteText(const QString &key, const QString &name, const QString &text)
{
    WriteRegistryValue(QStringLiteral("HKCU"), key, name, QStringLiteral("S"), text);
}

// The number a check box or list is given from a stored text: a text that is not a number
// is a run-time error, a fraction is rounded as the control would round it.
int ControlNumber(const QString &text)
{
    const double number = RoundHalfEven(ToNumber(text));
    if (number < -32768 || number > 32767)
        throw RuntimeError(QStringLiteral("overflow"));
    return static_cast<int>(number);
}

// Sets a check box from its stored text; a text it cannot take gives the box its default.
// Returns the text the box now stands for.
QString SetBox(OptionBox box, const QString &stored, const QString &defaultText)
{
    OptionsStore &options = State().SystemOptions;
    if (EndsSilently([&] { options.setValue(box, ControlNumber(stored)); }))
        return QString::number(options.value(box));
    options.setValue(box, ControlNumber(defaultText));
    return defaultText;
}

// The boxes that opt the user in (the news and update mails with the profile report, the
// unattended dial): a missing value takes its default, but a stored text the box cannot take
// is a choice that cannot be read, and it is never taken for a yes.
QString SetOptInBox(OptionBox box, const QString &stored, const QString &defaultText)
{
    return SetBox(box, stored, stored == defaultText ? defaultText : QStringLiteral("0"));
}

// A stored index or count: its numeric value when that is a whole number from `low` to
// `high`; anything else (a fraction, 1e300, a negative slot) counts as unreadable.
std::optional<int> WholeNumberIn(const QString &text, int low, int high)
{
    const double value = NumericValue(text);
    if (value != std::floor(value) || value < low || value > high)
        return std::nullopt;
    return static_cast<int>(value);
}

// A stored window position in twips, as pixels; unreadable when not a number or off every
// screen.
std::optional<double> PixelsOf(const QString &twips)
{
    double pixels = 0;
    if (!EndsSilently([&] { pixels = ToNumber(twips) / TwipsPerPixel; }) || std::fabs(pixels) > FarthestPixel)
        return std::nullopt;
    return pixels;
}

// The highest slot whose location key holds a zip code: the last location stored.
std::optional<int> HighestStoredSlot()
{
    for (int slot = LocationSlots - 1; slot >= 0; --slot) {
        if (!ReadText(LocationKeyPath(slot), QStringLiteral("ZipCode"), QString()).isEmpty())
            return slot;
    }
    return std::nullopt;
}

void SelectEntry(OptionList list, const QString &stored, const QString &defaultText)
{
    OptionsStore &options = State().SystemOptions;
    if (!EndsSilently([&] { options.setListIndex(list, ControlNumber(stored)); }))
        options.setListIndex(list, ControlNumber(defaultText));
}

// The Options value each check box is stored as.
QString OptionsValueName(OptionBox box)
{
    switch (box) {
    case OptionBox::EmailOptionValue: return QStringLiteral("EmailOption");
    case OptionBox::ShowTicker: return QStringLiteral("ShowTicker");
    case OptionBox::TopScreenPosition: return QStringLiteral("TopScreenPosition");
    case OptionBox::BottomScreenPosition: return QStringLiteral("BottomScreenPosition");
    case OptionBox::AlwaysOnTop: return QStringLiteral("AlwaysOnTop");
    case OptionBox::ShowCurrentConditions: return QStringLiteral("ShowCurrentConditions");
    case OptionBox::ShowHourlyForecast: return QStringLiteral("ShowHourlyForecast");
    case OptionBox::Show3DayForecast: return QStringLiteral("Show3DayForecast");
    case OptionBox::ShowAlmanac: return QStringLiteral("ShowAlmanac");
    case OptionBox::AutoConnect: return QStringLiteral("AutoConnect");
    }
    return QString();
}

QString BoxText(OptionBox box)
{
    return QString::number(State().SystemOptions.value(box));
}

QString ListText(OptionList list)
{
    return QString::number(State().SystemOptions.listIndex(list));
}

// The text of a setting's numeric value, as the program stores indexes.
QString NumericText(const QString &text)
{
    return NumberText(NumericValue(text));
}

void ReadSettings()
{
    WeatherState &state = State();
    const QString top = ReadText(SettingsKeyPath, QStringLiteral("Top"), QString());
    const QString left = ReadText(SettingsKeyPath, QStringLiteral("Left"), QString());

    // A position that is missing, not a number or off every screen centres the window; the
    // rest is still read.
    state.MainWindowPlacement = WindowPlacement{};
    const std::optional<double> topPixels = top.isEmpty() ? std::nullopt : PixelsOf(top);
    const std::optional<double> leftPixels = left.isEmpty() ? std::nullopt : PixelsOf(left);
    if (topPixels && leftPixels) {
        WindowPlacement placement;
        placement.Top = *topPixels;
        placement.Left = *leftPixels;
        placement.Centred = false;
        state.MainWindowPlacement = placement;
    }

    state.HostsURL = ReadText(SettingsKeyPath, QStringLiteral("Hosts"), QString());
    const QString location = ReadText(SettingsKeyPath, QStringLiteral("Location"), QString());
    const QString locationMax = ReadText(SettingsKeyPath, QStringLiteral("LocationIndexMax"), QString());
    const QString tray = ReadText(SettingsKeyPath, QStringLiteral("TrayLocationIndex"), QStringLiteral("0"));
    const QString gmtStart = ReadText(SettingsKeyPath, QStringLiteral("GMTStartTime"), state.GMTStartTime);
    state.ModelLocal = ReadText(SettingsKeyPath, QStringLiteral("ModelLocal"), state.ModelLocal);
    state.ModelServer = ReadText(SettingsKeyPath, QStringLiteral("ModelServer"), state.ModelServer);
    const QString startHour = ReadText(SettingsKeyPath, QStringLiteral("StartHourIndex"), QStringLiteral("0"));
    const QString stopHour = ReadText(SettingsKeyPath, QStringLiteral("StopHourIndex"), QStringLiteral("59"));

    // Every number becomes an index or a count: one out of range counts as unreadable and
    // takes its default. An empty LocationIndexMax stays empty: it is the sign that no
    // location is set up.
    std::optional<int> last =
        locationMax.isEmpty() ? std::nullopt : WholeNumberIn(locationMax, 0, LocationSlots - 1);
    // A count that cannot be read is no sign of a first run when locations are stored: that
    // run's Done would overwrite the first and drop the others. The stored slots count.
    if (!locationMax.isEmpty() && !last)
        last = HighestStoredSlot();
    state.LocationIndexMax = last ? QString::number(*last) : QString();
    const int lastInUse = last.value_or(LocationSlots - 1);
    // A current or tray location past the last one in use (a hand edit, an interrupted
    // removal) becomes the first location.
    if (!location.isEmpty())
        state.LocationIndex = WholeNumberIn(location, 0, lastInUse).value_or(0);
    state.TrayLocationIndex = WholeNumberIn(tray, 0, lastInUse).value_or(0);
    if (gmtStart.isEmpty() || WholeNumberIn(gmtStart, 0, 23))
        state.GMTStartTime = gmtStart;
    state.StartHourIndex = WholeNumberIn(startHour, 0, HourlySlots - 1) ? startHour : QStringLiteral("0");
    state.StopHourIndex = WholeNumberIn(stopHour, 0, HourlySlots - 1) ? stopHour : QStringLiteral("59");
}

void ReadOptions()
{
    WeatherState &state = State();
    OptionsStore &options = state.SystemOptions;
    const auto read = [](const char *name, const QString &defaultText) {
        return ReadText(OptionsKeyPath, QLatin1String(name), defaultText);
    };

    state.EmailAddress = read("EmailAddress", QString());
    state.EmailOption = read("EmailOption", QStringLiteral("1"));
    const QString showTicker = read("ShowTicker", QStringLiteral("1"));
    const QString topPosition = read("TopScreenPosition", QStringLiteral("0"));
    const QString bottomPosition = read("BottomScreenPosition", QStringLiteral("1"));
    const QString alwaysOnTop = read("AlwaysOnTop", QStringLiteral("0"));
    const QString showCurrent = read("ShowCurrentConditions", QStringLiteral("1"));
    const QString showHourly = read("ShowHourlyForecast", QStringLiteral("1"));
    const QString show3Day = read("Show3DayForecast", QStringLiteral("1"));
    const QString showAlmanac = read("ShowAlmanac", QStringLiteral("1"));
    QString nwsUpdate = read("NWSUpdate", QStringLiteral("3"));
    QString currentUpdate = read("CurrentConditionsUpdate", QStringLiteral("2"));
    QString forecastUpdate = read("ForecastUpdate", QStringLiteral("11"));
    QString nexradUpdate = read("NexradUpdate", QStringLiteral("0"));
    state.AutoConnect = read("AutoConnect", QStringLiteral("1"));
    state.LegendFlag = read("LegendFlag", QStringLiteral("0"));
    if (!WholeNumberIn(state.LegendFlag, 0, 1))
        state.LegendFlag = QStringLiteral("0");

    options.setText(OptionText::Email1Value, state.EmailAddress);
    options.setText(OptionText::Email2Value, state.EmailAddress);
    state.EmailOption = SetOptInBox(OptionBox::EmailOptionValue, state.EmailOption, QStringLiteral("1"));
    SetBox(OptionBox::ShowTicker, showTicker, QStringLiteral("1"));
    SetBox(OptionBox::TopScreenPosition, topPosition, QStringLiteral("0"));
    SetBox(OptionBox::BottomScreenPosition, bottomPosition, QStringLiteral("1"));
    SetBox(OptionBox::AlwaysOnTop, alwaysOnTop, QStringLiteral("0"));
    SetBox(OptionBox::ShowCurrentConditions, showCurrent, QStringLiteral("1"));
    SetBox(OptionBox::ShowHourlyForecast, showHourly, QStringLiteral("1"));
    SetBox(OptionBox::Show3DayForecast, show3Day, QStringLiteral("1"));
    SetBox(OptionBox::ShowAlmanac, showAlmanac, QStringLiteral("1"));

    // A list left without a selection saved "-1"; each list has its own replacement.
    const auto replace = [](QString &text, const char *replacement) {
        if (text == QLatin1String("-1"))
            text = QLatin1String(replacement);
    };
    replace(nwsUpdate, "3");
    replace(currentUpdate, "1");
    replace(forecastUpdate, "11");
    replace(nexradUpdate, "0");
    replace(state.AutoConnect, "1");
    replace(state.LegendFlag, "0");

    SelectEntry(OptionList::NWSIndexMax, nwsUpdate, QStringLiteral("3"));
    SelectEntry(OptionList::CurrentConditionsIndexMax, currentUpdate, QStringLiteral("2"));
    SelectEntry(OptionList::ForecastIndexMax, forecastUpdate, QStringLiteral("11"));
    SelectEntry(OptionList::NexradIndexMax, nexradUpdate, QStringLiteral("0"));
    state.AutoConnect = SetOptInBox(OptionBox::AutoConnect, state.AutoConnect, QStringLiteral("1"));
}

void WriteSettings()
{
    const WeatherState &state = State();
    const WindowPlacement &placement = state.MainWindowPlacement;
    // A window that was never placed keeps no position, so the next start centres it again.
    const auto twips = [&](double pixels) {
        return placement.Centred ? QString() : NumberText(pixels * TwipsPerPixel);
    };
    WriteText(SettingsKeyPath, QStringLiteral("Top"), twips(placement.Top));
    WriteText(SettingsKeyPath, QStringLiteral("Left"), twips(placement.Left));
    WriteText(SettingsKeyPath, QStringLiteral("Hosts"), state.HostsURL);
    WriteText(SettingsKeyPath, QStringLiteral("Location"), QString::number(state.LocationIndex));
    WriteText(SettingsKeyPath, QStringLiteral("LocationIndexMax"),
              state.LocationIndexMax.isEmpty() ? QString() : NumericText(state.LocationIndexMax));
    WriteText(SettingsKeyPath, QStringLiteral("TrayLocationIndex"), QString::number(state.TrayLocationIndex));
    WriteText(SettingsKeyPath, QStringLiteral("GMTStartTime"), state.GMTStartTime);
    SaveModelStamps(state.ModelLocal, state.ModelServer);
    WriteText(SettingsKeyPath, QStringLiteral("StartHourIndex"), state.StartHourIndex);
    WriteText(SettingsKeyPath, QStringLiteral("StopHourIndex"), state.StopHourIndex);
}

void WriteOptions()
{
    const WeatherState &state = State();
    const OptionsStore &options = state.SystemOptions;
    const auto write = [](const char *name, const QString &text) {
        WriteText(OptionsKeyPath, QLatin1String(name), text);
    };
    write("EmailAddress", options.text(OptionText::Email1Value));
    write("EmailOption", BoxText(OptionBox::EmailOptionValue));
    write("ShowTicker", BoxText(OptionBox::ShowTicker));
    write("TopScreenPosition", BoxText(OptionBox::TopScreenPosition));
    write("BottomScreenPosition", BoxText(OptionBox::BottomScreenPosition));
    write("AlwaysOnTop", BoxText(OptionBox::AlwaysOnTop));
    write("ShowCurrentConditions", BoxText(OptionBox::ShowCurrentConditions));
    write("ShowHourlyForecast", BoxText(OptionBox::ShowHourlyForecast));
    write("Show3DayForecast", BoxText(OptionBox::Show3DayForecast));
    write("ShowAlmanac", BoxText(OptionBox::ShowAlmanac));
    write("NWSUpdate", ListText(OptionList::NWSIndexMax));
    write("CurrentConditionsUpdate", ListText(OptionList::CurrentConditionsIndexMax));
    write("ForecastUpdate", ListText(OptionList::ForecastIndexMax));
    write("NexradUpdate", ListText(OptionList::NexradIndexMax));
    write("AutoConnect", BoxText(OptionBox::AutoConnect));
    write("LegendFlag", state.LegendFlag);
}

} // namespace

// Each ends silently at its first run-time error, keeping what it reached.
void LoadSettingsKey()
{
    EndsSilently(ReadSettings);
}

void LoadOptionsKey()
{
    EndsSilently(ReadOptions);
}

// The values of one key are stored with one file write: the same result as value by value.
void SaveSettingsKey()
{
    SettingsBatch batch;
    EndsSilently(WriteSettings);
}

void SaveModelStamps(const QString &modelLocal, const QString &modelServer)
{
    WriteText(SettingsKeyPath, QStringLiteral("ModelLocal"), modelLocal);
    WriteText(SettingsKeyPath, QStringLiteral("ModelServer"), modelServer);
}

bool SaveOptionsKey()
{
    SettingsBatch batch;
    const bool written = EndsSilently(WriteOptions);
    return batch.commit() == StoreStatus::Done && written;
}

int SaveOptionsValue(OptionBox box)
{
    return WriteRegistryValue(QStringLiteral("HKCU"), OptionsKeyPath, OptionsValueName(box), QStringLiteral("S"),
                              BoxText(box));
}
