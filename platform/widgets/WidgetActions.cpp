#include "platform/widgets/WidgetActions.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// Runs `action` as an action; when it had to be held, only if `stillThere` says so once its
// time comes.
template <typename StillThere>
void RunUnlessGone(ActionKey key, std::function<void()> action, StillThere stillThere)
{
    auto held = std::make_shared<bool>(false);
    const bool ran = RunAction(key, [held, action = std::move(action), stillThere] {
        if (*held && !stillThere())
            return;
        action();
    });
    if (!ran)
        *held = true;
}

} // namespace

void RunClickAction(QWidget &source, std::function<void()> action)
{
    RunUnlessGone(nullptr, std::move(action), [w = QPointer<QWidget>(&source)] {
        return w && w->isEnabled() && w->isVisible();
    });
}

void RunTickAction(QTimer &timer, std::function<void()> action)
{
    RunUnlessGone(&timer, std::move(action), [t = QPointer<QTimer>(&timer)] { return t && t->isActive(); });
}
