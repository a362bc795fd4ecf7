#pragma once
// The ticker's pages.

#include <QString>

// The empty black page the ticker shows before its first page.
QString BlankTickerHTML();

// One step of the ticker's page rotation. The pages are not built yet: it does nothing, and
// the ticker keeps the page it shows.
void TickerDisplay();
