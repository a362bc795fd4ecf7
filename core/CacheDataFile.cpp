#include "core/CacheDataFile.h"

#include "core/KillFile.h"
#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "platform/AtomicFile.h"
#include "platform/BackgroundWrites.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

const char *const CacheCodePage = "windows-1252";

// The last slot the file covers. An empty or non-numeric LocationIndexMax is a run-time
// error; a value past the table is kept one past it so that the slot loop runs into the
// index check there.
int LastCacheSlot(const QString &locationIndexMax)
{
    const double last = RoundHalfEven(ToNumber(locationIndexMax));
    return static_cast<int>(std::clamp(last, -1.0, static_cast<double>(LocationSlots)));
}

// Calls visit(field) for every value of the file, in file order. Both the writer and the
// reader walk this one description, so they cannot drift apart.
template <typename Visit>
void ForEachCacheValue(WeatherState &state, int lastSlot, Visit &&visit)
{
    auto each = [&](std::initializer_list<QString *> fields) {
        for (QString *field : fields)
            visit(*field);
    };

    for (int i = 0; i <= lastSlot; ++i) {
        CheckIndex(i, LocationSlots, "CurrentObservations");
        CurrentObservation &o = state.CurrentObservations[i];
        each({&o.ObsTimeLocal, &o.ObsTimeServer, &o.City, &o.State, &o.Lt, &o.Desc, &o.Icon,
              &o.Tf, &o.Df, &o.At, &o.Rh, &o.Ws, &o.Spare, &o.Wd, &o.Vi, &o.Slp});
    }

    for (int i = 0; i <= lastSlot; ++i) {
        CheckIndex(i, LocationSlots, "HourlyForecastTable");
        for (int j = 0; j < HourlySlots; ++j) {
            HourlyForecastSlot &h = state.HourlyForecasts[i][j];
            each({&h.Ut, &h.Lt, &h.Desc, &h.Icon, &h.Tf, &h.Df, &h.Rh, &h.Wd, &h.Ws, &h.At,
                  &h.Rn, &h.Sn, &state.FrameUrls[j]});
        }
        for (int j = 0; j < ExtendedSlots; ++j) {
            ExtendedForecastSlot &x = state.ExtendedForecasts[i][j];
            each({&x.Ut, &x.Spare, &x.Desc, &x.Icon, &x.Th, &x.Tl, &x.Rn, &x.Sn, &x.Wd, &x.Ws});
        }
    }

    for (int i = 0; i <= lastSlot; ++i) {
        CheckIndex(i, LocationSlots, "AlmanacRecords");
        AlmanacRecord &a = state.AlmanacRecords[i];
        each({&a.AverageHigh, &a.AverageLow, &a.SunRise, &a.SunSet, &a.MoonRise, &a.MoonSet});
    }
}

// A server text holding a line break would shift every later line: write it as spaces.
QString OneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

QByteArray AnsiBytes(const QString &text)
{
    QStringEncoder encoder(CacheCodePage);
    return encoder.isValid() ? QByteArray(encoder(text)) : text.toLatin1();
}

// Hands out the file's lines one at a time; a line is ended by CR LF (a bare LF is taken
// too). Asking past the last line is a run-time error.
class LineReader
{
public:
    explicit LineReader(QFile &file) : m_file(file), m_decoder(CacheCodePage) {}

    QString next()
    {
        if (m_file.atEnd())
            throw RuntimeError(QStringLiteral("input past end of file"));
        QByteArray line = m_file.readLine();
        if (m_file.error() != QFileDevice::NoError)
            throw RuntimeError(m_file.errorString());
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        return m_decoder.isValid() ? QString(m_decoder(line)) : QString::fromLatin1(line);
    }

private:
    QFile &m_file;
    QStringDecoder m_decoder;
};

// The zip codes of slots 0..last: the locations whose weather the file holds, slot by slot.
QStringList LocationsOf(const WeatherState &state, int lastSlot)
{
    QStringList zipCodes;
    for (int i = 0; i <= lastSlot; ++i) {
        CheckIndex(i, LocationSlots, "LocationProfiles");
        zipCodes << state.LocationProfiles[i][Profile::ZipCode];
    }
    return zipCodes;
}

// The stamps and the locations of the weather the file now on disk holds (no locations: no
// file, or none known).
void TakeCachedFile(const QString &modelLocal, const QString &modelServer, std::optional<QStringList> locations)
{
    State().CachedModelLocal = modelLocal;
    State().CachedModelServer = modelServer;
    State().CachedLocations = std::move(locations);
}

// The read failed: make every later check download again, and drop the damaged file.
// Clearing the slot stamps raises the same run-time error again when L is unusable.
void ForgetCachedStamps(const QString &path)
{
    WeatherState &state = State();
    state.ModelLocal.clear();
    state.ModelServer.clear();
    TakeCachedFile(QString(), QString(), std::nullopt);
    const int last = LastCacheSlot(state.LocationIndexMax);
    for (int i = 0; i <= last; ++i) {
        CheckIndex(i, LocationSlots, "CurrentObservations");
        state.CurrentObservations[i].ObsTimeLocal.clear();
        state.CurrentObservations[i].ObsTimeServer.clear();
    }
    if (QFile::exists(path))
        KillFile(path);
}


} // namespace

QString CacheDataFilePath()
{
    return State().AppPath + QStringLiteral("/skyv.dat");
}

namespace {

// The whole file from State(), and the locations it is for; nothing when LocationIndexMax
// cannot be read.
struct DataFileContent
{
    QByteArray bytes;
    QStringList locations;
};

std::optional<DataFileContent> DataFileBytes()
{
    std::optional<DataFileContent> content;
    EndsSilently([&content] {
        WeatherState &state = State();
        const int last = LastCacheSlot(state.LocationIndexMax);

        QString text;
        text.reserve((last + 1) * 1143 * 16);
        ForEachCacheValue(state, last, [&](const QString &value) {
            text += OneLine(value);
            text += QLatin1String("\r\n");
        });
        content = DataFileContent{AnsiBytes(text), LocationsOf(state, last)};
    });
    return content;
}

CacheWrite CacheWriteOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError: return CacheWrite::Written;
    case QFileDevice::AbortError: return CacheWrite::Skipped; // the write it was to follow failed
    default: return CacheWrite::Failed;
    }
}

} // namespace

CacheWrite WriteDataFile()
{
    // Written beside the old file and renamed over it only once all of it is on disk, so a
    // crash or a full disk leaves the previous cache in place. It holds the user's places:
    // private to the user. A write still on its way goes first.
    FinishBackgroundWrites();
    std::optional<DataFileContent> content = DataFileBytes();
    if (!content)
        return CacheWrite::NothingToWrite;
    if (WriteFileAtomically(CacheDataFilePath(), content->bytes, FileAccess::Private) != QFileDevice::NoError)
        return CacheWrite::Failed;
    TakeCachedFile(State().ModelLocal, State().ModelServer, std::move(content->locations));
    return CacheWrite::Written;
}

BackgroundWrite WriteDataFileInBackground(std::function<void(CacheWrite)> done, BackgroundWrite onlyAfter)
{
    std::optional<DataFileContent> content = DataFileBytes();
    if (!content) {
        if (done)
            done(CacheWrite::NothingToWrite);
        return {};
    }
    return WriteFileInBackground(
        CacheDataFilePath(), content->bytes, FileAccess::Private,
        [modelLocal = State().ModelLocal, modelServer = State().ModelServer,
         locations = std::move(content->locations), done = std::move(done)](QFileDevice::FileError error) {
            if (error == QFileDevice::NoError)
                TakeCachedFile(modelLocal, modelServer, locations);
            if (done)
                done(CacheWriteOf(error));
        },
        std::move(onlyAfter));
}

bool DataFileHoldsTheLocations()
{
    // Until the outcome of a write on its way has come back, what the file holds is not known.
    const WeatherState &state = State();
    if (BackgroundWritesPending() || !state.CachedLocations)
        return false;
    bool same = false;
    EndsSilently([&] { same = LocationsOf(state, LastCacheSlot(state.LocationIndexMax)) == *state.CachedLocations; });
    return same;
}

void KillDataFile()
{
    // A write given before would otherwise rename a new file in after the deletion.
    FinishBackgroundWrites();
    KillFile(CacheDataFilePath());
    TakeCachedFile(QString(), QString(), std::nullopt);
}

void ForgetDataFile()
{
    FinishBackgroundWrites();
    ForgetCachedStamps(CacheDataFilePath());
}

void ReadDataFile()
{
    FinishBackgroundWrites();
    const QString path = CacheDataFilePath();
    try {
        WeatherState &state = State();
        const int last = LastCacheSlot(state.LocationIndexMax);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw RuntimeError(QStringLiteral("cannot open %1").arg(path));
        LineReader lines(file);
        ForEachCacheValue(state, last, [&](QString &field) { field = lines.next(); });
        TakeCachedFile(state.ModelLocal, state.ModelServer, LocationsOf(state, last));
    } catch (const RuntimeError &) {
        ForgetCachedStamps(path);
    }
}
