#pragma once
// The pictures the sponsor banners link on the message server: a sky banner of 468 x 60, the
// planner's calendar, the radar and alert pictures of the side banner and the ticker's sun,
// drawn with a few exact colours and served as GIF.

#include <QByteArray>
#include <QString>
#include <optional>

namespace standin {

// The folder the banner pages name their pictures in, below the server's base address.
constexpr const char *BannerPicturePath = "/skyvane/messages/banners/";

// True for the names below.
bool IsBannerPictureName(const QString &name);

// The GIF of the named picture ("sky468", "planner60", "radar150", "alerts150", "sun30"), or
// nothing for another name.
std::optional<QByteArray> BannerPicture(const QString &name);

} // namespace standin
