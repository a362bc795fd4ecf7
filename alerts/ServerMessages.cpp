#include "alerts/ServerMessages.h"

void DownloadServerMessages()
{
}

void RotateServerMessages()
{
}

void ShowAlertSponsorMessage()
{
}
