#include "player/Lists.h"

#include "core/RuntimeError.h"
#include "platform/widgets/DropDownList.h"

void SelectListEntry(DropDownList &list, int index)
{
    if (!list.SetListIndex(index))
        throw RuntimeError(QStringLiteral("list index %1 out of range of %2")
                               .arg(index)
                               .arg(list.objectName()));
}
