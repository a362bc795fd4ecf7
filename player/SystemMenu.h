#pragma once
// The system menu of a window, kept as a small model: Linux window managers have no menu the
// program could reach, so the window-style helper keeps its own list of items, greys and
// removes them, and pops it up as a menu of its own when asked. One model belongs to each
// window; every helper attached to that window works on the same one.

#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

namespace SysCommand {
constexpr std::uint32_t Size = 0xF000;
constexpr std::uint32_t Move = 0xF010;
constexpr std::uint32_t Minimize = 0xF020;
constexpr std::uint32_t Maximize = 0xF030;
constexpr std::uint32_t Close = 0xF060;
constexpr std::uint32_t Restore = 0xF120;
constexpr std::uint32_t Separator = 0;
}

struct SystemMenuItem
{
    std::uint32_t Id = 0;  // command; Separator for a separator line
    int State = 0;         // 0 enabled, 1 greyed
    QString Text;
};

class SystemMenu
{
public:
    // Restore, Move, Size, Minimize, Maximize, a separator and Close.
    static SystemMenu Standard();

    const QList<SystemMenuItem> &Items() const { return m_items; }
    int Count() const { return int(m_items.size()); }
    const SystemMenuItem &At(int position) const { return m_items.at(position); }

    // Position of the first item whose command is MenuID or MenuID with bit 15 cleared (a
    // greyed item carries that form); -1 when there is none.
    int Find(std::uint32_t MenuID) const;
    // Enables or greys an item; a greyed item's command loses bit 15, so a later call finds
    // it again and gives it back. Nothing happens when the item is missing.
    void EnableItem(std::uint32_t MenuID, bool Enable);
    // Removes the item at a position; false when there is none.
    bool RemoveByPosition(int position);

private:
    QList<SystemMenuItem> m_items;
};

// The model of a window, made standard on first use and kept with the window.
SystemMenu &SystemMenuOf(QWidget *window);
