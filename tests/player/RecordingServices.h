/*
 * Stands in for the program's main loop services, so that tests can run program code without its
 * windows or downloads and then check what it asked for. A test sets the public fields, runs the
 * code, and reads back the lines in `calls` and the values the setters stored. Nearly all actions
 * go through `log`, which first appends the line and then decides whether to throw, so the order
 * of `calls` is the order of the calls. Most questions about the windows return their field and
 * leave no line, and neither do SetTimeValue and SetTickerSize.
 */
#pragma once
// A MainLoopServices that records every call as one line ("CheckServer(0)", "Value=3",
// "Status=saving") and answers the window questions from plain fields. A call named in
// `failAt` raises a run-time error instead, as a failing procedure would.

#include "core/RuntimeError.h"
#include "player/MainLoopServices.h"

#include <QStringList>
#include <array>
#include <functional>

// The test owns the object and installs it by pointer, as the alert button test does through
// ProgramServices(). It must outlive that use, and the pointer is set back to null before the
// object goes.
class RecordingServices : public MainLoopServices
{
public:
    // Grows for as long as the object lives, since nothing here clears it. A test that checks one
    // step at a time clears it in between, or looks at the last match.
    QStringList calls;
    // Compared with the whole line, arguments included: "CheckServer(0)" fails that call, while
    // "CheckServer" matches nothing. It stays set after a throw, so the same line fails again when
    // repeated. Calls that leave no line cannot be made to fail this way.
    QString failAt;

    bool anotherInstance = false;
    bool smallFonts = true;
    bool imageForwardTimer = false;
    bool tickerVisible = false;
    bool mainWindowVisible = false;
    bool setupWizardOpen = false;
    // What the message views Sponsor0 to Sponsor2 and Sponsor4 (by slot; 3 is unused) and the
    // options dialog's SponsorBanner were last given.
    std::array<QString, 5> sponsorText;
    std::array<bool, 5> sponsorVisible{};
    // Spelled out because an empty initialiser would start the views disabled. The element for
    // slot 3 keeps its first value, as the setters refuse that slot.
    std::array<bool, 5> sponsorEnabled{true, true, true, true, true};
    QString sponsorBannerText;
    bool sponsorBannerVisible = false;
    // The main window's category list.
    QStringList categories;
    // Holds -1 until SetCategorySelectionIndex stores an index. CategorySelectionText does not
    // follow it: that answer comes from `categoryText`, which the test sets itself.
    int categoryIndex = -1;
    bool tickerEnabled = true;
    int tickerHeight = 35;
    WorkArea workArea{0, 1000, 1280};
    QString categoryText;
    QString productText = QStringLiteral("001 Current Temperatures");
    // Runs when GetProductList is called, as a fetch that brings a catalogue would.
    std::function<void()> onGetProductList;
    QString productName;
    QStringList timeEntries{QStringLiteral("12:00 PM")};
    // What the ticker window was last given.
    int tickerTop = -1, tickerLeft = -1, tickerWidth = -1, tickerHeightSet = -1;
    QString tickerText;
    QString timeValue;

    // The calls whose names start with `prefix`, in order.
    QStringList callsNamed(const QString &prefix) const
    {
        // Matches by prefix and case, so "SponsorBanner" finds both the banner's text and its
        // visibility lines, while "TopMost=" finds the ticker's lines but not "MainTopMost=true".
        // An empty prefix returns all lines.
        QStringList out;
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                out << c;
        return out;
    }

    bool AnotherInstanceRuns() override { log("AnotherInstanceRuns"); return anotherInstance; }
    void SetAppPath() override { log("SetAppPath"); }
    bool IsSmallFonts() override { log("IsSmallFonts"); return smallFonts; }
    void ShowSystemFontForm() override { log("ShowSystemFontForm"); }
    void CheckServer(int Mode) override { log(QStringLiteral("CheckServer(%1)").arg(Mode)); }
    void ShapeMainWindow() override { log("ShapeMainWindow"); }
    void AttachWindowStyles() override { log("AttachWindowStyles"); }
    void LoadAllSettings() override { log("LoadAllSettings"); }
    void SaveAllSettings() override { log("SaveAllSettings"); }
    void SendUserProfile() override { log("SendUserProfile"); }
    void AddLocation(int Slot) override { log(QStringLiteral("AddLocation(%1)").arg(Slot)); }
    void EditLocation(int Index) override { log(QStringLiteral("EditLocation(%1)").arg(Index)); }
    bool SetupWizardOpen() override { return setupWizardOpen; }
    // Records and returns, so the caller runs on past this point unless `failAt` names
    // "EndProgram".
    void EndProgram() override { log("EndProgram"); }
    void SetProgressMax(int Max) override { log(QStringLiteral("Max=%1").arg(Max)); }
    void SetProgressValue(int Value) override { log(QStringLiteral("Value=%1").arg(Value)); }
    void SetSoftwareStatus(const QString &Text) override { log(QStringLiteral("Status=") + Text); }
    void ShowProgressWindow() override { log("ShowProgressWindow"); }
    void HideProgressWindow() override { log("HideProgressWindow"); }
    void GetServerMeta() override { log("GetServerMeta"); }
    void GetProductList() override
    {
        // Logged before the callback, so a failure set for "GetProductList" throws first and no
        // catalogue arrives. Whatever calls the callback makes on this object come after this line
        // in `calls`.
        log("GetProductList");
        if (onGetProductList)
            onGetProductList();
    }
    void GetSectorList() override { log("GetSectorList"); }
    void DownloadCurrentConditions() override { log("DownloadCurrentConditions"); }
    void DownloadForecasts(int Mode) override { log(QStringLiteral("DownloadForecasts(%1)").arg(Mode)); }
    void DownloadNexradImages(int Mode) override { log(QStringLiteral("DownloadNexradImages(%1)").arg(Mode)); }
    void PurgeTempFiles() override { log("PurgeTempFiles"); }
    void GetPeriod(int Mode) override { log(QStringLiteral("GetPeriod(%1)").arg(Mode)); }
    void GetAlmanac() override { log("GetAlmanac"); }
    void CurrentConditions() override { log("CurrentConditions"); }
    void SetTickerHourIndex() override { log("SetTickerHourIndex"); }
    void DownloadServerMessages() override { log("DownloadServerMessages"); }
    void RotateServerMessages() override { log("RotateServerMessages"); }
    void ShowAlertSponsorMessage() override { log("ShowAlertSponsorMessage"); }
    void CheckNWSAlerts() override { log("CheckNWSAlerts"); }
    void CheckPersonalAlerts() override { log("CheckPersonalAlerts"); }
    void GetAvailableCategories() override { log("GetAvailableCategories"); }
    void SetLocationSelectionIndex(int Index) override { log(QStringLiteral("LocationSelection=%1").arg(Index)); }
    // The flag is set before the line is logged, so a failure raised here still leaves the window
    // counted as visible. The other setters that store a value and log it keep the same order.
    void ShowMainWindow() override { mainWindowVisible = true; log("ShowMainWindow"); }
    bool MainWindowVisible() override { return mainWindowVisible; }
    void BringMainWindowToFront() override { mainWindowVisible = true; log("BringMainWindowToFront"); }
    void SetMainWindowTopMost(bool TopMost) override
    {
        log(QStringLiteral("MainTopMost=") + (TopMost ? "true" : "false"));
    }
    void SetSponsorText(int Slot, const QString &Html) override
    {
        // Checked before the store, so a refused slot changes no field and leaves no line.
        sponsorSlot(Slot);
        sponsorText[Slot] = Html;
        // Only the slot goes into the line; the text itself is read from `sponsorText`, which
        // keeps just the latest one.
        log(QStringLiteral("SponsorText(%1)").arg(Slot));
    }
    void SetSponsorVisible(int Slot, bool Visible) override
    {
        sponsorSlot(Slot);
        sponsorVisible[Slot] = Visible;
        log(QStringLiteral("SponsorVisible(%1,%2)").arg(Slot).arg(Visible ? "true" : "false"));
    }
    void SetSponsorEnabled(int Slot, bool Enabled) override
    {
        sponsorSlot(Slot);
        sponsorEnabled[Slot] = Enabled;
        log(QStringLiteral("SponsorEnabled(%1,%2)").arg(Slot).arg(Enabled ? "true" : "false"));
    }
    void SetSponsorBannerText(const QString &Html) override
    {
        sponsorBannerText = Html;
        log("SponsorBannerText");
    }
    void SetSponsorBannerVisible(bool Visible) override
    {
        sponsorBannerVisible = Visible;
        log(QStringLiteral("SponsorBannerVisible(%1)").arg(Visible ? "true" : "false"));
    }
    void SetCategorySelectionIndex(int Index) override
    {
        // The bound is the list's size at this moment, so `categories` must be filled before any
        // index can be in range. Checking first keeps `categoryIndex` and `calls` untouched when
        // the check throws.
        CheckIndex(Index, categories.size(), "CategorySelection");
        categoryIndex = Index;
        log(QStringLiteral("CategorySelection=%1").arg(Index));
    }
    // An index outside the list gives an empty string instead of a failure.
    QString CategorySelectionList(int Index) override { return categories.value(Index); }
    void EnableClock() override { log("EnableClock"); }
    void EnableUpdateTimer() override { log("EnableUpdateTimer"); }
    bool ImageForwardTimerEnabled() override { return imageForwardTimer; }
    QString CategorySelectionText() override { return categoryText; }
    QString ProductSelectionText() override { return productText; }
    void ProductSelection_Click() override { log("ProductSelection_Click"); }
    int TimeSelectionListCount() override { return static_cast<int>(timeEntries.size()); }
    // Always the first entry, and an empty string when the test has emptied `timeEntries`.
    QString TimeSelectionText() override { return timeEntries.value(0); }
    void ThumbnailDisplay(const QString &Prefix, const QString &Site) override
    {
        // Both values are filled in by one `arg` call, so a "%2" inside the prefix would stay as
        // text and not be replaced by the site.
        log(QStringLiteral("ThumbnailDisplay(%1,%2)").arg(Prefix, Site));
    }
    void NexradLoad(const QString &Prefix, const QString &Site) override
    {
        log(QStringLiteral("NexradLoad(%1,%2)").arg(Prefix, Site));
    }
    void SetChannelEnabled(bool Enabled) override { log(QStringLiteral("Channel=") + (Enabled ? "true" : "false")); }
    void SetTimeValue(const QString &Text) override { timeValue = Text; }
    void TornadoButtonState(const QString &E, const QString &V, const QString &P) override { button("Tornado", E, V, P); }
    void ThunderstormButtonState(const QString &E, const QString &V, const QString &P) override { button("Thunderstorm", E, V, P); }
    void FloodButtonState(const QString &E, const QString &V, const QString &P) override { button("Flood", E, V, P); }
    void PersonalButtonState(const QString &E, const QString &V, const QString &P) override { button("Personal", E, V, P); }
    void SetAlertLabelsVisible(bool Visible) override { log(QStringLiteral("AlertLabels=") + (Visible ? "true" : "false")); }
    QString ProductName() override { return productName; }
    void SetProductName(const QString &Name) override { productName = Name; log(QStringLiteral("ProductName=") + Name); }
    void SetProductTitle(const QString &Title) override { log(QStringLiteral("ProductTitle=") + Title); }
    void SetFrameOffset(int Offset) override { log(QStringLiteral("FrameOffset=%1").arg(Offset)); }
    void SetTimeIndexMax(int Index) override { log(QStringLiteral("TimeIndexMax=%1").arg(Index)); }
    WorkArea SysInfoWorkArea() override { return workArea; }
    void SetTickerText(const QString &Html) override { tickerText = Html; log("TickerText"); }
    void SetTickerEnabled(bool Enabled) override
    {
        tickerEnabled = Enabled;
        log(QStringLiteral("TickerEnabled=") + (Enabled ? "true" : "false"));
    }
    // The height goes to `tickerHeightSet`, apart from the `tickerHeight` that TickerHeight
    // answers with, so a resize does not alter what the code under test reads back.
    void SetTickerSize(int Width, int Height) override { tickerWidth = Width; tickerHeightSet = Height; }
    int TickerHeight() override { return tickerHeight; }
    void MoveTicker(int Top, int Left) override
    {
        tickerTop = Top;
        tickerLeft = Left;
        // Top comes first: a move to top 965 and left 0 is recorded as "MoveTicker(965,0)".
        log(QStringLiteral("MoveTicker(%1,%2)").arg(Top).arg(Left));
    }
    bool TickerVisible() override { return tickerVisible; }
    void ShowTicker() override { tickerVisible = true; log("ShowTicker"); }
    void HideTicker() override { tickerVisible = false; log("HideTicker"); }
    void SetTickerTopMost(bool TopMost) override { log(QStringLiteral("TopMost=") + (TopMost ? "true" : "false")); }
    void TickerDisplay() override { log("TickerDisplay"); }

private:
    void log(const QString &call)
    {
        // Appended before the check, so the failing call is itself the last line recorded when the
        // error is thrown.
        calls << call;
        if (!failAt.isEmpty() && call == failAt)
            throw RuntimeError(QStringLiteral("failing at ") + call);
    }
    // Lets plain literals be logged; it hands over to the other overload, so `failAt` works for
    // them too.
    void log(const char *call) { log(QString::fromLatin1(call)); }
    // Slot 3 has no message view.
    static void sponsorSlot(int slot)
    {
        if (slot == 3)
            throw RuntimeError(QStringLiteral("no message view for slot 3"));
        // The 5 is the length of the sponsor arrays and has to change together with them.
        CheckIndex(slot, 5, "Sponsor");
    }
    void button(const char *kind, const QString &e, const QString &v, const QString &p)
    {
        // Keeps the last two parts of the path, so the line does not depend on the folder the
        // program runs from: "/tmp/x/icons/tornado.gif" becomes "icons/tornado.gif". The other two
        // values are recorded as passed, and an empty one shows as nothing between the commas, as
        // in "TornadoButton(True,,icons/tornado.gif)".
        const QString file = p.section(QLatin1Char('/'), -2);
        log(QStringLiteral("%1Button(%2,%3,%4)").arg(QLatin1String(kind), e, v, file));
    }
};
