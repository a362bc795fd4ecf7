#pragma once
// One call of a picture button's state setter, kept as data so that the player's and the
// map view's button tables can be read and tested apart from the window.

#include <QString>

struct ButtonSetting
{
    QString Enabled;    // "True", "False", or empty to leave the enabled flag alone
    QString Visible;    // "True", "False", or empty to leave the visibility alone
    QString Picture;    // file name in the icon folder ("playd.gif"), or empty to keep it

    bool operator==(const ButtonSetting &) const = default;
};

// The three looks the tables use: an enabled button with its plain picture, a disabled one
// with its "d" picture, and only a new picture.
inline ButtonSetting ButtonOn(const QString &base)
{
    return {QStringLiteral("True"), QStringLiteral("True"), base + QStringLiteral(".gif")};
}
inline ButtonSetting ButtonOff(const QString &base)
{
    return {QStringLiteral("False"), QStringLiteral("True"), base + QStringLiteral("d.gif")};
}
