#pragma once
// The weather player's program-wide values: what the product catalogue gives the player, the
// product on show and the map sector it is drawn for. They live for the program's run, start
// empty and are never saved. Part of WeatherState (State().Player).

#include <QString>
#include <array>

// Entries of the category list, of every per-product catalogue list and of the sector list.
constexpr int CatalogueEntries = 1001;

struct PlayerState
{
    // From the catalogue; a catalogue that lacks a tag leaves its value as it was.
    QString ProductModel;       // model run written into most forecast frame names
    QString ProductModelX;      // model run of the frames beyond hour 66
    QString MapImageHeight;     // pixel size of the forecast maps, read as numbers
    QString MapImageWidth;
    // Category list indexes of the categories the menus and buttons jump to; 0 when absent.
    int ShareCategoryIndex = 0;
    int TechnicalSupportCategoryIndex = 0;
    int NewsletterCategoryIndex = 0;
    // For each entry of the product list, the catalogue index of its product.
    std::array<int, CatalogueEntries> ProductIndexMap{};

    // Name of the selected product: its list entry without the number and the blank.
    QString ProductName;
    // The hourly slot (0 to 66) of the current location that the selected time stands for.
    int HourIndex = 0;
    // The hourly slot of location 0 that holds the present hour, where the ticker's hourly and
    // 3-day pages start.
    int TickerHourIndex = 0;
    // The hourly slot that time entry 0 stands for: HourIndex = FrameOffset + the selected
    // time entry, back to FrameOffset past TimeIndexMax.
    int FrameOffset = 0;
    // The last time index or hourly slot the player may reach; 0 marks a product of one time.
    int TimeIndexMax = 0;
    // Route-model products only: 0 when no step is listed, else one more than the index of the
    // first listed 12-hour step; time entry i shows frame slot TripFrameStart + i.
    int TripFrameStart = 0;
    // "True" while the map shows the local view, "False" for the national view; empty counts
    // as "True".
    QString LocalRadarView;

    // The sector the shown map product is drawn for ("200" for the national map) and that
    // map's edges in map metres.
    QString CurrentSector;
    QString PreviousSector;     // a former CurrentSector; the frame lists catch up with it
    double MapXMin = 0;
    double MapXMax = 0;
    double MapYMin = 0;
    double MapYMax = 0;
};
