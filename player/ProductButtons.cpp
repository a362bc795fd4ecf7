/*
 * Turns a kind of product into button states and applies them to the main form. ProductButtons is
 * a pure table lookup, and SetProductButtons walks its arrays beside matching arrays of setters,
 * so a state and its button are paired by position alone. Loop buttons are set before map buttons.
 */
#include "player/ProductButtons.h"

#include "core/IconPath.h"
#include "player/MainForm.h"

namespace {

// Shorthand for the table rows below; SettingOf turns each cell into the full setting.
enum Cell { On, Off, Hidden };

ButtonSetting SettingOf(Cell cell, const char *base)
{
    const QString name = QLatin1String(base);
    switch (cell) {
    case On:
        return ButtonOn(name);
    case Off:
        return ButtonOff(name);
    case Hidden:
        break;
    }
    // Reached for Hidden: the base "local" gives a disabled, invisible button with the picture
    // "locald.gif".
    return {QStringLiteral("False"), QStringLiteral("False"), name + QStringLiteral("d.gif")};
}

std::array<ButtonSetting, 7> MapRow(std::array<Cell, 7> cells)
{
    // This order must match that of MapSetters in SetProductButtons; otherwise a button would get
    // another one's picture.
    static constexpr const char *Pictures[] = {"local", "national", "zoomin", "zoomout", "zmarea", "reset", "legend"};
    std::array<ButtonSetting, 7> row;
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = SettingOf(cells[i], Pictures[i]);
    return row;
}

} // namespace

ProductButtonSettings ProductButtons(ProductButtonRow row)
{
    // The default leaves LoopFollowsTimeList true, so a row that sets Map alone hands its loop
    // buttons to the time list.
    ProductButtonSettings settings;
    switch (row) {
    case ProductButtonRow::HourlyPlanner:
        settings.LoopFollowsTimeList = false;
        settings.Loop = {ButtonOn("back"), ButtonOn("next"), ButtonOff("play"), ButtonOff("stop")};
        settings.Map = MapRow({Off, Off, Off, Off, Off, Off, Off});
        break;
    case ProductButtonRow::Precipitation:
        // Third and fifth cells are On: zooming in and area zoom work, while the local and
        // national choice, zooming out, reset and legend stay visible but disabled.
        settings.Map = MapRow({Off, Off, On, Off, On, Off, Off});
        break;
    case ProductButtonRow::LocalView:
        settings.Map = MapRow({Hidden, On, On, Off, On, Off, On});
        break;
    case ProductButtonRow::NationalView:
        settings.Map = MapRow({On, Hidden, Off, Off, Off, Off, On});
        break;
    case ProductButtonRow::WeeklyPlanner:
    case ProductButtonRow::Historical:
    case ProductButtonRow::WebPage:
        settings.Map = MapRow({Off, Off, Off, Off, Off, Off, Off});
        break;
    }
    return settings;
}

void SetProductButtons(MainForm &form, ProductButtonRow row)
{
    using Setter = void (MainForm::*)(const QString &, const QString &, const QString &);
    static constexpr Setter LoopSetters[] = {&MainForm::BackButtonState, &MainForm::NextButtonState,
                                             &MainForm::PlayButtonState, &MainForm::StopButtonState};
    static constexpr Setter MapSetters[] = {&MainForm::LocalButtonState, &MainForm::NationalButtonState,
                                            &MainForm::ZoomInButtonState, &MainForm::ZoomOutButtonState,
                                            &MainForm::AreaZoomButtonState, &MainForm::ResetButtonState,
                                            &MainForm::LegendButtonState};
    // An empty picture name is passed on as an empty string instead of being made into an icon
    // path.
    auto apply = [&form](Setter setter, const ButtonSetting &s) {
        (form.*setter)(s.Enabled, s.Visible, s.Picture.isEmpty() ? QString() : IconPath(s.Picture));
    };
    const ProductButtonSettings settings = ProductButtons(row);
    // With this flag set the Loop array still holds default settings, so it must not be applied.
    if (settings.LoopFollowsTimeList)
        form.BackNextPlayStopState();
    else
        for (size_t i = 0; i < settings.Loop.size(); ++i)
            apply(LoopSetters[i], settings.Loop[i]);
    for (size_t i = 0; i < settings.Map.size(); ++i)
        apply(MapSetters[i], settings.Map[i]);
}
