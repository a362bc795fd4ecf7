#pragma once
// Reading and writing single entries of an INI file the way Windows profile functions do:
// sections "[name]" and entries "name=value", names matched without regard to case and
// surrounding blanks, values with their surrounding blanks trimmed and one pair of matching
// quotes removed. Every other line of the file is kept byte for byte when an entry is written.

#include <QString>

namespace IniFile {

// The text of entry `key` in `section` of the file at `path`, at most `maxLength` characters;
// `defaultText` (trailing blanks removed, cut alike) when the file, section or entry is
// missing.
QString readString(const QString &path, const QString &section, const QString &key,
                   const QString &defaultText, int maxLength);

// Sets entry `key` of `section`, adding the section and the entry when missing, and replaces
// the file atomically. A value with surrounding blanks, or one that begins and ends with the
// same quote, is written inside double quotes so that it reads back unchanged. Returns a
// StoreStatus: InvalidParameter (nothing written) for a line break in any of the three texts,
// a section name holding ']', or an entry name that is empty, holds '=' or would read as a
// section or comment line; otherwise the status of the file write.
int writeString(const QString &path, const QString &section, const QString &key,
                const QString &value);

} // namespace IniFile
