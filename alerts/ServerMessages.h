#pragma once
// Server messages and sponsor banners. One download brings every message of the message
// server; the update timer's tick rotates them through their places: slot 0 the main window's
// banner Sponsor0 (and the options dialog's SponsorBanner), slot 1 the side banner Sponsor1,
// slot 2 the message band Sponsor2 (where a message scrolls for 120 seconds), slot 4 the
// ticker's Sponsor4. Slot 3 belongs to the ticker's rotation. None of these ever raises an
// error to its caller.

class MainLoopServices;

// Scroll seconds of one message in the band.
constexpr int SponsorMessageSeconds = 120;

// Fetches the messages and, when the reply is an XML document, replaces every slot with what
// it holds. A skipped or failed request, or a reply that is not XML, keeps the slots and their
// rotation as they were.
void DownloadServerMessages();

// One tick: slots 0, 1, 3 and 4 count the tick; slots 0, 1, 2 and 4 show their next current
// message when their interval has run out, or hide their view when none is current. The band
// (slot 2) stands still while an alert scroll runs, and lets a message scroll out its 120
// seconds first. ProgramServices() reach the views; without them nothing happens.
void RotateServerMessages();
void RotateServerMessages(MainLoopServices &services);

// When an NWS scroll has ended and nothing else scrolls: scrolls the band's current message
// that follows the alert's kind (tornado "T", else thunderstorm "S", else flood "F").
void ShowAlertSponsorMessage();
void ShowAlertSponsorMessage(MainLoopServices &services);
