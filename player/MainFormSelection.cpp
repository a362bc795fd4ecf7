// Product selection and time selection, as far as the catalogue lists and the radar frames
// need them so far. The full procedures replace these.

#include "player/MainForm.h"

#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/widgets/DropDownList.h"

void MainForm::ProductSelection_Click()
{
    // The name of the product: the list entry without its number and blank.
    State().Player.ProductName = ProductSelection->Text().mid(4);
    if (State().Player.ProductName == QLatin1String("Reflectivity"))
        EndsSilently([this] {
            const int slot = State().LocationIndex;
            CheckIndex(slot, LocationSlots, "LocationProfiles");
            NexradLoad(QStringLiteral("nexr"), State().LocationProfiles[slot][Profile::NEXRADLocation].toLower());
        });
}

void MainForm::TimeSelection_Click()
{
    if (State().Player.ProductName == QLatin1String("Reflectivity")) {
        const int slot = State().LocationIndex;
        CheckIndex(slot, LocationSlots, "LocationProfiles");
        NexradDisplay(QStringLiteral("nexr"), State().LocationProfiles[slot][Profile::NEXRADLocation].toLower());
    }
}
