// The message server's reply and the NWS bulletin reply: the message table built from it,
// and every bulletin with its type, its location and, for a watch, its text.

#include "alerts/NWSBulletins.h"
#include "alerts/ServerMessageReply.h"
#include "core/RuntimeError.h"
#include "platform/XmlDocument.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    WeatherState &state = fuzz::FreshState();
    state.LocationIndexMax = QStringLiteral("1");
    state.LocationProfiles[0][Profile::ZipCode] = QStringLiteral("60601");
    state.LocationProfiles[1][Profile::ZipCode] = QStringLiteral("85004");

    const QString text = fuzz::Text(data, size);
    ReadServerMessages(text);

    const XmlDocument reply(text);
    for (const Bulletin &bulletin : ReadBulletins(reply)) {
        const BulletinType *type = FindBulletinType(bulletin.Type);
        const int location = BulletinLocation(bulletin.Pc);
        if (type && type->Watch && location >= 0)
            EndsSilently([&] { WatchText(type->Kind, state.LocationProfiles[location], bulletin.ET); });
    }
    return 0;
}
