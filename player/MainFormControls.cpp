// Where the main window's controls sit inside its 800 x 590 outline. Left: the alert buttons,
// the conditions panel, the radar thumbnail and the message panel. Right: the four selection
// lists, the display with its button column and legend, the frame-position bar, the message
// banner, the title line and the window buttons. Along the bottom: the message line.

#include "player/MainForm.h"

#include "core/HttpClients.h"
#include "core/TempFolder.h"
#include "platform/HttpClient.h"
#include "platform/widgets/DropDownList.h"
#include "platform/widgets/HtmlView.h"
#include "platform/widgets/ImageView.h"
#include "platform/widgets/ProgressBar.h"
#include "player/CompactListStyle.h"
#include "player/Decorations.h"
#include "player/LoopPlayer.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

namespace {
template <typename W>
W *Place(W *widget, const char *name, int x, int y, int w, int h)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel *Panel(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *panel = Place(new QLabel(parent), name, x, y, w, h);
    panel->setPixmap(FramePicture(QSize(w, h)));
    // Backgrounds are part of the window's surface: a press on them drags the window.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return panel;
}

QLabel *Caption(QWidget *parent, const char *name, const QString &text, int x, int y, int w,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, int h = 14)
{
    auto *label = Place(new QLabel(text, parent), name, x, y, w, h);
    // Some captions show a location's title or other text from outside: never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    return label;
}

QLineEdit *TextBox(QWidget *parent, const char *name, const QString &text, int x, int y, int w,
                   int h)
{
    auto *box = Place(new QLineEdit(text, parent), name, x, y, w, h);
    box->setReadOnly(true);
    box->setFrame(false);
    return box;
}

HtmlView *Html(QWidget *parent, const char *name, int x, int y, int w, int h)
{
    auto *view = Place(new HtmlView(parent), name, x, y, w, h);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return view;
}

QTimer *Timer(QObject *parent, const char *name, int milliseconds)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(milliseconds);
    return timer; // disabled until start-up enables it
}
}

void MainForm::CreateControls()
{
    // Backgrounds first, so everything else lies above them.
    ControlBackground = Panel(this, "ControlBackground", 180, 0, 620, 60);
    Picture15 = Panel(this, "Picture15", 12, 490, 776, 100);
    Picture3 = Panel(this, "Picture3", 168, 500, 620, 60);
    // The left column's frames reach the window's left edge, so the frame-position bar fits
    // beside them; the last one ends at the window's bottom.
    CurrentConditionsFrame = Panel(this, "CurrentConditionsFrame", 0, 52, 175, 200);
    WeatherPlayerFrame = Panel(this, "WeatherPlayerFrame", 0, 234, 175, 250);
    SponsorFrame = Panel(this, "SponsorFrame", 0, ClientHeight - 250, 175, 250);
    DisplayBackground = Place(new QLabel(this), "DisplayBackground", 188, 44, 600, 420);
    DisplayBackground->setPixmap(DisplayBackgroundPicture(QSize(600, 420)));
    DisplayBackground->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Selection lists, each under its label.
    LocationLabel = Caption(this, "LocationLabel", QStringLiteral("Location"), 196, 3, 136);
    LocationSelection = Place(new DropDownList(this), "LocationSelection", 188, 18, 149, 21);
    Label12 = Caption(this, "Label12", QStringLiteral("Menu"), 340, 3, 140);
    CategorySelection = Place(new DropDownList(this), "CategorySelection", 338, 18, 149, 21);
    ProductLabel = Caption(this, "ProductLabel", QStringLiteral("Channel"), 490, 3, 140);
    ProductSelection = Place(new DropDownList(this), "ProductSelection", 488, 18, 149, 21);
    TimeLabel = Caption(this, "TimeLabel", QStringLiteral("Time"), 640, 3, 110);
    TimeSelection = Place(new DropDownList(this), "TimeSelection", 638, 18, 149, 21);
    for (DropDownList *list : {LocationSelection, CategorySelection, ProductSelection, TimeSelection})
        list->setStyle(CompactListStyle::Instance());

    // The display: image view and HTML view in one place, the legend strip below.
    Display1 = Place(new ImageView(this), "Display1", 234, 44, 554, 385);
    Display1->SetImageBorderThickness(1);
    Display2 = Place(new HtmlView(this), "Display2", 234, 44, 553, 385);
    Display2->hide();
    Legend = Place(new QLabel(this), "Legend", 234, 429, 554, 35);
    Legend->setAlignment(Qt::AlignCenter);
    const QRect edges[] = {{233, 43, 556, 1}, {233, 464, 556, 1}, {233, 43, 1, 422}, {788, 43, 1, 422}};
    for (int i = 0; i < 4; ++i) {
        auto *edge = new QFrame(this);
        edge->setObjectName(QStringLiteral("DisplayEdge_%1").arg(i));
        edge->setGeometry(edges[i]);
        edge->setFrameShape(QFrame::NoFrame);
        edge->setAutoFillBackground(true);
        edge->setStyleSheet(QStringLiteral("background-color: #3b5d7a;"));
        DisplayEdge[i] = edge;
    }
    // The location marks lie on the map: children of the view's viewport, so the view clips
    // them to the part of the map in view and a click on one reaches the map beneath.
    for (int i = 0; i < MarkerCount; ++i) {
        auto *marker = new QFrame(Display1->viewport());
        marker->setObjectName(QStringLiteral("ImagePoints_%1").arg(i));
        marker->setGeometry(0, 0, 7, 7);
        marker->setFrameShape(QFrame::Box);
        marker->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
        marker->hide();
        ImagePoints[i] = marker;
    }

    // Caption labels of the button column.
    struct ColumnCaption { const char *name; const char *text; int y; };
    const ColumnCaption captions[] = {
        {"BackCaption", "Prev", 71}, {"NextCaption", "Next", 109}, {"PlayCaption", "Play", 147},
        {"StopCaption", "Stop", 185}, {"ZoomCaption", "Zoom", 248}, {"AreaCaption", "Area", 286},
        {"ResetCaption", "Undo", 324}, {"MapCaption", "Map", 362}, {"LegendCaption", "Lgnd", 400},
    };
    for (const ColumnCaption &c : captions)
        Caption(this, c.name, QLatin1String(c.text), 188, c.y, 46, Qt::AlignCenter, 13);

    // The bar runs from the left column to the window's right edge; blue on black until the
    // loop player colours it.
    ProgressBar = Place(new ::ProgressBar(this), "ProgressBar", 175, 467, 625, 33);
    ProgressBar->SetBarColour(StoppedBarColour);
    ProgressBar->SetBackColour(Qt::black);
    Sponsor0 = Html(this, "Sponsor0", 188, 504, 468, 60);
    Sponsor0->AllowServerPictures();
    // Two lines beside the banner: a product's name and its time ("60-Hour Precipitation",
    // "Wednesday 12:00 PM AKDT") each fit a line, together they would not.
    ProductTitle = Place(new QLabel(this), "ProductTitle", 660, 503, 138, 27);
    ProductTitle->setTextFormat(Qt::PlainText);
    ProductTitle->setWordWrap(true);
    ProductTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ProductTitle->setContentsMargins(1, 0, 1, 0);
    ProductTitle->setAutoFillBackground(true);
    ProductTitle->setBackgroundRole(QPalette::Base);
    ProductTitle->setForegroundRole(QPalette::Text);
    Channel = TextBox(this, "Channel", QStringLiteral("001"), 662, 532, 36, 20);
    Channel->setAlignment(Qt::AlignCenter);
    Channel->setEnabled(false); // enabled for a moment after each product change

    // Alert buttons' labels.
    // Each over its buttons, with a gap between the two and clear of the lists' panel.
    SevereWeatherLabel = Caption(this, "SevereWeatherLabel", QStringLiteral("Severe Weather"), 26, 7, 84, Qt::AlignCenter);
    PersonalLabel = Caption(this, "PersonalLabel", QStringLiteral("Personal Alert"), 110, 7, 70, Qt::AlignCenter);

    // Left column.
    CurrentConditionsCity = Caption(this, "CurrentConditionsCity", QString(), 12, 55, 150);
    WeatherConditionsBanner = Html(this, "WeatherConditionsBanner", 12, 70, 150, 144);
    // Wider than the column, on its centre: "Local Time: 12:59:59 PM AKDT" needs it.
    TimeValue = TextBox(this, "TimeValue", QString(), 6, 215, 162, 18);
    TimeValue->setAlignment(Qt::AlignCenter);
    Thumbnail = Place(new ImageView(this), "Thumbnail", 12, 237, 150, 150);
    Thumbnail->SetAutoZoom(true);
    Thumbnail->SetImageBorderThickness(1);
    Thumbnail->setCursor(Qt::PointingHandCursor);
    NexradLabel = TextBox(this, "NexradLabel", QStringLiteral("Local NEXRAD Radar"), 12, 387, 150, 18);
    NexradLabel->setAlignment(Qt::AlignCenter);
    Sponsor1 = Html(this, "Sponsor1", 12, 408, 150, 150);
    Sponsor1->AllowServerPictures();
    Sponsor2 = Html(this, "Sponsor2", 49, 566, 702, 20);

    // Above everything: the line along the rounded outline (0, -2)-(800, 590).
    auto *outline = new OutlineOverlay(this, QRect(0, -2, 800, 592), 110, 96);
    outline->setObjectName(QStringLiteral("Outline"));
    outline->raise();

    UpdateTimer = Timer(this, "UpdateTimer", 30000);
    Clock = Timer(this, "Clock", 1000);
    ImageForwardTimer = Timer(this, "ImageForwardTimer", 5000);

    Http = new HttpClient(this);
    Http->setObjectName(QStringLiteral("Http"));
    HttpData = new HttpClient(this);
    HttpData->setObjectName(QStringLiteral("HttpData"));
    HttpRadar = new HttpClient(this);
    HttpRadar->setObjectName(QStringLiteral("HttpRadar"));
    HttpClientSet &clients = HttpClients();
    clients.Http = Http;
    clients.HttpData = HttpData;
    clients.HttpRadar = HttpRadar;

    FileList = Place(new QListWidget(this), "FileList", 0, 0, 100, 100);
    FileList->hide(); // a service, not part of the layout
}

void MainForm::RefreshFileList()
{
    FileList->clear();
    FileList->addItems(ListTempFiles());
}
