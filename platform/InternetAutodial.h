#pragma once
// Dialling the network connection before a download. The system keeps the connection on
// Linux, so there is nothing to dial: the call only records its flag, which tests read to see
// that a download dialled, and how.

namespace Autodial {
constexpr int ForceOnline = 1;      // ask the user to go online
constexpr int ForceUnattended = 2;  // dial without asking
}

void InternetAutodial(int flag);

struct AutodialLog
{
    int Calls = 0;       // dials since the last reset
    int LastFlag = 0;    // flag of the last dial; 0 before the first
};

AutodialLog &InternetAutodialLog();
