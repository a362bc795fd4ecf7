/*
 * Keeps a list of texts with at most one selected, -1 meaning none. Changed follows every edit,
 * once items and index agree; Click follows only setListIndex, even when the index stays the same.
 */
#include "core/SelectionList.h"

#include "core/RuntimeError.h"

QString SelectionList::text() const
{
    return m_listIndex < 0 ? QString() : m_items.at(m_listIndex);
}

void SelectionList::addItem(const QString &item)
{
    m_items.append(item);
    notify();
}

void SelectionList::removeItem(int index)
{
    CheckIndex(index, listCount(), "SelectionList");
    m_items.removeAt(index);
    // With 3 selected, removing 1 makes the index 2, so the same item stays selected.
    if (m_listIndex == index)
        m_listIndex = -1;
    else if (m_listIndex > index)
        --m_listIndex;
    notify();
}

void SelectionList::clear()
{
    m_items.clear();
    m_listIndex = -1;
    notify();
}

void SelectionList::setListIndex(int index)
{
    if (index != -1)
        CheckIndex(index, listCount(), "SelectionList");
    m_listIndex = index;
    notify();
    if (Click)
        Click();
}

void SelectionList::notify()
{
    if (Changed)
        Changed();
}
