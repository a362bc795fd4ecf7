#pragma once
// A drop-down list as the program's code drives it, for windows to bind to: setting the
// selected entry runs the selection handler at once, before the setter returns, even when
// the index does not change; adding entries never selects one; clearing gives -1 without
// running the handler.

#include <QString>
#include <QStringList>
#include <functional>

class SelectionList
{
public:
    const QStringList &items() const { return m_items; }
    int listCount() const { return static_cast<int>(m_items.size()); }
    // The selected entry, -1 when none.
    int listIndex() const { return m_listIndex; }
    // The selected entry's text, "" when none.
    QString text() const;

    void addItem(const QString &item);
    // Removes an entry; the selection follows its entry, and is lost with it (-1), without
    // running the handler. An index outside the list is a run-time error.
    void removeItem(int index);
    void clear();
    // Selects entry `index` (-1 for none) and runs Click; outside the list is a run-time error.
    void setListIndex(int index);

    // The selection handler.
    std::function<void()> Click;
    // Told after every change of entries or selection (a view follows the list through it).
    std::function<void()> Changed;

private:
    void notify();

    QStringList m_items;
    int m_listIndex = -1;
};
