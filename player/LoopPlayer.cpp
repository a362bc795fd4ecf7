/*
 * Works out button settings, timer interval, next list index and title texts from arguments and
 * constants alone; no state is kept here, so applying the results is left to the caller.
 */
#include "player/LoopPlayer.h"

#include "core/Numbers.h"
#include "core/RuntimeError.h"

LoopButtons PlayingLoopButtons()
{
    return {ButtonOff(QStringLiteral("play")), ButtonOn(QStringLiteral("stop")),
            ButtonOff(QStringLiteral("back")), ButtonOff(QStringLiteral("next"))};
}

LoopButtons StoppedLoopButtons()
{
    return {ButtonOn(QStringLiteral("play")), ButtonOff(QStringLiteral("stop")),
            ButtonOn(QStringLiteral("back")), ButtonOn(QStringLiteral("next"))};
}

int LoopInterval(const QString &productName, int timeEntries)
{
    // Tested before the count, so this product gets its fixed pace even with no entries, where
    // others throw.
    if (productName == QLatin1String("Reflectivity"))
        return ReflectivityLoopInterval;
    if (timeEntries <= 0)
        throw RuntimeError(QStringLiteral("division by zero: a loop of no time entries"));
    // The constant is a double, so the fraction lasts until the rounding: 7 entries give 1428.57,
    // hence 1429.
    return int(RoundHalfEven(LoopPassMilliseconds / timeEntries));
}

int BackIndex(int listIndex)
{
    return listIndex - 1 < 0 ? 0 : listIndex - 1;
}

int NextIndex(int listIndex, int listCount)
{
    // An empty list also gives 0, which is then no valid entry.
    return listIndex + 1 >= listCount ? 0 : listIndex + 1;
}

QString LoopTitleLine(const QString &productName, const QString &timeText)
{
    return productName + QLatin1Char(' ') + timeText;
}

std::optional<QString> DownloadProgressLine(qint64 Received, qint64 Total)
{
    // Also keeps zero and negative sizes out of the division below.
    if (Total <= 100)
        return std::nullopt;
    // Computed wide, so that 100 x Received cannot overflow for any count.
    const auto percent = qint64(static_cast<__int128>(Received) * 100 / Total);
    // Not capped: 999 of 1000 bytes shows 99%, and more bytes than Total would show over 100%.
    return QStringLiteral("downloading image ..... ") + QString::number(percent) + QLatin1Char('%');
}
