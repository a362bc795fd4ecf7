#pragma once
// The alert sound: a short two-tone warning, written as plain PCM so every player takes it.

#include <QString>

// Writes the two-tone warning as a mono 16-bit PCM WAV file. Returns false on failure.
bool WriteWarningSound(const QString &path);
