#pragma once
// Counts the calls of fsync and fdatasync made in the test process: a test tells which writes
// wait for the disk (the user's settings and cache file) and which do not (downloads, laid-out
// pictures). The counting functions stand in for the C library's and pass every call on to it.
//
//     const int before = SyncCalls();
//     ... the write under test ...
//     QCOMPARE(SyncCalls() - before, 0);

int SyncCalls();

// The calls made on the calling thread only: a write handed to another thread is not counted.
int SyncCallsOnThisThread();
