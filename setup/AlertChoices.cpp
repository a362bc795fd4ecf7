/*
 * Supplies the threshold lists of the alert frames and the explanation texts shown with them.
 * RangeOf is the single source for limits and defaults, and the lists run in steps of one, so an
 * index is the value minus the lowest value. ThresholdItems, DefaultThresholdIndex and
 * ThresholdIndex all depend on that rule; a different step or a gap in a list would make the
 * indexes point at the wrong items.
 */
#include "setup/AlertChoices.h"

#include <QRegularExpression>

namespace {

struct ListRange
{
    int lowest;
    int highest;
    int defaultValue;
};

ListRange RangeOf(ThresholdList list)
{
    switch (list) {
    case ThresholdList::MaximumTemperatureValue:
    case ThresholdList::HeatIndexValue:
        return {-80, 120, 90};
    case ThresholdList::MinimumTemperatureValue:
    case ThresholdList::WindChillValue:
        return {-80, 120, 32};
    case ThresholdList::WindSpeedValue:
        // Wind speed leaves the switch for the return below, which also serves a value outside the
        // enum.
        break;
    }
    return {0, 100, 30};
}

} // namespace

AlertBox ThresholdBox(ThresholdList list)
{
    switch (list) {
    case ThresholdList::MaximumTemperatureValue: return AlertBox::MaximumTemperature;
    case ThresholdList::HeatIndexValue: return AlertBox::HeatIndex;
    case ThresholdList::MinimumTemperatureValue: return AlertBox::MinimumTemperature;
    case ThresholdList::WindChillValue: return AlertBox::WindChill;
    case ThresholdList::WindSpeedValue: break;
    }
    return AlertBox::WindSpeed;
}

QString ThresholdItem(int value)
{
    // A minus sign takes the place of the leading blank. ThresholdIndex trims the text, so both
    // forms can be read back.
    return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value) + QLatin1Char(' ');
}

QStringList ThresholdItems(ThresholdList list)
{
    const ListRange range = RangeOf(list);
    QStringList items;
    for (int value = range.lowest; value <= range.highest; ++value)
        items << ThresholdItem(value);
    return items;
}

int DefaultThresholdIndex(ThresholdList list)
{
    const ListRange range = RangeOf(list);
    // For a minimum temperature this is 32 - (-80) = 112; for wind, which starts at 0, the index
    // equals the value.
    return range.defaultValue - range.lowest;
}

std::optional<int> ThresholdIndex(ThresholdList list, const QString &stored)
{
    // At most four digits pass, so toInt cannot overflow; an empty text, a plus sign or a decimal
    // point is refused.
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]{1,4}$"));
    const QString text = stored.trimmed();
    if (!wholeNumber.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    const ListRange range = RangeOf(list);
    // A number outside the list gives no index instead of the nearest item, so 130 is refused for
    // a temperature and -5 for wind.
    if (value < range.lowest || value > range.highest)
        return std::nullopt;
    return value - range.lowest;
}

bool AnyNWSChoice(const AlertChoices &choices)
{
    // Delivery boxes do not count: with only NWSAlertEmail checked the answer is false.
    for (const NWSPair &pair : NWSPairs)
        if (choices.box(pair.Warning) || choices.box(pair.Watch))
            return true;
    return false;
}

QString NWSLabelText(const QString &place)
{
    return QStringLiteral("Would you like to be notified of National Weather Service severe weather information for ")
        + place + QStringLiteral("?* Check the appropriate boxes.");
}

QString Personal1LabelText(const QString &place)
{
    return QStringLiteral("Skyvane Personal Forecast Alerts allow you to set your own criteria for a variety of "
                          "weather parameters. Would you like to be notified of Personal Forecast Alerts for ")
        + place + QStringLiteral("?* If YES, a Personal Forecast Alerts menu will follow.");
}

QString Personal2LabelText(const QString &place)
{
    // The full stop is added here, so the place should come without one.
    return QStringLiteral("Set your desired TEMPERATURE and WIND Personal Forecast Alerts for ") + place
        + QLatin1Char('.');
}

QString Personal3LabelText(const QString &place)
{
    return QStringLiteral("Set your desired PRECIPITATION Personal Forecast Alerts for ") + place + QLatin1Char('.');
}
