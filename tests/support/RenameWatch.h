#pragma once
// Watches the renames of the test process: the program's whole-file writes rename their new
// file over the target, so each rename is a moment at which the process could be killed with
// the files as they then stand. A test can look at the files after each rename, slow the
// renames down, or make the renames onto one file name fail as a full disk does.
//
//     WatchRenames([](const QString &target) { ... look at the files ... });
//     FailRenamesOnto("skyv.dat");
//     StopWatchingRenames();

#include <QString>
#include <functional>

// `after` runs on the renaming thread after each rename that succeeded, with its target.
void WatchRenames(std::function<void(const QString &target)> after);
// Each rename waits this long before it is made.
void DelayRenames(int milliseconds);
// Renames onto a file of this name (its last part) fail with ENOSPC; "" ends that.
void FailRenamesOnto(const QString &fileName);
// Back to plain renames.
void StopWatchingRenames();
