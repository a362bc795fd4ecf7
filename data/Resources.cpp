#include "data/Resources.h"

#include "platform/AtomicFile.h"
#include "platform/LaidOutFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// The resource collection lives in a static library, so it must be registered by name.
static void RegisterResources()
{
    Q_INIT_RESOURCE(skyvane_data);
}

namespace {

const QString ResourceRoot = QStringLiteral(":/install");

// Written under a temporary name and renamed when complete, so an interrupted start never
// leaves a half file that later starts would keep. Not synced to disk: they are the program's
// own pictures, and a start lays out what is missing or cut short.
bool WriteResource(const QString &resource, const QString &target, QSet<QString> &madeFolders)
{
    QFile source(resource);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QString folder = QFileInfo(target).absolutePath();
    if (!madeFolders.contains(folder)) {
        if (!MakePrivateFolder(folder))
            return false;
        madeFolders.insert(folder);
    }
    return WriteWholeFile(target, source.readAll()) == QFileDevice::NoError;
}

// Whether the file at target is the program's own resource cut short: empty, or its first
// bytes and nothing more, as a power cut soon after laying it out can leave it. A file of
// the full length counts as whole without reading it; one that differs in its bytes is
// somebody's own and is kept.
bool CutOff(const QString &resource, const QFileInfo &existing)
{
    if (!existing.isFile() || existing.isSymLink())
        return false;
    QFile source(resource);
    const qint64 size = existing.size();
    if (size >= source.size())
        return false;
    if (size == 0)
        return true;
    QFile file(existing.filePath());
    if (!source.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == source.read(size);
}

} // namespace

bool LayOutResources(const QString &appPath)
{
    RegisterResources();
    // The HTML views may show these files, and nothing else.
    SetLaidOutFolder(appPath);
    bool allThere = MakePrivateFolder(QDir(appPath).filePath(QStringLiteral("legends")));
    QSet<QString> madeFolders;
    QDirIterator it(ResourceRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString resource = it.next();
        const QString relative = resource.mid(ResourceRoot.size() + 1);
        const QString target = QDir(appPath).filePath(relative);
        const QFileInfo existing(target);
        if ((existing.exists() || existing.isSymLink()) && !CutOff(resource, existing))
            continue;
        if (!WriteResource(resource, target, madeFolders))
            allThere = false;
    }
    return allThere;
}
