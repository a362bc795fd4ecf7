#include "platform/widgets/ShowAfterPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int LongestWaitMs = 500;

// A child of the window to show, watching the window that paints first.
class PendingShow : public QObject
{
public:
    PendingShow(QWidget &window, QWidget &first) : QObject(&window), m_window(&window), m_first(&first)
    {
        setObjectName(QStringLiteral("PendingShow"));
        first.installEventFilter(this);
        QTimer::singleShot(LongestWaitMs, this, [this] { ShowNow(); });
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_first) {
            if (event->type() == QEvent::Paint && !m_painted) {
                // After the whole paint and its hand-over to the display, from a timer rather
                // than a posted call: posted calls run before the timers that are due by then.
                m_painted = true;
                QTimer::singleShot(1, Qt::PreciseTimer, this, [this] { ShowNow(); });
            } else if (event->type() == QEvent::Hide) {
                ShowNow();
            }
        }
        return false;
    }

private:
    void ShowNow()
    {
        if (m_done)
            return;
        m_done = true;
        if (m_first)
            m_first->removeEventFilter(this);
        QWidget *window = m_window;
        deleteLater();
        setParent(nullptr); // no longer pending for ShowPending
        if (window)
            window->show();
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_first;
    bool m_painted = false;
    bool m_done = false;
};

PendingShow *PendingOf(const QWidget &window)
{
    return window.findChild<PendingShow *>(QStringLiteral("PendingShow"), Qt::FindDirectChildrenOnly);
}

bool OnScreen(const QWidget &first)
{
    const QWindow *handle = first.windowHandle();
    return handle && handle->isExposed();
}

} // namespace

void ShowAfterFirstPaint(QWidget &window, QWidget &first)
{
    if (window.isVisible() || PendingOf(window))
        return;
    if (!first.isVisible() || OnScreen(first)) {
        window.show();
        return;
    }
    new PendingShow(window, first);
}

bool ShowPending(const QWidget &window)
{
    return PendingOf(window) != nullptr;
}

void CancelPendingShow(QWidget &window)
{
    delete PendingOf(window);
}
