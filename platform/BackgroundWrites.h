#pragma once
// Synced whole-file writes (WriteFileAtomically) made on one writer thread, in the order they
// were given, so that the UI thread does not wait while the disk takes them in. The files and
// their durability are those of a write made in place; only the moment the caller learns the
// outcome moves: `done` runs on the UI thread once the file is on disk (or the write failed).
// Whoever reads or writes such a file in place first waits for the writes given before.
// The writes given are all made before the program ends.

#include "platform/AtomicFile.h"

#include <functional>
#include <memory>
#include <vector>

// A write given to the writer thread, for a later write that must be made only after it
// succeeded.
struct BackgroundWriteOutcome;
using BackgroundWrite = std::shared_ptr<BackgroundWriteOutcome>;

// Gives a write to the writer thread. With `onlyAfter`, the file is written only when that
// earlier write succeeded; otherwise it is left as it is and `done` gets AbortError.
BackgroundWrite WriteFileInBackground(const QString &path, const QByteArray &bytes, FileAccess access,
                                      std::function<void(QFileDevice::FileError)> done = {},
                                      BackgroundWrite onlyAfter = {});

// A write that could not even be given (its bytes could not be made, its folder is missing):
// the writes to be made only after it are not made.
BackgroundWrite RefusedBackgroundWrite();
// Writes given before, taken as one: it succeeded when each of them did.
BackgroundWrite BackgroundWritesTogether(std::vector<BackgroundWrite> writes);

// Waits until every write given so far is on disk (or failed) and runs their `done` calls.
void FinishBackgroundWrites();

// True while a write given is not finished or its `done` has not run yet.
bool BackgroundWritesPending();
