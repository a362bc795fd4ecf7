/*
 * Compares the two typed addresses and carries the stored options out to the e-mail globals, the
 * profile report and the ticker strip. ApplySystemOptions does not check the addresses itself, so
 * its caller has to get Passed from CheckEmailPair first.
 */
#include "setup/SystemOptions.h"

#include "core/SettingsKeys.h"
#include "core/TickerPlacement.h"
#include "core/WeatherState.h"

#include <algorithm>

namespace {

bool HoldsControlCharacter(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

EmailCheck CheckEmailPair(const QString &first, const QString &second)
{
    // Emptiness is tested first, so two empty boxes, though equal, give Missing.
    if (first.isEmpty() || second.isEmpty())
        return EmailCheck::Missing;
    // Scanning one text is enough, because the scan is reached only when both are equal.
    if (first != second || HoldsControlCharacter(first))
        return EmailCheck::Invalid;
    return EmailCheck::Passed;
}

bool ApplySystemOptions(MainLoopServices &services)
{
    WeatherState &state = State();
    const OptionsStore &options = state.SystemOptions;
    state.EmailAddress = options.text(OptionText::Email1Value);
    state.EmailOption = QString::number(options.value(OptionBox::EmailOptionValue));
    services.SendUserProfile();

    if (options.value(OptionBox::ShowTicker) == 0)
        services.HideTicker();
    else
        services.ShowTicker();
    const WorkArea area = services.SysInfoWorkArea();
    services.MoveTicker(DockedTickerTop(area, TickerDockedAtTop(), services.TickerHeight()), 0);
    services.SetTickerTopMost(options.value(OptionBox::AlwaysOnTop) != 0);

    return SaveOptionsKey();
}
