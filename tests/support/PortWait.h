#pragma once
// The program talks to the server table on the one port it was built for, so every run of
// the real program needs that port. On a shared machine another run may hold it for a while:
// these wait for it to come free instead of failing at once.

// How long a run waits for the port: minutes, while other runs on the machine hold it.
constexpr int PortWaitMs = 240000;

// A loopback port where nothing listens just now (0 when none could be had): for a peer that
// is started on it, or for an address that refuses connections.
int UnusedPort();

// True when nothing listens on 127.0.0.1:port.
bool PortIsFree(int port);

// Waits until the port is free, at most `ms` milliseconds; false when it stayed taken.
bool WaitForFreePort(int port, int ms);
