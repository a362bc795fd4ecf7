#pragma once
// The window-style helper: attached to one top-level window, it changes that window's frame.
// The style calls map to Qt window flags (title bar, system-menu hint, minimise and maximise
// buttons, context help, tool window, stays-on-top); the sizing frame maps to the window's
// size limits; the system menu is a model of its own (SystemMenu.h). Reads look at the window
// each time, so they report its present state, whoever changed it.
//
// Optionally it drags the window by any point of its surface with the left button (AutoDrag)
// and opens the system menu on a right-button release (AutoSysMenu); the window's own mouse
// handlers run as well.

#include <QObject>
#include <QPointer>
#include <cstdint>

class QWidget;

class WindowStyle : public QObject
{
    Q_OBJECT
public:
    explicit WindowStyle(QObject *parent = nullptr);

    bool AutoDrag() const { return m_autoDrag; }
    void SetAutoDrag(bool on) { m_autoDrag = on; }
    bool AutoSysMenu() const { return m_autoSysMenu; }
    void SetAutoSysMenu(bool on) { m_autoSysMenu = on; }

    // Attaches a top-level window. Anything else (no window, a child widget, another object)
    // sets the handle to 0 and leaves the attached window as it was.
    void SetClient(QObject *object);
    QWidget *Client() const { return m_client; }
    // The attached window's handle; 0 before the first attachment.
    quintptr hWnd() const { return m_handle; }

    bool ControlBox() const;
    void SetControlBox(bool on);
    bool MaxButton() const;
    void SetMaxButton(bool on);
    bool MinButton() const;
    void SetMinButton(bool on);
    // Whether the system menu's Move item is enabled (true when there is none).
    bool Moveable() const;
    void SetMoveable(bool on);
    // Sizeable is the window's size freedom: false fixes it at its present size.
    bool Sizeable() const;
    void SetSizeable(bool on);
    // X11 task bars leave out tool windows, so ShowInTaskbar and ToolWindow are the two sides
    // of one window type.
    bool ShowInTaskbar() const;
    void SetShowInTaskbar(bool on);
    bool Titlebar() const;
    void SetTitlebar(bool on);
    bool ToolWindow() const;
    void SetToolWindow(bool on);
    // Always on top. Writing keeps the window's position, size and activation.
    bool TopMost() const;
    void SetTopMost(bool on);
    bool WhatsThisButton() const;
    void SetWhatsThisButton(bool on);

    void EnableMenuItem(std::uint32_t MenuID, bool Enable);
    void Redraw();
    void RemoveMenuItem(std::uint32_t MenuID);
    // Pops the system menu up at a screen point. Coordinates outside -32768..32767 are an
    // overflow, a run-time error (RuntimeError) for the caller.
    void ShowSysMenu(long long X, long long Y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Hint(unsigned hint) const;
    void SetHint(unsigned hint, bool on);

    QPointer<QWidget> m_client;
    quintptr m_handle = 0;
    bool m_autoDrag = false;
    bool m_autoSysMenu = false;
};
