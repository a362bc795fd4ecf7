#pragma once
// Deleting files by name or by pattern, ignoring every failure.

#include <QString>

// Deletes the file Path names. The last path component may hold the wildcards * (any run of
// characters) and ? (any one character); then every matching file in that folder is
// deleted. Wildcards elsewhere in the path are plain characters, folders are never deleted,
// and a leading dot must be matched literally. Every error is ignored, including a path
// that matches nothing.
void KillFile(const QString &path);
