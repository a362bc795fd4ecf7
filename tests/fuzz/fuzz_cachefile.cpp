// The cache data file skyv.dat over any bytes: it is read into the weather tables without
// harm, and what was read is written back so that reading and writing it again gives the same
// file.

#include "core/CacheDataFile.h"
#include "platform/AtomicFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int LinesPerSlot = 1143;

QByteArray FileBytes()
{
    QFile file(CacheDataFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the file with the given last slot, as the start-up does.
void Read(const QString &locationIndexMax)
{
    WeatherState &state = fuzz::FreshState();
    state.LocationIndexMax = locationIndexMax;
    ReadDataFile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    // The slots the file covers, as far as its length tells.
    const int covered = qBound(1, static_cast<int>(bytes.count('\n') / LinesPerSlot), LocationSlots);
    const QString last = QString::number(covered - 1);

    fuzz::FreshState();
    WriteFileAtomically(CacheDataFilePath(), bytes, FileAccess::Private);
    Read(last);
    WriteDataFile();
    const QByteArray written = FileBytes();

    Read(last);
    WriteDataFile();
    if (FileBytes() != written) {
        std::fprintf(stderr, "the cache file changed when it was read and written again\n");
        std::abort();
    }
    return 0;
}
