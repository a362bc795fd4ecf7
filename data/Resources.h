#pragma once
// The install-folder resources (icons/, backgrounds/, wav/) travel inside the program and are
// laid out under AppPath the way an installer would, so the rest of the program reads them
// from files as it always has.

#include <QString>

// Writes every built-in resource below appPath (e.g. appPath + "/icons/play.gif") when no
// file of that name is there yet, or only the first part of the built-in one (empty
// included: what a power cut can leave of a file laid out just before), and makes the
// legends/ folder that downloads go into. Any other existing file is never replaced: the
// user's or a later download's copy wins. Returns false
// when a resource could not be written; the others are still laid out. The HTML views may
// then load the laid-out files under appPath (platform/LaidOutFiles.h), and nothing else.
bool LayOutResources(const QString &appPath);
