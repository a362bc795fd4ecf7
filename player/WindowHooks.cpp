/*
 * Fills core's hooks with functions that work on the real windows, so core can ask for a message
 * box or have the windows hidden without knowing the window classes. The hide and restore hooks
 * work as a pair through g_hidden: hiding records what was on screen, and restoring shows just
 * that.
 */
#include "player/WindowHooks.h"

#include "alerts/SystemTray.h"
#include "alerts/TickerForm.h"
#include "core/ProgramHooks.h"
#include "platform/widgets/ShowAfterPaint.h"
#include "player/MainForm.h"

#include <QMessageBox>

namespace {

// Which of the two windows the last HideMainWindows hid, so that only those come back.
struct HiddenWindows
{
    bool Main = false;
    bool Ticker = false;
};
// A second hide before a restore records the windows as already hidden, and the restore then shows
// neither, so the two calls must alternate.
HiddenWindows g_hidden;

MsgBoxResult ShowMessageBox(const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon icon)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral(" "));
    // Prompts can hold a location's title or a server's text: shown as they are, not as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    switch (icon) {
    case MsgBoxIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgBoxIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (buttons) {
    case MsgBoxButtons::OKOnly: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgBoxButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgBoxButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgBoxResult::OK;
    case QMessageBox::Yes: return MsgBoxResult::Yes;
    case QMessageBox::No: return MsgBoxResult::No;
    // Cancel arrives here too. Any result not named above counts as the declining answer the box's
    // buttons allow.
    default: return buttons == MsgBoxButtons::YesNo ? MsgBoxResult::No : MsgBoxResult::Cancel;
    }
}

} // namespace

void InstallWindowHooks()
{
    Hooks().MsgBox = ShowMessageBox;
    Hooks().SystemTray = [] { SystemTray(); };
    Hooks().HideMainWindows = [] {
        MainForm &form = MainForm::Instance();
        TickerForm &ticker = TickerForm::Instance();
        g_hidden.Main = form.isVisible();
        // A ticker still waiting to be shown counts as visible. This is asked before the wait is
        // cancelled, so the restore brings it back.
        g_hidden.Ticker = ticker.isVisible() || ShowPending(ticker);
        CancelPendingShow(ticker);
        form.hide();
        ticker.hide();
    };
    Hooks().RestoreMainWindows = [] {
        if (g_hidden.Main)
            MainForm::Instance().show();
        if (g_hidden.Ticker)
            TickerForm::Instance().show();
        // Cleared so that a repeated restore shows nothing.
        g_hidden = {};
    };
}
