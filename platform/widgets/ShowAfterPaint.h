#pragma once
// Shows a window after another one that was shown just before it has painted its first
// picture, in a later turn of the event loop. The first paint of a large window and the
// display's work on it then do not run in one go with the second window's show (which asks
// the display back and waits for it), so neither holds the event loop for long; the second
// window still comes after the first.

class QWidget;

// Shows `window` at once when `first` is not shown or is on screen already; otherwise once
// `first` has painted (or has been hidden), and at the latest after half a second.
void ShowAfterFirstPaint(QWidget &window, QWidget &first);

// Whether a show of `window` is waiting.
bool ShowPending(const QWidget &window);

// Drops a waiting show of `window`: it stays hidden.
void CancelPendingShow(QWidget &window);
