#pragma once
// Server messages and sponsor banners. Not built yet: the procedures keep their names and
// their places in start-up and the scheduler, and do nothing.

// Downloads the server messages into the five message slots.
void DownloadServerMessages();
// Advances every message slot by one scheduler tick and shows what is due.
void RotateServerMessages();
// Shows the alert sponsor line when no alert scroll or slot-2 message is showing.
void ShowAlertSponsorMessage();
