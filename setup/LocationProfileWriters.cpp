/*
 * Moves a finished wizard record and its alert choices into one slot of the program-wide location
 * table, and turns stored choices back into wizard form. Two constant tables drive the work: one
 * maps lookup elements to profile fields, the other maps boxes and lists to profile fields.
 * Writing and reading choices walk the same second table, so a new row takes effect in both
 * directions at once. Slot access goes through one checked helper, which hands out a reference
 * into the shared state, so changes are seen by the whole program immediately.
 */
#include "setup/LocationProfileWriters.h"

#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"

namespace {

// How one lookup element is stored.
enum class Copy { AsIs, Rounded, LowerCase };

// Pairs an element of the wizard's record with a profile field. The two numberings differ, so the
// element number must not be used as a profile index.
struct LookupRow
{
    int element;
    int field;
    Copy copy;
};

// In the order the lookup fields are copied.
constexpr LookupRow LookupRows[] = {
    {Lookup::PostalCode, Profile::ZipCode, Copy::AsIs},
    {Lookup::City, Profile::City, Copy::AsIs},
    {Lookup::State, Profile::State, Copy::AsIs},
    {Lookup::County, Profile::County, Copy::AsIs},
    {Lookup::AreaCode, Profile::AreaCode, Copy::AsIs},
    {Lookup::GmtOffset, Profile::TimeZone, Copy::AsIs},
    {Lookup::Latitude, Profile::Latitude, Copy::Rounded},
    {Lookup::Longitude, Profile::Longitude, Copy::Rounded},
    {Lookup::StateLong, Profile::StateLong, Copy::AsIs},
    {Lookup::DstInd, Profile::Dst, Copy::AsIs},
    {Lookup::NWSOffice, Profile::NWSForecastOffice, Copy::AsIs},
    {Lookup::RadarStationCode, Profile::NEXRADLocation, Copy::LowerCase},
    {Lookup::RadarStationLat, Profile::NEXRADLatitude, Copy::AsIs},
    {Lookup::RadarStationLong, Profile::NEXRADLongitude, Copy::AsIs},
    {Lookup::NWSRadarServer, Profile::NEXRADServer, Copy::AsIs},
};

// One stored choice: a box, a threshold list, or a voice field that is always "0".
enum class Source { Box, List, Voice };

// The source decides how control is read: the same number means one thing as an AlertBox and
// another as a ThresholdList. In a Voice row it is a placeholder that no loop uses.
struct ChoiceRow
{
    Source source;
    int control; // AlertBox or ThresholdList
    int field;
};

// B and L set the source and the cast together, so a list cannot be entered as a box by mistake.
constexpr ChoiceRow B(AlertBox box, int field) { return {Source::Box, static_cast<int>(box), field}; }
constexpr ChoiceRow L(ThresholdList list, int field) { return {Source::List, static_cast<int>(list), field}; }

// In the order the choices are written.
constexpr ChoiceRow ChoiceRows[] = {
    B(AlertBox::TornadoWarning, Profile::TornadoWarning),
    B(AlertBox::SevereThunderstormWarning, Profile::SevereThunderstormWarning),
    B(AlertBox::FlashFloodWarning, Profile::FlashFloodWarning),
    B(AlertBox::TornadoWatch, Profile::TornadoWatch),
    B(AlertBox::SevereThunderstormWatch, Profile::SevereThunderstormWatch),
    B(AlertBox::FlashFloodWatch, Profile::FlashFloodWatch),
    B(AlertBox::SKYVPersonalAlert, Profile::SKYVPersonalAlert),
    B(AlertBox::MaximumTemperature, Profile::MaximumTemperature),
    L(ThresholdList::MaximumTemperatureValue, Profile::MaximumTemperatureThreshold),
    B(AlertBox::MinimumTemperature, Profile::MinimumTemperature),
    L(ThresholdList::MinimumTemperatureValue, Profile::MinimumTemperatureThreshold),
    B(AlertBox::HeatIndex, Profile::HeatIndex),
    L(ThresholdList::HeatIndexValue, Profile::HeatIndexThreshold),
    B(AlertBox::WindChill, Profile::WindChill),
    L(ThresholdList::WindChillValue, Profile::WindChillThreshold),
    B(AlertBox::WindSpeed, Profile::WindSpeed),
    L(ThresholdList::WindSpeedValue, Profile::WindSpeedThreshold),
    B(AlertBox::HeavyRain, Profile::HeavyRain),
    B(AlertBox::ModerateRain, Profile::ModerateRain),
    B(AlertBox::LightRain, Profile::LightRain),
    B(AlertBox::RainShower, Profile::RainShower),
    B(AlertBox::Thunderstorm, Profile::Thunderstorm),
    B(AlertBox::ChanceThunderstorm, Profile::ThunderstormChance),
    B(AlertBox::FreezingRain, Profile::FreezingRain),
    B(AlertBox::FreezingRainSnow, Profile::FreezingRainSnow),
    B(AlertBox::RainSnow, Profile::RainSnow),
    B(AlertBox::HeavySnow, Profile::HeavySnow),
    B(AlertBox::ModerateSnow, Profile::ModerateSnow),
    B(AlertBox::LightSnow, Profile::LightSnow),
    B(AlertBox::SnowShower, Profile::SnowShower),
    B(AlertBox::NWSAlertMessage, Profile::NWSAlertMessage),
    B(AlertBox::NWSAlertAudio, Profile::NWSAlertAudio),
    {Source::Voice, 0, Profile::NWSAlertVoice},
    B(AlertBox::NWSAlertEmail, Profile::NWSAlertEmail),
    B(AlertBox::SKYVAlertMessage, Profile::SKYVAlertMessage),
    B(AlertBox::SKYVAlertAudio, Profile::SKYVAlertAudio),
    {Source::Voice, 0, Profile::SKYVAlertVoice},
    B(AlertBox::SKYVAlertEmail, Profile::SKYVAlertEmail),
};

LocationProfile &Slot(int Loc)
{
    // The check must come before the subscript, and before a caller gets a reference to write
    // through.
    CheckIndex(Loc, LocationSlots, "LocationProfiles");
    return State().LocationProfiles[static_cast<size_t>(Loc)];
}

QString Stored(const QString &text, Copy copy)
{
    // For example, latitude "40.7128" is stored as "40.71" and radar code "KLOT" as "klot"; AsIs
    // leaves the switch and returns the text unchanged.
    switch (copy) {
    case Copy::Rounded: return RoundedCoordinate(text);
    case Copy::LowerCase: return text.toLower();
    case Copy::AsIs: break;
    }
    return text;
}

} // namespace

void InitializeProfile(int Loc)
{
    Slot(Loc).clear();
}

void SetProfile(int Loc, const LocationRecord &Record, int Mode, const AlertChoices &Choices)
{
    // Taking the slot first means that a bad number raises its error before any field has been
    // written.
    LocationProfile &profile = Slot(Loc);
    // In other modes the Record's lookup elements are not read, so an edit that has done no lookup
    // cannot overwrite the stored place with stale or empty values.
    if (Mode == 0)
        for (const LookupRow &row : LookupRows)
            profile[row.field] = Stored(Record[static_cast<size_t>(row.element)], row.copy);
    // The title is taken from Record in every mode, so the caller must fill element 19 even when
    // the lookup elements do not count.
    profile[Profile::Title] = Record[RecordTitle];
    for (const ChoiceRow &row : ChoiceRows) {
        switch (row.source) {
        case Source::Box:
            profile[row.field] = Choices.box(static_cast<AlertBox>(row.control)) ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case Source::List:
            // The threshold is stored as the text of the list item, not its position, so the
            // profile does not depend on the order of the items.
            profile[row.field] = Choices.threshold(static_cast<ThresholdList>(row.control));
            break;
        case Source::Voice:
            profile[row.field] = QStringLiteral("0");
            break;
        }
    }
}

AlertChoices StoredAlertChoices(int Loc)
{
    const LocationProfile &profile = Slot(Loc);
    AlertChoices choices;
    // Voice rows match neither branch: they have no control in the wizard, and SetProfile writes
    // them as "0" whatever the choices are.
    for (const ChoiceRow &row : ChoiceRows) {
        const QString &value = profile[row.field];
        if (row.source == Source::Box) {
            choices.box(static_cast<AlertBox>(row.control)) = NumericValue(value) == 1;
        } else if (row.source == Source::List) {
            const auto list = static_cast<ThresholdList>(row.control);
            // A recognised value is replaced by the list's own item text, so the wizard can find
            // it in its combo box. An unrecognised one becomes the default, and passing these
            // choices back to SetProfile would store that default.
            const int index = ThresholdIndex(list, value).value_or(DefaultThresholdIndex(list));
            choices.threshold(list) = ThresholdItems(list).at(index);
        }
    }
    return choices;
}
