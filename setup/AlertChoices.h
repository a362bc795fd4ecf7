#pragma once
// One location's alert choices as the setup wizard's frames hold them: the NWS boxes and their
// delivery boxes, the personal-alert switch and its delivery boxes, the five thresholds with
// their lists and the precipitation kinds. The wizard's controls read into and from this, and
// the profile writers store it; the threshold lists' items and their defaults are here too.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

enum class AlertBox {
    // Frame 4: the three NWS pairs and their delivery boxes.
    TornadoWarning,
    SevereThunderstormWarning,
    FlashFloodWarning,
    TornadoWatch,
    SevereThunderstormWatch,
    FlashFloodWatch,
    NWSAlertMessage,
    NWSAlertAudio,
    NWSAlertEmail,
    // Frame 5: the personal switch and its delivery boxes.
    SKYVPersonalAlert,
    SKYVAlertMessage,
    SKYVAlertAudio,
    SKYVAlertEmail,
    // Frame 6: the threshold boxes.
    MaximumTemperature,
    HeatIndex,
    MinimumTemperature,
    WindChill,
    WindSpeed,
    // Frame 7: the precipitation kinds.
    HeavyRain,
    ModerateRain,
    LightRain,
    RainShower,
    Thunderstorm,
    ChanceThunderstorm,
    HeavySnow,
    ModerateSnow,
    LightSnow,
    SnowShower,
    FreezingRain,
    RainSnow,
    FreezingRainSnow,
};
constexpr int AlertBoxCount = static_cast<int>(AlertBox::FreezingRainSnow) + 1;

// The threshold lists, in the order of frame 6's rows.
enum class ThresholdList {
    MaximumTemperatureValue,
    HeatIndexValue,
    MinimumTemperatureValue,
    WindChillValue,
    WindSpeedValue,
};
constexpr int ThresholdListCount = 5;

struct AlertChoices
{
    std::array<bool, AlertBoxCount> Boxes{};
    // The text each list shows, " 90 " for example.
    std::array<QString, ThresholdListCount> Thresholds;

    bool &box(AlertBox b) { return Boxes[static_cast<size_t>(b)]; }
    bool box(AlertBox b) const { return Boxes[static_cast<size_t>(b)]; }
    QString &threshold(ThresholdList l) { return Thresholds[static_cast<size_t>(l)]; }
    const QString &threshold(ThresholdList l) const { return Thresholds[static_cast<size_t>(l)]; }
};

// The box that switches a threshold list on and off.
AlertBox ThresholdBox(ThresholdList list);

// A list item's text: the number and one blank, a blank in front of zero and positive numbers
// (" 90 ", " 0 ", "-10 ").
QString ThresholdItem(int value);
// The items of a list: -80 to 120 degrees for the temperatures, 0 to 100 mph for the wind.
QStringList ThresholdItems(ThresholdList list);
// The item a list shows after a reset: " 90 ", " 90 ", " 32 ", " 32 " and " 30 ".
int DefaultThresholdIndex(ThresholdList list);
// The item of a stored threshold (" 90 " is index 170 of a temperature list); none for a text
// that is not a whole number of the list.
std::optional<int> ThresholdIndex(ThresholdList list, const QString &stored);

// The three NWS pairs: the warning box, the watch box.
struct NWSPair
{
    AlertBox Warning;
    AlertBox Watch;
};
inline constexpr std::array<NWSPair, 3> NWSPairs = {{
    {AlertBox::TornadoWarning, AlertBox::TornadoWatch},
    {AlertBox::SevereThunderstormWarning, AlertBox::SevereThunderstormWatch},
    {AlertBox::FlashFloodWarning, AlertBox::FlashFloodWatch},
}};

// True when any of the six NWS boxes is checked.
bool AnyNWSChoice(const AlertChoices &choices);

// The four explanation texts of frames 4 to 7 for a place ("Chicago, IL" or a title).
QString NWSLabelText(const QString &place);
QString Personal1LabelText(const QString &place);
QString Personal2LabelText(const QString &place);
QString Personal3LabelText(const QString &place);
