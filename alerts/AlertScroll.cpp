/*
 * Puts alert texts on the ticker strip and restores the strip when a button stops a scroll. Both
 * kinds of scroll take the same path: the text is cut to length, made into a page with the kind's
 * colours and given to the ticker, and only then is the strip shown.
 */
#include "alerts/AlertScroll.h"

#include "alerts/ScrollPages.h"
#include "core/WeatherState.h"
#include "player/MainLoopServices.h"

namespace {

const QString AlertFontSize = QStringLiteral("18");

void ShowScroll(MainLoopServices &services, const QString &page)
{
    services.SetTickerText(page);
    services.ShowTicker();
}

} // namespace

QString ShownScrollText(const QString &Text)
{
    if (Text.size() <= ShownScrollCharacters)
        return Text;
    qsizetype length = ShownScrollCharacters;
    // Cutting after a high surrogate would split a pair: if character 65536 is one, 65535
    // characters are kept.
    if (Text.at(length - 1).isHighSurrogate())
        --length;
    return Text.left(length);
}

QString WarningSoundFile()
{
    return State().AppPath + QStringLiteral("/wav/warning.wav");
}

void ShowNWSScroll(MainLoopServices &services, const QString &Text, const QString &SoundFile)
{
    ShowScroll(services, TickerScrollHTML(ShownScrollText(Text), SoundFile, QStringLiteral("FF0000"),
                                          QStringLiteral("FFFF00"), AlertFontSize));
}

void ShowPersonalScroll(MainLoopServices &services, const QString &Text, const QString &SoundFile)
{
    ShowScroll(services, TickerScrollHTML(ShownScrollText(Text), SoundFile, QStringLiteral("FFFF00"),
                                          QStringLiteral("000000"), AlertFontSize));
}

bool TickerOptionShown()
{
    return State().SystemOptions.value(OptionBox::ShowTicker) == 1;
}

void ReplaceStoppedScroll(MainLoopServices &services)
{
    if (!TickerOptionShown()) {
        services.HideTicker();
    } else {
        State().ClockValues.TickerElapsed = -1; // the next rotation call is a step
        services.TickerDisplay();
    }
    // Comes last and on both paths, so nothing the steps above do to the enabled state outlasts
    // it.
    services.SetTickerEnabled(false);
}
