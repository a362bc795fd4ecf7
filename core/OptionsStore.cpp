/*
 * Keeps the option values in arrays indexed by the enums and calls Changed after each real change.
 * setValue and runPositionRule call each other: a changed position box sets its partners, whose
 * own rules run in turn until a box already holds the wanted value. The constructor alone fills
 * the lists, so their indexes keep their meaning.
 */
#include "core/OptionsStore.h"

#include "core/RuntimeError.h"

namespace {

// Includes last when the steps land on it: 10, 60, 5 gives 11 entries, 10 to 60.
QStringList Minutes(int first, int last, int step)
{
    QStringList entries;
    for (int minutes = first; minutes <= last; minutes += step)
        entries << QString::number(minutes);
    return entries;
}

size_t At(OptionBox box)
{
    return static_cast<size_t>(box);
}

size_t At(OptionList list)
{
    return static_cast<size_t>(list);
}

} // namespace

OptionsStore::OptionsStore()
{
    m_entries[At(OptionList::NWSIndexMax)] = Minutes(2, 10, 1);
    m_entries[At(OptionList::NexradIndexMax)] = Minutes(10, 60, 5);
    m_entries[At(OptionList::ForecastIndexMax)] = Minutes(5, 60, 5);
    m_entries[At(OptionList::CurrentConditionsIndexMax)] = Minutes(5, 60, 5);
}

QString OptionsStore::text(OptionText box) const
{
    return m_texts[static_cast<size_t>(box)];
}

void OptionsStore::setText(OptionText box, const QString &text)
{
    QString &held = m_texts[static_cast<size_t>(box)];
    if (held == text)
        return;
    held = text;
    notify();
}

int OptionsStore::value(OptionBox box) const
{
    return m_boxes[At(box)];
}

void OptionsStore::setValue(OptionBox box, int value)
{
    if (value != 0 && value != 1)
        throw RuntimeError(QStringLiteral("invalid check box value %1").arg(value));
    int &held = m_boxes[At(box)];
    if (held == value)
        return; // no change, no rule: this is what ends the rules' chain
    // Stored before the rule runs, so a rule that leads back to this box finds its value in place.
    // Changed also comes first, so a listener may briefly see both screen positions checked.
    held = value;
    notify();
    runPositionRule(box);
}

void OptionsStore::runPositionRule(OptionBox box)
{
    const bool checked = value(box) == 1;
    switch (box) {
    // Checking this while the bottom box is 1 clears that one, whose rule asks for 1 here and
    // stops.
    case OptionBox::TopScreenPosition:
        if (checked) {
            setValue(OptionBox::BottomScreenPosition, 0);
            setValue(OptionBox::AlwaysOnTop, 0);
        } else {
            setValue(OptionBox::BottomScreenPosition, 1);
        }
        break;
    case OptionBox::BottomScreenPosition:
        setValue(OptionBox::TopScreenPosition, checked ? 0 : 1);
        break;
    case OptionBox::AlwaysOnTop:
        if (checked) {
            setValue(OptionBox::TopScreenPosition, 0);
            // Needed when all boxes are still 0: the top box doesn't change then, so its rule
            // never sets this one.
            setValue(OptionBox::BottomScreenPosition, 1);
        }
        break;
    default:
        break;
    }
}

const QStringList &OptionsStore::entries(OptionList list) const
{
    return m_entries[At(list)];
}

int OptionsStore::listIndex(OptionList list) const
{
    return m_listIndexes[At(list)];
}

void OptionsStore::setListIndex(OptionList list, int index)
{
    if (index < -1 || index >= entries(list).size())
        throw RuntimeError(QStringLiteral("list index %1 out of range").arg(index));
    if (m_listIndexes[At(list)] == index)
        return;
    m_listIndexes[At(list)] = index;
    notify();
}

QString OptionsStore::selectedText(OptionList list) const
{
    const int index = listIndex(list);
    return index < 0 ? QString() : entries(list).at(index);
}

void OptionsStore::notify()
{
    if (Changed)
        Changed();
}
