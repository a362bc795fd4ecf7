#pragma once
// Makes a hidden top-level window's native window and its backing store ahead of its first
// show, at the size it has, and touches the store's memory once: the first show then paints
// into memory already in place instead of faulting it in page by page while the window waits
// for its first picture, and asks the display nothing it could have asked before.

class QWidget;

// Does nothing for a window on screen, and nothing when the store already has the size.
void PrepareWindowSurface(QWidget &window);
