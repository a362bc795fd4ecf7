#pragma once
// The temp folder gathers downloads and generated pages; the scheduler clears out the old
// ones on every tick.

constexpr int TempFileExpiryMinutes = 720;

// Deletes every temp file whose last change is more than 720 minutes before now, both times
// taken to the whole minute. A file that cannot be deleted is skipped and tried again at the
// next purge; the rest are still purged.
void PurgeTempFiles();
