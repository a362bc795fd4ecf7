/*
 * Keeps a window's menu items as plain data and finds, greys and removes them there. SystemMenuOf
 * hangs one holder object on each window it is asked about and hands out a reference to the model
 * inside, so a change made by one caller is seen by the next.
 */
#include "player/SystemMenu.h"

#include <QObject>
#include <QWidget>

SystemMenu SystemMenu::Standard()
{
    SystemMenu menu;
    menu.m_items = {
        {SysCommand::Restore, 0, QStringLiteral("&Restore")},
        {SysCommand::Move, 0, QStringLiteral("&Move")},
        {SysCommand::Size, 0, QStringLiteral("&Size")},
        {SysCommand::Minimize, 0, QStringLiteral("Mi&nimize")},
        {SysCommand::Maximize, 0, QStringLiteral("Ma&ximize")},
        {SysCommand::Separator, 0, QString()},
        {SysCommand::Close, 0, QStringLiteral("&Close")},
    };
    return menu;
}

int SystemMenu::Find(std::uint32_t MenuID) const
{
    // Greying turns 0xF020 into 0x7020, so a search for 0xF020 has to accept both forms.
    const std::uint32_t greyed = MenuID & ~std::uint32_t(0x8000);
    for (int i = 0; i < Count(); ++i) {
        const std::uint32_t id = m_items.at(i).Id;
        if (id == MenuID || id == greyed)
            return i;
    }
    return -1;
}

void SystemMenu::EnableItem(std::uint32_t MenuID, bool Enable)
{
    const int position = Find(MenuID);
    if (position < 0)
        return;
    SystemMenuItem &item = m_items[position];
    item.State = Enable ? 0 : 1;
    item.Id = Enable ? MenuID : (MenuID & ~std::uint32_t(0x8000));
}

bool SystemMenu::RemoveByPosition(int position)
{
    // Find's -1 may be passed straight in: nothing is removed.
    if (position < 0 || position >= Count())
        return false;
    m_items.removeAt(position);
    return true;
}

namespace {
// Lives as a child of the window, so the model goes with it.
class SystemMenuHolder : public QObject
{
public:
    explicit SystemMenuHolder(QObject *window) : QObject(window)
    {
        setObjectName(QStringLiteral("SystemMenuModel"));
    }
    SystemMenu menu = SystemMenu::Standard();
};
}

SystemMenu &SystemMenuOf(QWidget *window)
{
    // The holder class has no Q_OBJECT, so it is looked up by name as a plain QObject and then
    // cast.
    auto *holder = dynamic_cast<SystemMenuHolder *>(window->findChild<QObject *>(
        QStringLiteral("SystemMenuModel"), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new SystemMenuHolder(window);
    return holder->menu;
}
