#pragma once
// The options dialog's controls as the live store of the options. Every other part of the
// program reads the options from here; the settings load fills it and the settings save
// writes it back; the dialog's widgets are views bound to it both ways.
//
// Check boxes hold 0 (clear) or 1 (checked). Lists hold their entries (minutes) and the
// selected index, -1 while nothing is selected. The three position boxes keep each other
// consistent: their rules run on every change, also when the settings load sets them.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

enum class OptionText { Email1Value, Email2Value };

enum class OptionBox {
    EmailOptionValue,
    ShowTicker,
    TopScreenPosition,
    BottomScreenPosition,
    AlwaysOnTop,
    ShowCurrentConditions,
    ShowHourlyForecast,
    Show3DayForecast,
    ShowAlmanac,
    AutoConnect,
};

enum class OptionList { NWSIndexMax, NexradIndexMax, ForecastIndexMax, CurrentConditionsIndexMax };

class OptionsStore
{
public:
    static constexpr int BoxCount = 10;
    static constexpr int ListCount = 4;

    OptionsStore();

    QString text(OptionText box) const;
    void setText(OptionText box, const QString &text);

    int value(OptionBox box) const;
    // Sets a check box to 0 or 1; any other value is a run-time error (RuntimeError). A real
    // change of a position box runs its rule, which may change the other two.
    void setValue(OptionBox box, int value);

    const QStringList &entries(OptionList list) const;
    int listIndex(OptionList list) const;
    // Selects an entry, -1 for none; an index outside the entries is a run-time error.
    void setListIndex(OptionList list, int index);
    // The selected entry's text, "" while nothing is selected.
    QString selectedText(OptionList list) const;

    // Told after every change (a view follows the store through it).
    std::function<void()> Changed;

private:
    void runPositionRule(OptionBox box);
    void notify();

    std::array<QString, 2> m_texts;
    std::array<int, BoxCount> m_boxes{};
    std::array<QStringList, ListCount> m_entries;
    std::array<int, ListCount> m_listIndexes{-1, -1, -1, -1};
};
