/*
 * Ties a drop-down list to its model in both directions: model changes redraw the view, and clicks
 * set the model's index.
 */
#include "player/Lists.h"

#include "core/RuntimeError.h"
#include "core/SelectionList.h"
#include "platform/widgets/DropDownList.h"

#include <QPointer>

void SelectListEntry(DropDownList &list, int index)
{
    if (!list.SetListIndex(index))
        throw RuntimeError(QStringLiteral("list index %1 out of range of %2")
                               .arg(index)
                               .arg(list.objectName()));
}

void BindSelectionList(DropDownList &view, SelectionList &model)
{
    // The model's callback may outlive the view; the guarded pointer then turns it into a no-op.
    QPointer<DropDownList> shown(&view);
    model.Changed = [shown, &model] {
        if (shown)
            shown->ShowEntries(model.items(), model.listIndex());
    };
    model.Changed();
    // The model is held by reference, so it must live as long as the view.
    QObject::connect(&view, &DropDownList::Click, &view, [&view, &model] {
        // Reached only from the view; a handler's run-time error ends it here.
        EndsSilently([&] { model.setListIndex(view.ListIndex()); });
    });
}
