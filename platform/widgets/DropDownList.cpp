#include "platform/widgets/DropDownList.h"

#include <QSignalBlocker>

DropDownList::DropDownList(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // activated() is the user's choice only; code goes through SetListIndex.
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

bool DropDownList::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        return false;
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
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
}

bool DropDownList::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return false;
    const int selected = currentIndex();
    const QSignalBlocker quiet(this);
    removeItem(index);
    if (selected == index)
        setCurrentIndex(-1);
    else
        setCurrentIndex(selected > index ? selected - 1 : selected);
    return true;
}

void DropDownList::Clear()
{
    const QSignalBlocker quiet(this);
    clear();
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
    setCurrentIndex(index >= -1 && index < count() ? index : -1);
}
