#pragma once
// The main window's time list (TimeSelection) lives in the player; core code that fills it
// goes through this hook, which the main window binds at start-up and tests bind to record.

#include <QString>
#include <QStringList>
#include <functional>

struct TimeListHook
{
    // Empties the list, adds `entries` and selects entry `selected`, which runs the list's
    // selection handler at once. Unbound, nothing happens.
    std::function<void(const QStringList &entries, int selected)> Fill;
};

TimeListHook &TimeList();
