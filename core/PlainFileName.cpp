/*
 * Checks a name against a short list of allowed characters, first refusing the empty name and the
 * dot forms that list would let through.
 */
#include "core/PlainFileName.h"

bool IsPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '.' || u == '_' || u == '-';
        if (!plain)
            return false;
    }
    return true;
}
