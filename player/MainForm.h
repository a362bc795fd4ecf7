#pragma once
// The main window, the weather player: a borderless black window whose rounded region shows
// the left 800 pixels of its 824 x 590 client area, dragged by its own surface, and only
// hidden when closed. It holds the controls the rest of the program reaches by name, its
// window events and the handlers of its picture buttons; the work behind the controls lives
// in the player's other modules.

#include "player/LoopPlayer.h"
#include "player/MapZoom.h"

#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <array>

class DropDownList;
class HttpClient;
class HtmlView;
class ImageView;
class PictureButton;
class ProgressBar;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class WindowStyle;

class MainForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 824;
    static constexpr int ClientHeight = 590;
    static constexpr int MarkerCount = 61;

    explicit MainForm(QWidget *parent = nullptr);
    ~MainForm() override;

    // The program's one main window, made on first use and kept until the program ends.
    static MainForm &Instance();

    // Gives the window its region; the window keeps it from then on, also across hiding.
    void ApplyWindowRegion(const QRegion &region);
    // Makes the window visible, also out of a minimised state; it does not move.
    void ShowWindow();
    // Shows the window and brings it in front with the keyboard focus: a click on the tray, a
    // second start of the program.
    void BringToFront();
    // Closing: the window is hidden, since the tray icons bring it back; where no notification
    // area exists it is minimised instead, so it stays within reach.
    void HideOrMinimise();
    QRegion WindowRegion;
    WindowStyle *MainWindowStyle = nullptr;

    // Selection lists and their labels.
    DropDownList *CategorySelection = nullptr;
    DropDownList *ProductSelection = nullptr;
    DropDownList *TimeSelection = nullptr;
    DropDownList *LocationSelection = nullptr;
    QLabel *Label12 = nullptr;
    QLabel *ProductLabel = nullptr;
    QLabel *TimeLabel = nullptr;
    QLabel *LocationLabel = nullptr;

    // Display area.
    ImageView *Display1 = nullptr;
    HtmlView *Display2 = nullptr;
    QLabel *Legend = nullptr;
    std::array<QFrame *, MarkerCount> ImagePoints{};
    // The title line: a read-only text of up to two lines.
    QLabel *ProductTitle = nullptr;
    QLineEdit *Channel = nullptr;
    ::ProgressBar *ProgressBar = nullptr;
    std::array<QFrame *, 4> DisplayEdge{};
    QLabel *DisplayBackground = nullptr;

    // Picture buttons, in the order of their setters.
    PictureButton *LocalButton = nullptr;
    PictureButton *NationalButton = nullptr;
    PictureButton *BackButton = nullptr;
    PictureButton *NextButton = nullptr;
    PictureButton *PlayButton = nullptr;
    PictureButton *StopButton = nullptr;
    PictureButton *ExitButton = nullptr;
    PictureButton *HelpButton = nullptr;
    PictureButton *MenuButton = nullptr;
    PictureButton *ZoomInButton = nullptr;
    PictureButton *ZoomOutButton = nullptr;
    PictureButton *AreaZoomButton = nullptr;
    PictureButton *ResetButton = nullptr;
    PictureButton *LegendButton = nullptr;
    PictureButton *PersonalAlertButton = nullptr;
    PictureButton *FloodButton = nullptr;
    PictureButton *ThunderstormButton = nullptr;
    PictureButton *TornadoButton = nullptr;
    QLabel *SevereWeatherLabel = nullptr;
    QLabel *PersonalLabel = nullptr;

    // Side panels.
    HtmlView *WeatherConditionsBanner = nullptr;
    QLabel *CurrentConditionsCity = nullptr;
    ImageView *Thumbnail = nullptr;
    QLineEdit *NexradLabel = nullptr;
    QLineEdit *TimeValue = nullptr;
    HtmlView *Sponsor0 = nullptr;
    HtmlView *Sponsor1 = nullptr;
    HtmlView *Sponsor2 = nullptr;
    QLabel *WeatherPlayerFrame = nullptr;
    QLabel *CurrentConditionsFrame = nullptr;
    QLabel *SponsorFrame = nullptr;
    QLabel *ControlBackground = nullptr;
    QLabel *Picture3 = nullptr;
    QLabel *Picture15 = nullptr;

    // Service controls.
    QTimer *UpdateTimer = nullptr;
    QTimer *Clock = nullptr;
    QTimer *ImageForwardTimer = nullptr;
    // The HTTP clients for text replies, for images and data files, and for background radar;
    // the program's downloads use them from the moment the window exists.
    HttpClient *Http = nullptr;
    HttpClient *HttpData = nullptr;
    HttpClient *HttpRadar = nullptr;
    // The list of the temp folder's files, sorted by name; RefreshFileList reads it anew.
    QListWidget *FileList = nullptr;
    void RefreshFileList();

    // Picture-button state setters: each text changes its property (enabled flag,
    // visibility, picture file) unless it is empty. A bad text or a missing picture is a
    // run-time error (RuntimeError) for the caller.
    void LocalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void NationalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void BackButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void NextButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void PlayButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void StopButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void ExitButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void HelpButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void MenuButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void ZoomInButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void ZoomOutButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void AreaZoomButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void ResetButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void LegendButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void PersonalButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void FloodButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void ThunderstormButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);
    void TornadoButtonState(const QString &Enabled, const QString &Visible, const QString &Picture);

    // Window events.
    void Form_MouseDown(int Button, int Shift, float X, float Y);
    void Form_LostFocus();
    void Form_Unload(int &Cancel);

    // The product catalogue's lists (MainFormCatalogue.cpp).
    void GetAvailableCategories();
    void GetAvailableProducts(int Category);
    void BackNextPlayStopState();
    void LocationSelection_Click();
    void CategorySelection_Click();

    // Sector choice and the radar frames (MainFormRadar.cpp).
    void GetSectorID(int Level, double X, double Y);
    void NexradLoad(const QString &Prefix, const QString &Site);
    void NexradDisplay(const QString &Prefix, const QString &Site);
    void ThumbnailDisplay(const QString &Prefix, const QString &Site);
    void Thumbnail_Click();

    // Product and time selection (MainFormProducts.cpp, MainFormTimes.cpp).
    void ProductSelection_Click();
    void TimeSelection_Click();
    // Lists the frames of the chosen catalogue product and shows the selected time's frame.
    void LoadProductFrames();

    // The image loop player (MainFormPlayer.cpp).
    void PlayButton_Click();
    void StopButton_Click();
    void BackButton_Click();
    void NextButton_Click();
    void ImageForwardTimer_Timer();
    // Lock and unlock the category, location, product and time lists while the loop plays.
    void SelectionDisable();
    void SelectionEnable();
    // The download line of an image arriving through HttpData.
    void HttpData_Progress(qint64 Received, qint64 Total);

    // The map view's buttons and the recentring on the current location (MainFormZoom.cpp).
    void LocalButton_Click();
    void NationalButton_Click();
    void AreaZoomButton_Click();
    void ZoomInButton_Click();
    void ZoomOutButton_Click();
    void ResetButton_Click();
    void LegendButton_MouseDown(int Button, int Shift, float X, float Y);
    // Scroll Display1 so that the current location sits in its middle at the present zoom:
    // NEXRADZoom for radar frames, ImageZoom for projected maps. No picture shown, a zoom or
    // map bounds that leave nothing to divide by, or a location that cannot be projected are
    // run-time errors (RuntimeError), with the scroll position left as it was.
    void NEXRADZoom();
    void ImageZoom();
    // A click on the map: on a forecast map, the forecast of the clicked point in the
    // conditions banner (MainFormMapClick.cpp).
    void Display1_MouseUp(int Button, int Shift, float X, float Y);

    // The message views' notification: hiding and showing the view again redraws it.
    void Sponsor0_Refresh();
    void Sponsor1_Refresh();

    // The window buttons.
    void MenuButton_Click();
    void HelpButton_Click();
    void ExitButton_Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void CreateControls();
    void CreateButtons();
    // Ties the selection lists and the thumbnail to their handlers.
    void ConnectPlayerHandlers();
    void ConnectLoopPlayer();
    void ConnectViewButtons();
    // Ties a picture button's click to its handler, run as an action (platform/ActionQueue.h)
    // that ends silently on a run-time error.
    void ConnectClick(PictureButton *button, void (MainForm::*handler)());
    void SetLoopButtons(const LoopButtons &buttons);
    void WriteLoopTitle();
    void SetViewButtons(const ViewButtonSettings &settings);
    void WriteViewTitle();
    void Recentre();
    ViewGeometry Display1Geometry() const;
    // Lets core code fill the time list (MainFormProducts.cpp).
    void BindTimeList();
    // The branches of the product selection: a product served by name, or by its catalogue
    // entry (false for a web page, whose controls stay disabled), its legend, and the end
    // common to all but web pages.
    void ShowNamedProduct();
    bool ShowCatalogueProduct();
    void ShowLegend(const QString &File);
    void CommonProductEnd();
    // The time selection's title line and progress bar.
    void ShowTimeTitleAndProgress();
    // The forecast-conditions panel of hourly slot HourIndex of the current location.
    void ShowForecastConditions();
    // The frame at entry k of FrameFiles, downloaded first unless a fresh copy is kept.
    void ShowProductFrame(int k, bool alwaysDownload);
    // The location marks on the "Forecast Radar" map, placed whenever it is shown.
    void PlaceLocationMarks();
    // Gives a marker its white background.
    static void WhitenMarker(QFrame &marker);
    // Puts the window where the settings say, or centred on the screen.
    void ApplyPlacement();

    // A drag the window manager cannot do is done here: the offset of the mouse from the
    // window's corner while the press lasts.
    bool m_dragging = false;
    QPoint m_dragOffset;
};
