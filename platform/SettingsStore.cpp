#include "platform/SettingsStore.h"

#include "platform/AtomicFile.h"
#include "platform/BackgroundWrites.h"
#include "platform/HiveFile.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr std::array<const char *, 6> HiveFileNames{
    "HKCU.ini", "HKLM.ini", "HKU.ini", "HKCR.ini", "HKCC.ini", "HKDD.ini"};

// A key path uses '\' between its parts, the hive file '/'. A '/' inside one part, or a '\' in
// a value name, must not become a separator, so those are percent-encoded ('%' first).
QString EscapePart(const QString &part)
{
    QString escaped = part;
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return escaped;
}

QString GroupOf(const QString &keyPath)
{
    // The values of one key are written one after another (a location's 111 cells): its group
    // is made once for them.
    static QString lastKeyPath;
    static QString lastGroup;
    if (keyPath == lastKeyPath)
        return lastGroup;
    QStringList parts;
    for (const QString &part : keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << EscapePart(part);
    lastKeyPath = keyPath;
    lastGroup = parts.join(QLatin1Char('/'));
    return lastGroup;
}

QString SettingsKey(const QString &keyPath, const QString &name)
{
    // The unnamed value of a key gets a name no escaped name can take.
    const QString valueKey = name.isEmpty() ? QStringLiteral("%") : EscapePart(name);
    const QString group = GroupOf(keyPath);
    return group.isEmpty() ? valueKey : group + QLatin1Char('/') + valueKey;
}

int StatusOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError: return StoreStatus::Done;
    case QFileDevice::AbortError: return StoreStatus::Skipped;
    case QFileDevice::ResourceError: return StoreStatus::DiskFull;
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError: return StoreStatus::AccessDenied;
    default: return StoreStatus::WriteFault;
    }
}

// What identifies one version of a file on disk: a rewrite (always a new file, renamed in)
// or an edit changes at least one of these.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};

    static FileStamp of(const QString &path)
    {
        FileStamp stamp;
        struct stat info;
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            stamp.exists = true;
            stamp.device = info.st_dev;
            stamp.inode = info.st_ino;
            stamp.size = info.st_size;
            stamp.changed = info.st_mtim;
        }
        return stamp;
    }
    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// One hive file as last read or written, and the writes a batch still holds for it.
struct HiveCache
{
    QString path;
    FileStamp stamp;
    HiveValues values;
    bool loaded = false;
    bool pending = false;   // changed inside a batch, not stored yet
    int writing = 0;        // writes of the file given to the writer thread, not finished yet
    int readStatus = StoreStatus::Done;
};

struct StoreState
{
    int batchDepth = 0;
    int batchFailure = StoreStatus::Done; // the first write a batch could not take
    int fileReads = 0;
    std::array<HiveCache, HiveFileNames.size()> hives;
};

StoreState &Hives()
{
    static StoreState state;
    return state;
}

// The hive's values, read again only when the file is not the one read last. Writes a batch
// holds are kept whatever happened to the file meanwhile: the batch's end stores them.
HiveCache &Current(SettingsHive hive)
{
    HiveCache &cache = Hives().hives[static_cast<size_t>(hive)];
    const QString path = SettingsStore::hiveFile(hive);
    // While the hive's own saves are on their way to the disk, the values held are what the
    // file will hold: they answer at once, without waiting for the disk. Any other file is
    // read once those saves have ended.
    if (cache.writing > 0 && cache.loaded && cache.path == path)
        return cache;
    if (cache.writing > 0)
        FinishBackgroundWrites();
    if (cache.pending && cache.path == path)
        return cache;
    const FileStamp stamp = FileStamp::of(path);
    if (cache.loaded && cache.path == path && cache.stamp == stamp)
        return cache;

    cache = HiveCache{};
    cache.path = path;
    cache.stamp = stamp;
    cache.loaded = true;
    if (stamp.exists) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            ++Hives().fileReads;
            cache.values = HiveValues::parse(file.readAll());
        } else {
            cache.readStatus = StoreStatus::AccessDenied;
            cache.loaded = false;   // tried again at the next call
        }
    }
    return cache;
}

// What a finished write of the hive's file leaves: on failure the file keeps what it had, and
// so will the next read; once no other write is on its way, the file is the one held.
int TakeWritten(HiveCache &cache, QFileDevice::FileError error)
{
    if (error != QFileDevice::NoError)
        cache.loaded = false;
    else if (cache.writing == 0)
        cache.stamp = FileStamp::of(cache.path);
    return StatusOf(error);
}

// Stores the hive's values in place, after the writes still on their way.
int StoreHive(HiveCache &cache)
{
    if (cache.writing > 0)
        FinishBackgroundWrites();
    cache.pending = false;
    QFileDevice::FileError error = QFileDevice::OpenError;
    if (MakePrivateFolder(SettingsStore::folder()))
        error = WriteFileAtomically(cache.path, cache.values.serialize(), FileAccess::Private);
    return TakeWritten(cache, error);
}

// Hands the hive's values to the writer thread; `done` learns the outcome. Returns the write
// given (a refused one when the folder cannot be made).
BackgroundWrite StoreHiveInBackground(size_t index, std::function<void(int)> done, const BackgroundWrite &onlyAfter)
{
    HiveCache &cache = Hives().hives[index];
    cache.pending = false;
    if (!MakePrivateFolder(SettingsStore::folder())) {
        done(TakeWritten(cache, QFileDevice::OpenError));
        return RefusedBackgroundWrite();
    }
    ++cache.writing;
    const QString path = cache.path;
    return WriteFileInBackground(path, cache.values.serialize(), FileAccess::Private,
                                 [index, path, done = std::move(done)](QFileDevice::FileError error) {
                                     HiveCache &written = Hives().hives[index];
                                     --written.writing;
                                     // A hive that moved meanwhile (another settings folder) is not this file's.
                                     done(written.path == path ? TakeWritten(written, error) : StatusOf(error));
                                 },
                                 onlyAfter);
}

} // namespace

namespace SettingsStore {

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1String("/skyvane");
}

QString hiveFile(SettingsHive hive)
{
    return folder() + QLatin1Char('/') + QLatin1String(HiveFileNames[static_cast<size_t>(hive)]);
}

int read(SettingsHive hive, const QString &keyPath, const QString &name, QString &text)
{
    const HiveCache &cache = Current(hive);
    if (cache.readStatus != StoreStatus::Done)
        return cache.readStatus;
    QString value;
    switch (cache.values.value(SettingsKey(keyPath, name), value)) {
    case HiveValues::Stored::Missing:
        return StoreStatus::NotFound;
    case HiveValues::Stored::NotText:
        return StoreStatus::InvalidData;
    case HiveValues::Stored::Text:
        break;
    }
    text = value;
    return StoreStatus::Done;
}

int write(SettingsHive hive, const QString &keyPath, const QString &name, const QString &text)
{
    HiveCache &cache = Current(hive);
    if (cache.readStatus != StoreStatus::Done) {
        // Never replace a file that could not be read; a batch reports the lost write at its end.
        StoreState &store = Hives();
        if (store.batchDepth > 0 && store.batchFailure == StoreStatus::Done)
            store.batchFailure = cache.readStatus;
        return cache.readStatus;
    }
    cache.values.setValue(SettingsKey(keyPath, name), text);
    if (Hives().batchDepth > 0) {
        cache.pending = true;
        return StoreStatus::Done;
    }
    return StoreHive(cache);
}

bool keyExists(SettingsHive hive, const QString &keyPath)
{
    const QString group = GroupOf(keyPath);
    if (group.isEmpty())
        return true; // the hive itself
    return Current(hive).values.hasGroup(group);
}

int fileReads()
{
    return Hives().fileReads;
}

} // namespace SettingsStore

SettingsBatch::SettingsBatch()
{
    ++Hives().batchDepth;
}

SettingsBatch::~SettingsBatch()
{
    commit();
    --Hives().batchDepth;
}

BackgroundWrite SettingsBatch::commitInBackground(std::function<void(int status)> done, BackgroundWrite onlyAfter)
{
    StoreState &store = Hives();
    if (store.batchDepth != 1) {
        done(StoreStatus::Done);
        return {};
    }
    // The first failure among the batch's refused writes and its files' writes, told once all
    // of them are known.
    struct Outcome
    {
        int status;
        int waiting = 1;
        std::function<void(int)> done;
        void take(int stored)
        {
            if (status == StoreStatus::Done)
                status = stored;
            if (--waiting == 0)
                done(status);
        }
    };
    auto outcome = std::make_shared<Outcome>(Outcome{store.batchFailure, 1, std::move(done)});
    // A write refused inside the batch is a failure of the whole, as its status says.
    std::vector<BackgroundWrite> writes;
    if (store.batchFailure != StoreStatus::Done)
        writes.push_back(RefusedBackgroundWrite());
    store.batchFailure = StoreStatus::Done;
    for (size_t index = 0; index < store.hives.size(); ++index) {
        if (!store.hives[index].pending)
            continue;
        ++outcome->waiting;
        writes.push_back(StoreHiveInBackground(index, [outcome](int stored) { outcome->take(stored); }, onlyAfter));
    }
    outcome->take(StoreStatus::Done);
    if (writes.empty())
        return {};
    return writes.size() == 1 ? writes.front() : BackgroundWritesTogether(std::move(writes));
}

int SettingsBatch::commit()
{
    StoreState &store = Hives();
    if (store.batchDepth != 1)
        return StoreStatus::Done;
    int status = store.batchFailure;
    store.batchFailure = StoreStatus::Done;
    for (HiveCache &cache : store.hives) {
        if (!cache.pending)
            continue;
        const int stored = StoreHive(cache);
        if (status == StoreStatus::Done)
            status = stored;
    }
    return status;
}
