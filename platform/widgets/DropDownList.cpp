/*
 * Keeps a combo box's selection in step with m_programIndex, the entry the program last set. A
 * user's choice passes from UserChose through RunAction to SelectChosen and ends in SetListIndex,
 * the one place that emits Click. The methods that edit entries block the box's signals meanwhile
 * and record the resulting index.
 */
#include "platform/widgets/DropDownList.h"

#include "platform/ActionQueue.h"

#include <QPointer>
#include <QSignalBlocker>

DropDownList::DropDownList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // activated() is the user's choice only; code goes through SetListIndex.
    connect(this, &QComboBox::activated, this, &DropDownList::UserChose);
}

void DropDownList::UserChose(int index)
{
    const QString text = itemText(index);
    // The text travels with the index because entries may shift before a held choice runs; the
    // QPointer covers a list destroyed by then.
    const bool ran = RunAction(this, [list = QPointer<DropDownList>(this), index, text] {
        if (list)
            list->SelectChosen(index, text);
    });
    if (!ran) {
        // Until the choice runs, the list shows what the program holds: the running action
        // reads it.
        const QSignalBlocker quiet(this);
        setCurrentIndex(m_programIndex);
    }
}

void DropDownList::SelectChosen(int index, const QString &text)
{
    if (!isEnabled())
        return;
    // If entry 0 went meanwhile, a choice of 2 now sits at 1, and findText locates it.
    const int at = index < count() && itemText(index) == text
        ? index
        : findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        (void)SetListIndex(at);
}

bool DropDownList::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        return false;
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
        m_programIndex = index;
    }
    // Emitted outside the blocker's scope, as a blocked list would send nothing, and after
    // m_programIndex is set, so a nested handler finds the new state.
    emit Click();
    return true;
}

void DropDownList::AddItem(const QString &text)
{
    const int selected = currentIndex();
    const QSignalBlocker quiet(this);
    addItem(text);
    // A combo box selects the first entry added to an empty list; a list does not.
    if (currentIndex() != selected)
        setCurrentIndex(selected);
    m_programIndex = currentIndex();
}

bool DropDownList::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return false;
    const int selected = currentIndex();
    const QSignalBlocker quiet(this);
    removeItem(index);
    // With 3 selected, removing 1 selects 2.
    if (selected == index)
        setCurrentIndex(-1);
    else
        setCurrentIndex(selected > index ? selected - 1 : selected);
    m_programIndex = currentIndex();
    return true;
}

void DropDownList::Clear()
{
    const QSignalBlocker quiet(this);
    clear();
    m_programIndex = -1;
}

void DropDownList::ShowEntries(const QStringList &entries, int index)
{
    const QSignalBlocker quiet(this);
    bool same = count() == entries.size();
    for (int i = 0; same && i < count(); ++i)
        same = itemText(i) == entries.at(i);
    if (!same) {
        clear();
        addItems(entries);
    }
    // An index out of range, such as 5 among 3 entries, shows no selection.
    setCurrentIndex(index >= -1 && index < count() ? index : -1);
    m_programIndex = currentIndex();
}
