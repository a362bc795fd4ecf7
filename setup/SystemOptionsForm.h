#pragma once
// The options dialog "Skyvane System Options": four tabs (Email, Ticker, Update, Connection)
// over the options store (State().SystemOptions). Its controls are views of the store, bound
// both ways: a change in a control goes into the store at once (where the scheduler, the
// ticker and the mail read it), and a change of the store (the settings load, the ticker
// menu, the position rules) shows in the controls. OK checks the e-mail pair, applies the
// ticker and e-mail options, saves them and hides the dialog; it is the only way to close it.

#include "core/OptionsStore.h"

#include <QWidget>
#include <array>

class DropDownList;
class HtmlView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

class SystemOptionsForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 467;
    static constexpr int ClientHeight = 256;

    explicit SystemOptionsForm(QWidget *parent = nullptr);
    ~SystemOptionsForm() override;

    // The program's one options dialog, made (hidden) on first use and never destroyed.
    static SystemOptionsForm &Instance();

    HtmlView *SponsorBanner = nullptr;
    QTabBar *TabStripOptions = nullptr;
    std::array<QGroupBox *, 4> OptionsFrame{}; // frames 1 to 4 at indexes 0 to 3
    QPushButton *OKButton = nullptr;

    QLabel *Email1Label = nullptr;
    QLineEdit *Email1Value = nullptr;
    QLabel *Email2Label = nullptr;
    QLineEdit *Email2Value = nullptr;
    QCheckBox *EmailOptionValue = nullptr;

    QCheckBox *ShowTicker = nullptr;
    QCheckBox *TopScreenPosition = nullptr;
    QCheckBox *BottomScreenPosition = nullptr;
    QCheckBox *AlwaysOnTop = nullptr;
    QCheckBox *ShowCurrentConditions = nullptr;
    QCheckBox *ShowHourlyForecast = nullptr;
    QCheckBox *Show3DayForecast = nullptr;
    QCheckBox *ShowAlmanac = nullptr;

    DropDownList *NWSIndexMax = nullptr;
    DropDownList *CurrentConditionsIndexMax = nullptr;
    DropDownList *ForecastIndexMax = nullptr;
    DropDownList *NexradIndexMax = nullptr;

    QCheckBox *AutoConnect = nullptr;

    // Hides the four frames.
    void OptionsFrameReset();
    // Selects tab 1 to 4 as a click would, showing its frame.
    void SelectTab(int Index);
    // The selected tab, 1 to 4.
    int SelectedTab() const;

    void TabStripOptions_Click();
    void Email1Value_GotFocus();
    void OKButton_Click();
    void SponsorBanner_Refresh();

    // Shows the store's present values in the controls.
    void ShowOptions();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void BuildEmailFrame();
    void BuildTickerFrame();
    void BuildUpdateFrame();
    void BuildConnectionFrame();
    QCheckBox *BoxView(QWidget *frame, OptionBox box, const QString &caption, const QRect &place);
    DropDownList *ListView(QWidget *frame, OptionList list, const QString &caption, int top);
    void BackToEmailTab();

    std::array<std::pair<QCheckBox *, OptionBox>, OptionsStore::BoxCount> m_boxes{};
    std::array<std::pair<DropDownList *, OptionList>, OptionsStore::ListCount> m_lists{};
    int m_boxCount = 0;
    int m_listCount = 0;
    bool m_centred = false;
};
