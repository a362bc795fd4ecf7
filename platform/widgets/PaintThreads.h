#pragma once
// Qt's raster painter spreads large fills and blends over the global thread pool. Its threads
// end after 30 s without work and are made again by the next large paint, so a window's first
// paint, and the paint after each quiet update tick, would wait for new threads. Here they are
// made once, before anything is on screen, and kept.

void KeepPaintThreads();
