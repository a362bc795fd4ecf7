// The main window's category and product lists, filled from the product catalogue, the loop
// buttons that follow the time list, and the location and category changes.

#include "player/MainForm.h"

#include "core/IconPath.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/EventLoopTurn.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/WidgetActions.h"
#include "player/Lists.h"
#include "player/ProductCatalogue.h"
#include "products/ConditionsPanel.h"

#include <QPointer>

void MainForm::ConnectPlayerHandlers()
{
    // Code that selects an entry reaches the handler through the list's Click signal; no
    // run-time error may leave a signal, so each ends silently here.
    connect(CategorySelection, &DropDownList::Click, this, [this] { EndsSilently([this] { CategorySelection_Click(); }); });
    connect(ProductSelection, &DropDownList::Click, this, [this] { EndsSilently([this] { ProductSelection_Click(); }); });
    connect(TimeSelection, &DropDownList::Click, this, [this] { EndsSilently([this] { TimeSelection_Click(); }); });
    connect(Thumbnail, &ImageView::Click, this, [this] { RunClickAction(*Thumbnail, [this] { Thumbnail_Click(); }); });
    connect(Display1, &ImageView::MouseUp, this, [this](int Button, int Shift, float X, float Y) {
        RunClickAction(*Display1, [=, this] { Display1_MouseUp(Button, Shift, X, Y); });
    });
    // The location list lives in core; its one handler runs from there.
    State().LocationSelection.Click = [form = QPointer<MainForm>(this)] {
        if (form)
            form->LocationSelection_Click();
    };
}

void MainForm::GetAvailableCategories()
{
    EndsSilently([this] {
        const CategoryListing listing = ReadCatalogueCategories(State().ProductCatalogueText, State().Player);
        CategorySelection->Clear();
        for (const QString &name : listing.Names)
            CategorySelection->AddItem(name);
        if (!listing.Complete)
            throw RuntimeError(QStringLiteral("more categories than the category list holds"));
        SelectListEntry(*CategorySelection, 0);
    });
}

void MainForm::GetAvailableProducts(int Category)
{
    EndsSilently([this, Category] {
        const ProductListing listing = ReadCategoryProducts(State().ProductCatalogueText, Category);
        ProductSelection->Clear();
        for (int n = 0; n < listing.Entries.size(); ++n) {
            ProductSelection->AddItem(listing.Entries[n]);
            State().Player.ProductIndexMap[n] = listing.Indexes[n];
        }
        if (!listing.Complete)
            throw RuntimeError(QStringLiteral("more products than the catalogue lists hold"));
        SelectListEntry(*ProductSelection, 0);
    });
}

void MainForm::BackNextPlayStopState()
{
    const auto picture = [](const char *name) { return IconPath(QLatin1String(name)); };
    const QString on = QStringLiteral("True");
    const QString off = QStringLiteral("False");
    if (TimeSelection->ListCount() >= 2) {
        BackButtonState(on, on, picture("back.gif"));
        NextButtonState(on, on, picture("next.gif"));
        PlayButtonState(on, on, picture("play.gif"));
    } else {
        BackButtonState(off, on, picture("backd.gif"));
        NextButtonState(off, on, picture("nextd.gif"));
        PlayButtonState(off, on, picture("playd.gif"));
    }
    StopButtonState(off, on, picture("stopd.gif"));
}

void MainForm::LocationSelection_Click()
{
    NationalButtonState(QStringLiteral("True"), QStringLiteral("True"), IconPath(QStringLiteral("national.gif")));
    LocalButtonState(QStringLiteral("False"), QStringLiteral("False"), IconPath(QStringLiteral("locald.gif")));
    // A cleared list selects no location; the current one stays rather than becoming -1,
    // which every reader of the location tables would trip over.
    const int selected = State().LocationSelection.listIndex();
    CheckIndex(selected, LocationSlots, "LocationProfiles");
    State().LocationIndex = selected;
    CurrentConditions(*CurrentConditionsCity, *WeatherConditionsBanner);
    ThumbnailDisplay(QStringLiteral("nexr"), State().LocationProfiles[selected][Profile::NEXRADLocation].toLower());
    ProductSelection_Click();
}

void MainForm::CategorySelection_Click()
{
    const int selected = CategorySelection->ListIndex();
    GetAvailableProducts(selected);
    // Under category 1 the panel keeps the forecast conditions the time selection put there.
    // Its page is laid out in a turn of the event loop after the product's.
    if (selected != 1) {
        LetEventLoopTurn();
        WeatherConditionsBanner->SetText(CurrentConditionsHTML());
    }
}
