#pragma once
// Names that come from a server or the user and become part of a path must be plain file
// names, so that they can never leave the folder they are meant for.

#include <QString>

// True for a non-empty name made of ASCII letters, digits, '.', '_' and '-' only, holding
// no ".." (so neither "." nor ".." nor anything that climbs out of the folder).
bool IsPlainFileName(const QString &name);
