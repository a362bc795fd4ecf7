// Radar and product pictures over any bytes: the bounds check from the header, the bounded
// reader, the indexed GIF reader and the radar conversion to PNG. A picture that declares a
// huge canvas must be refused before anything large is allocated: the fuzzer's run sets a
// limit on single allocations (-malloc_limit_mb) that no picture within the bounds reaches,
// and the seed huge-canvas.gif (30000 x 30000, 35 bytes) makes a reader without bounds ask for
// 900 MB, which that limit turns into a failure.

#include "core/RadarImage.h"
#include "platform/AtomicFile.h"
#include "platform/GifReader.h"
#include "platform/PictureBounds.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    GifWithinBounds(bytes);
    QImage picture = ReadBoundedPicture(bytes);
    if (!picture.isNull())
        RecolourRadarImage(picture);

    const QString gif = fuzz::Folder().filePath(QStringLiteral("latest.gif"));
    WriteFileAtomically(gif, bytes, FileAccess::Private);
    QImage indexed = ReadIndexedGif(gif);
    if (!indexed.isNull())
        RecolourRadarImage(indexed);
    ConvertRadarImage(gif);
    QFile::remove(gif);
    QFile::remove(fuzz::Folder().filePath(QStringLiteral("latest.png")));
    return 0;
}
