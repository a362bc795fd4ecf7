#pragma once
// The files the program lays out itself under AppPath and that its HTML pages may show:
// icons/, backgrounds/, legends/, styles/ and the frames and pages in temp/. A page (built
// from server text, or a server's page) can name any address; the HTML views load nothing but
// these: no other local path, no device or FIFO, no link leading out of them, no remote
// resource.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

// The folder whose laid-out files may be loaded (AppPath); set when the resources are laid
// out at start-up. Empty: nothing may be loaded.
void SetLaidOutFolder(const QString &appPath);
QString LaidOutFolder();

// The content of the file `name` stands for, when it is a regular file (links resolved) inside
// one of the laid-out folders and at most 16 MiB: a file: address, an absolute path, or a
// relative one resolved against `pageFolder` (the folder of the page shown; empty for a page
// given as text, whose relative names stand for nothing). Nothing for every other address.
std::optional<QByteArray> ReadLaidOutFile(const QUrl &name, const QString &pageFolder);
