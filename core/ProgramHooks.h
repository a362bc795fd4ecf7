#pragma once
// What core asks of the windows, which live outside it: message boxes, hiding the main
// window and the ticker and showing them again, redrawing the tray, and the program's end. The windows put their
// answers in place at start-up; tests put their own.

#include <QString>
#include <functional>

enum class MsgBoxButtons { OKOnly, OKCancel, YesNo };
enum class MsgBoxIcon { None, Critical, Question, Exclamation, Information };
enum class MsgBoxResult { OK, Cancel, Yes, No };

struct ProgramHooks
{
    // Shows a message box without a title and returns the button pressed.
    std::function<MsgBoxResult(const QString &prompt, MsgBoxButtons, MsgBoxIcon)> MsgBox;
    // Hides the main window and the ticker window.
    std::function<void()> HideMainWindows;
    // Shows again those of the two that the last HideMainWindows hid.
    std::function<void()> RestoreMainWindows;
    // Runs as the program ends; if it returns, the process exits.
    std::function<void()> EndProgram;
    // Redraws the tray icons with the temperature of the tray location (MainForm.SystemTray).
    std::function<void()> SystemTray;
};

ProgramHooks &Hooks();

// A message box through the hook. With none in place, the answer is the box's last button
// (OK, Cancel or No), the one that changes nothing.
MsgBoxResult MsgBox(const QString &prompt, MsgBoxButtons buttons = MsgBoxButtons::OKOnly,
                    MsgBoxIcon icon = MsgBoxIcon::None);

void HideMainWindows();
void RestoreMainWindows();

// Ends the program at once: nothing more runs and nothing is saved. A start that cannot go
// on ends with a non-zero `status`.
[[noreturn]] void EndProgram(int status = 0);
