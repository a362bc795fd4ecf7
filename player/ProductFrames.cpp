/*
 * Turns a product's catalogue fields into image addresses and temp file paths, judges whether a
 * kept copy is recent enough, and places location marks on the map image. ListProductFrames
 * branches on the code; each branch builds names from the stem, sector, run and hour and hands
 * them to WriteFrame, which fills both lists in the shared State(). The sector, the run names and
 * the map bounds must already be in State().Player when these functions run.
 */
#include "player/ProductFrames.h"

#include "core/DateText.h"
#include "core/Numbers.h"
#include "core/PlainFileName.h"
#include "core/RuntimeError.h"
#include "core/WeatherState.h"
#include "player/MapProjection.h"

#include <QFileInfo>
#include <cstdlib>

namespace {

// Writes entry `index` of both lists for the frame `name`.
void WriteFrame(int index, const QString &name)
{
    // Index and name are both checked before either list is touched, so a rejected frame never
    // leaves an address without its matching file path.
    CheckIndex(index, FrameSlots, "FrameUrls");
    if (!IsPlainFileName(name))
        throw RuntimeError(QStringLiteral("frame name is not a plain file name: %1").arg(name));
    WeatherState &state = State();
    state.FrameUrls[index] = state.Hosts.ImageServer + name;
    state.FrameFiles[index] = state.AppPath + QStringLiteral("/temp/") + name;
}

QString Joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char('.'));
}

} // namespace

QString FrameHourText(int hour)
{
    const QString digits = QString::number(hour);
    if (hour < 10)
        return QStringLiteral("00") + digits;
    if (hour < 100)
        return QStringLiteral("0") + digits;
    return digits;
}

FrameChoice ListProductFrames(const QString &Code, const QString &Period, const QString &File,
                              const QString &Type, int SelectedTime)
{
    WeatherState &state = State();
    PlayerState &player = state.Player;
    const QString &F = File;
    const QString &S = player.CurrentSector;
    const QString &T = Type;
    const QString &model = player.ProductModel;
    const QString &modelX = player.ProductModelX;
    auto forecastFrame = [&](int index, const QString &run, int hour) {
        WriteFrame(index, Joined({F, S, run, FrameHourText(hour), T}));
    };

    FrameChoice choice;
    // ToNumber raises an error on text that is not a number, where NumericValue would give 0; a
    // garbled code is therefore not mistaken for code 0.
    const double code = ToNumber(Code);
    if (code == 0 || code == 2 || code == 10) {
        WriteFrame(0, Joined({F, S, T}));
        choice.AlwaysDownload = true;
        player.TimeIndexMax = 0;
    } else if (code == 1) {
        forecastFrame(0, model, 0);
        player.TimeIndexMax = 0;
    } else if (code == 9) {
        forecastFrame(0, model, NumericValue(state.StopHourIndex) == 65 ? 66 : 60);
        player.TimeIndexMax = 0;
    } else if (code == 3) {
        const double period = ToNumber(Period);
        // Hour i goes to entry i - 1, so hours 1 to 18 fill entries 0 to 17. The branches for
        // codes 4 to 8 use entry i instead.
        for (int i = 1; i <= period; ++i)
            forecastFrame(i - 1, model, i);
        choice.Shown = player.HourIndex;
    } else if (code == 4) {
        const double period = ToNumber(Period);
        // Runs at 00z and 12z step to the even half days, the others 6 hours later.
        const int d = (model == QLatin1String("00z") || model == QLatin1String("12z")) ? 0 : 6;
        for (int i = 1; i <= period; ++i) {
            // The limit is tested before d is added. Step 5 gives hour 60 of the first run, or 66
            // when d is 6; step 6 is 72, so it takes hour 84 of modelX whatever d is.
            if (12 * i <= 66)
                forecastFrame(i, model, 12 * i + d);
            else
                forecastFrame(i, modelX, 12 * i + 12);
        }
        // The loop above starts at entry 1, so the first selectable time (0) shows entry 1.
        choice.Shown = SelectedTime + 1;
    } else if (code >= 5 && code <= 8) {
        // One column per code from 5 to 8: A shifts the hours taken from model, B those taken from
        // modelX. Unlike code 4, the shift counts in the limit test. For code 6 (-6 and 0), step 3
        // is 72 - 6 = 66 and still uses model; step 4 is 90, so it takes modelX at 96 + 12 = 108.
        static constexpr int A[] = {-12, -6, 0, 6};
        static constexpr int B[] = {-12, 0, 0, 12};
        const int a = A[static_cast<int>(code) - 5];
        const int b = B[static_cast<int>(code) - 5];
        const double period = ToNumber(Period);
        for (int i = 1; i <= period; ++i) {
            if (24 * i + a <= 66)
                forecastFrame(i, model, 24 * i + a);
            else
                forecastFrame(i, modelX, 24 * i + 12 + b);
        }
        choice.Shown = SelectedTime + 1;
    } else if (code == 11) {
        const int runHour = DateValue(state.ModelServerTrip).time().hour();
        QString run = QStringLiteral("18z");
        // Used for runs other than 00z and 12z. The sign follows the first step, so both starts
        // open on the same hour: from step 1, 12 + 6 = 18; from step 2, 24 - 6 = 18.
        int e = player.TripFrameStart > 1 ? -6 : 6;
        if (runHour == 0 || runHour == 12) {
            run = runHour == 0 ? QStringLiteral("00z") : QStringLiteral("12z");
            e = 0;
        } else if (runHour == 6) {
            run = QStringLiteral("06z");
        }
        const double period = ToNumber(Period);
        for (int i = player.TripFrameStart; i <= period; ++i)
            forecastFrame(i, run, 12 * i + e);
        choice.Shown = player.TripFrameStart + SelectedTime;
    } else {
        throw RuntimeError(QStringLiteral("no frames for code %1").arg(Code));
    }
    // Runs after the lists are filled, so a selection out of range raises the error with the new
    // entries already in place.
    CheckIndex(choice.Shown, FrameSlots, "FrameFiles");
    return choice;
}

bool IsFreshFrameCopy(const QString &path, const QDateTime &now)
{
    const QFileInfo file(path);
    if (!file.exists())
        return false;
    const qint64 seconds = file.lastModified().secsTo(now);
    // A file stamped three hours ahead gives -10800, which the absolute value turns into a fresh
    // copy. Exactly 21600 seconds still counts as fresh.
    return std::llabs(seconds) <= FreshFrameSeconds;
}

QPointF LocationMarkCorner(double Longitude, double Latitude)
{
    const PlayerState &player = State().Player;
    const double width = NumericValue(player.MapImageWidth);
    const double height = NumericValue(player.MapImageHeight);
    // NumericValue gives 0 for a missing or non-numeric size, so this must come before the
    // divisions below.
    if (width == 0 || height == 0)
        throw RuntimeError(QStringLiteral("division by zero: map image size"));
    // Map metres per image pixel.
    const double sx = (player.MapXMax - player.MapXMin) / width;
    const double sy = (player.MapYMax - player.MapYMin) / height;
    if (sx == 0 || sy == 0)
        throw RuntimeError(QStringLiteral("division by zero: map extent"));
    double X = 0;
    double Y = 0;
    LatLongToXY(Longitude, Latitude, X, Y);
    // Image rows grow downwards while map Y grows northwards, so Y is measured from the top edge.
    // With a top edge of 1000 and 2 metres per pixel, Y = 900 lies 50 pixels down and the corner
    // is at 47.
    return {(X - player.MapXMin) / sx - 3, (player.MapYMax - Y) / sy - 3};
}
