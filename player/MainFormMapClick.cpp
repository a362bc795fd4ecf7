// The map view's click: the forecast of the clicked point, which products/ asks the forecast
// server for and shows in the conditions banner; the window gives it the view's zoom and
// scroll, the selected category and the map projection.

#include "player/MainForm.h"

#include "platform/widgets/DropDownList.h"
#include "platform/widgets/ImageView.h"
#include "player/MapProjection.h"
#include "products/MapPointForecast.h"

void MainForm::Display1_MouseUp(int, int, float X, float Y)
{
    // Every button asks; MapPointForecast ends silently on its own errors.
    const MapClickView view{Display1->Zoom(), Display1->ScrollX(), Display1->ScrollY(), CategorySelection->ListIndex()};
    MapPointForecast(view, X, Y, &XYToLatLong, *WeatherConditionsBanner);
}
