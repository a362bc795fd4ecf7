/*
 * Passes core's requests on to callbacks held in one shared set, which is created on first use.
 * Each call looks its callback up afresh, and an empty one means a fallback answer or no action.
 */
#include "core/ProgramHooks.h"

#include <cstdio>
#include <cstdlib>

ProgramHooks &Hooks()
{
    static ProgramHooks hooks;
    return hooks;
}

MsgBoxResult MsgBox(const QString &prompt, MsgBoxButtons buttons, MsgBoxIcon icon)
{
    if (Hooks().MsgBox)
        return Hooks().MsgBox(prompt, buttons, icon);
    // No window to ask: say it where a user starting us from a terminal can see it.
    std::fprintf(stderr, "skyvane: %s\n", qPrintable(prompt));
    switch (buttons) {
    case MsgBoxButtons::OKCancel:
        return MsgBoxResult::Cancel;
    case MsgBoxButtons::YesNo:
        return MsgBoxResult::No;
    case MsgBoxButtons::OKOnly:
        break;
    }
    return MsgBoxResult::OK;
}

void HideMainWindows()
{
    if (Hooks().HideMainWindows)
        Hooks().HideMainWindows();
}

void RestoreMainWindows()
{
    if (Hooks().RestoreMainWindows)
        Hooks().RestoreMainWindows();
}

void EndProgram(int status)
{
    // The callback may end the process itself; when it is empty or returns, the exit below keeps
    // the [[noreturn]] promise.
    if (Hooks().EndProgram)
        Hooks().EndProgram();
    std::fflush(nullptr);
    std::exit(status);
}
