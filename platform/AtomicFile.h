#pragma once
// Whole-file writes that never leave a damaged file behind. The bytes go to a new file beside
// the target, every byte is known to be on disk (each write checked, then fsync) and only then
// is the new file renamed over the target; the files the user would lose (the settings, the
// cache file) are written so. WriteWholeFile skips the sync, for files made again at need. A full disk, a missing folder or any other failure
// keeps the previous file as it was and is reported. The new file of a write that was cut
// short (the program killed) is removed by the next write of the same target.
//
// QSaveFile is not used for this: in Qt 6.4 its commit() can report success after a buffered
// write failed, which replaced a good file with an empty one on a full disk.
//
// The program's own files and folders hold the user's data (addresses, home location), so
// they are private to the user: files 0600, folders 0700.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

enum class FileAccess {
    Private,       // 0600, whatever the file had before
    KeepExisting,  // the mode the replaced file had; 0600 for a new file
};

// Writes `bytes` as the whole content of `path`. NoError when the file now holds exactly
// these bytes; otherwise the previous file (or its absence) is unchanged and the result says
// why: ResourceError for a full disk or quota, OpenError when the new file cannot be made
// (no folder, no permission), WriteError for any other failure, RenameError when the
// finished file could not replace the target.
QFileDevice::FileError WriteFileAtomically(const QString &path, const QByteArray &bytes,
                                           FileAccess access = FileAccess::Private);

// The same whole-file write for a file the program can make or fetch again (a download, a
// laid-out picture, a page in temp): the new file beside the target, every write checked,
// renamed over the target only when complete, the previous file kept on any failure; but not
// synced to disk, which holds up the caller for milliseconds. A crash of the program never
// leaves half a file; only the system going down may lose what was written last. The new file
// is ".<name>.part", so a write that was cut short leaves at most that one, replaced by the
// next write of the target.
QFileDevice::FileError WriteWholeFile(const QString &path, const QByteArray &bytes,
                                      FileAccess access = FileAccess::Private);

// Creates `path` and its missing parents; the folder itself is made or tightened to 0700
// (parents that had to be created too). False when it cannot be made or is not a folder.
bool MakePrivateFolder(const QString &path);
