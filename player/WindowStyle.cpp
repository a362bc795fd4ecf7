/*
 * Reads and changes the look and behaviour of one client window through Qt's window flags, its
 * size limits and its system menu model. SetClient comes first: it ties the object to a top-level
 * window and watches that window's mouse events, and without a client the setters do nothing. Most
 * setters build a new flag set, apply it through ApplyFlags and ask for a repaint, and those with
 * a matching menu item grey or enable it too. The event filter starts a window move on a left
 * press and opens the system menu on a right release, when those options are on.
 */
#include "player/WindowStyle.h"

#include "core/RuntimeError.h"
#include "platform/widgets/MouseCodes.h"
#include "player/SystemMenu.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
constexpr Qt::WindowFlags DefaultDecorations = Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

// The hints in force: without CustomizeWindowHint a window has the default decorations.
Qt::WindowFlags EffectiveFlags(const QWidget *w)
{
    // Frameless windows are left out, as they have no decorations to assume.
    Qt::WindowFlags f = w->windowFlags();
    if (!(f & Qt::CustomizeWindowHint) && !(f & Qt::FramelessWindowHint))
        f |= DefaultDecorations;
    return f;
}

// Applies new flags. A window that is already on the screen gets them in place, so it stays
// where it is, as large as it is, shown or hidden, and active or not; re-creating it (what
// QWidget::setWindowFlags does) would hide it and drop its activation.
void ApplyFlags(QWidget *w, Qt::WindowFlags flags)
{
    if (w->windowFlags() == flags)
        return;
    // Both calls are needed: overrideWindowFlags changes just the widget's own record, and
    // setFlags passes the flags to the window on the screen.
    if (QWindow *handle = w->windowHandle()) {
        w->overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        w->setWindowFlags(flags);
    }
}

void SetWindowType(QWidget *w, Qt::WindowType type)
{
    Qt::WindowFlags f = w->windowFlags();
    // Window types share bits, and Qt::Tool contains the bit of Qt::Window. Without clearing the
    // mask, going from Tool back to Window would leave the type at Tool.
    f &= ~Qt::WindowType_Mask;
    f |= type;
    ApplyFlags(w, f);
}
}

WindowStyle::WindowStyle(QObject *parent) : QObject(parent) {}

void WindowStyle::SetClient(QObject *object)
{
    // An object that is null or not a top-level widget leaves the handle at 0.
    m_handle = 0;
    auto *window = qobject_cast<QWidget *>(object);
    if (!window || !window->isWindow())
        return;
    // Takes the filter off the former client, so its mouse events no longer come here.
    if (m_client)
        m_client->removeEventFilter(this);
    m_client = window;
    // winId() creates the native window if there is none yet. From then on windowHandle() answers,
    // and ApplyFlags can change the flags in place.
    m_handle = window->winId();
    window->installEventFilter(this);
}

bool WindowStyle::Hint(unsigned hint) const
{
    return m_client && (EffectiveFlags(m_client) & Qt::WindowFlags(hint));
}

void WindowStyle::SetHint(unsigned hint, bool on)
{
    if (!m_client)
        return;
    // Once CustomizeWindowHint is set, Qt gives the window just the hints that are named. The
    // default ones are therefore written out first; otherwise switching off the minimize button
    // would also take the title, the menu and the other buttons.
    Qt::WindowFlags f = EffectiveFlags(m_client) | Qt::CustomizeWindowHint;
    f.setFlag(Qt::WindowType(hint), on);
    ApplyFlags(m_client, f);
    Redraw();
}

bool WindowStyle::ControlBox() const { return Hint(Qt::WindowSystemMenuHint); }
void WindowStyle::SetControlBox(bool on) { SetHint(Qt::WindowSystemMenuHint, on); }

bool WindowStyle::MaxButton() const { return Hint(Qt::WindowMaximizeButtonHint); }
void WindowStyle::SetMaxButton(bool on)
{
    SetHint(Qt::WindowMaximizeButtonHint, on);
    // Keeps the menu in step with the button, so a window without the button does not offer the
    // command either.
    EnableMenuItem(SysCommand::Maximize, on);
}

bool WindowStyle::MinButton() const { return Hint(Qt::WindowMinimizeButtonHint); }
void WindowStyle::SetMinButton(bool on)
{
    SetHint(Qt::WindowMinimizeButtonHint, on);
    EnableMenuItem(SysCommand::Minimize, on);
}

bool WindowStyle::Moveable() const
{
    if (!m_client)
        return true;
    const SystemMenu &menu = SystemMenuOf(m_client);
    const int position = menu.Find(SysCommand::Move);
    // The model is the only place where this setting is kept. A Move item that was removed counts
    // as moveable.
    return position < 0 || menu.At(position).State == 0;
}
void WindowStyle::SetMoveable(bool on) { EnableMenuItem(SysCommand::Move, on); }

bool WindowStyle::Sizeable() const
{
    // A fixed size is one whose minimum and maximum are equal, which is what SetSizeable(false)
    // sets up.
    return m_client && m_client->minimumSize() != m_client->maximumSize();
}
void WindowStyle::SetSizeable(bool on)
{
    EnableMenuItem(SysCommand::Size, on);
    if (!m_client)
        return;
    if (on) {
        m_client->setMinimumSize(0, 0);
        m_client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Freezes the window at the size it has now.
        m_client->setFixedSize(m_client->size());
    }
    Redraw();
}

bool WindowStyle::ShowInTaskbar() const
{
    return m_client && m_client->windowType() != Qt::Tool;
}
void WindowStyle::SetShowInTaskbar(bool on)
{
    if (!m_client)
        return;
    // Hidden while it changes, then shown in its normal state (also when it was hidden).
    m_client->hide();
    // The taskbar setting and the tool window setting are the same window type, so changing one
    // changes what the other reports.
    SetWindowType(m_client, on ? Qt::Window : Qt::Tool);
    Redraw();
    m_client->showNormal();
}

bool WindowStyle::Titlebar() const
{
    // The frameless flag overrules a title hint that may still be set.
    return m_client && !(m_client->windowFlags() & Qt::FramelessWindowHint)
        && (EffectiveFlags(m_client) & Qt::WindowTitleHint);
}
void WindowStyle::SetTitlebar(bool on)
{
    if (!m_client)
        return;
    Qt::WindowFlags f = EffectiveFlags(m_client) | Qt::CustomizeWindowHint;
    // The two flags move in opposite directions, so a window is never asked to be frameless and
    // titled at once.
    f.setFlag(Qt::FramelessWindowHint, !on);
    f.setFlag(Qt::WindowTitleHint, on);
    ApplyFlags(m_client, f);
    Redraw();
}

bool WindowStyle::ToolWindow() const
{
    return m_client && m_client->windowType() == Qt::Tool;
}
void WindowStyle::SetToolWindow(bool on)
{
    if (!m_client)
        return;
    SetWindowType(m_client, on ? Qt::Tool : Qt::Window);
    Redraw();
}

bool WindowStyle::TopMost() const
{
    return m_client && (m_client->windowFlags() & Qt::WindowStaysOnTopHint);
}
void WindowStyle::SetTopMost(bool on)
{
    if (!m_client)
        return;
    // Starts from the raw flags: staying on top is no decoration, so the default ones need not be
    // written out.
    Qt::WindowFlags f = m_client->windowFlags();
    f.setFlag(Qt::WindowStaysOnTopHint, on);
    ApplyFlags(m_client, f);
}

bool WindowStyle::WhatsThisButton() const { return Hint(Qt::WindowContextHelpButtonHint); }
void WindowStyle::SetWhatsThisButton(bool on) { SetHint(Qt::WindowContextHelpButtonHint, on); }

void WindowStyle::EnableMenuItem(std::uint32_t MenuID, bool Enable)
{
    if (m_client)
        SystemMenuOf(m_client).EnableItem(MenuID, Enable);
}

void WindowStyle::Redraw()
{
    if (m_client)
        m_client->update();
}

void WindowStyle::RemoveMenuItem(std::uint32_t MenuID)
{
    if (!m_client)
        return;
    SystemMenu &menu = SystemMenuOf(m_client);
    if (MenuID == SysCommand::Minimize) {
        SetMinButton(false);
    } else if (MenuID == SysCommand::Maximize) {
        SetMaxButton(false);
    } else if (MenuID == SysCommand::Close) {
        // The line just above Close goes with it.
        const int close = menu.Find(SysCommand::Close);
        // In the standard menu Close is at 6 and the line at 5. Removing the line moves Close to
        // 5, which is why the last call below looks it up again. If Close comes first, position -1
        // removes nothing.
        if (close >= 0)
            menu.RemoveByPosition(close - 1);
    }
    // By command, also when the item is greyed (its command then lacks bit 15): removing
    // Minimize or Maximize greys it first.
    menu.RemoveByPosition(menu.Find(MenuID));
}

void WindowStyle::ShowSysMenu(long long X, long long Y)
{
    // Coordinates must fit 16 bits. This is checked before the client, so a bad position is an
    // error even when no window is attached.
    if (X < -32768 || X > 32767 || Y < -32768 || Y > 32767)
        throw RuntimeError(QStringLiteral("overflow"));
    if (!m_client)
        return;
    QWidget *window = m_client;
    // popup() returns at once, so the menu has to outlive this call: it is made on the heap and
    // deletes itself on closing.
    auto *popup = new QMenu(window);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    for (const SystemMenuItem &item : SystemMenuOf(window).Items()) {
        if (item.Id == SysCommand::Separator) {
            popup->addSeparator();
            continue;
        }
        QAction *action = popup->addAction(item.Text);
        action->setEnabled(item.State == 0);
        // Copied, because the action runs later, when the model's item may have changed or gone. A
        // greyed item's command matches no case below, but its action is disabled anyway.
        const std::uint32_t command = item.Id;
        connect(action, &QAction::triggered, window, [window, command] {
            QWindow *handle = window->windowHandle();
            switch (command) {
            case SysCommand::Restore: window->showNormal(); break;
            case SysCommand::Move: if (handle) handle->startSystemMove(); break;
            case SysCommand::Size:
                if (handle) handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
                break;
            case SysCommand::Minimize: window->showMinimized(); break;
            case SysCommand::Maximize: window->showMaximized(); break;
            case SysCommand::Close: window->close(); break;
            default: break;
            }
        });
    }
    popup->popup(QPoint(int(X), int(Y)));
}

bool WindowStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_client)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (MouseButtonCode(mouse->buttons() | mouse->button()) == MouseCode::Left && m_autoDrag
            && m_client->windowHandle())
            m_client->windowHandle()->startSystemMove();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // On a release, buttons() no longer holds the button that was let go, so button() is added
        // to see it.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = QCursor::pos();
        // ShowSysMenu can throw for a cursor position beyond 16 bits, and an exception must not
        // travel through Qt's event delivery.
        if (MouseButtonCode(mouse->buttons() | mouse->button()) == MouseCode::Right && m_autoSysMenu)
            EndsSilently([&] { ShowSysMenu(at.x(), at.y()); });
    }
    return false; // the window's own handlers run as well
}
