/*
 * Turns relative names into paths below the data folder, has the matching encoder write there and
 * notes the outcome. Each writer works the same way: Prepare makes the folder, the encoder reports
 * success or failure, and Record adds the name to one of two lists. A failure does not stop the
 * files after it.
 */
#include "Output.h"

#include "GifFile.h"
#include "IcoFile.h"
#include "WavFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

QString Output::Prepare(const QString &relative)
{
    const QString path = QDir(m_root).filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void Output::Record(bool ok, const QString &relative, const QString &what)
{
    if (ok)
        m_written.append(relative + QLatin1Char('\t') + what);
    else
        m_failures.append(relative);
}

static QString SizeText(const QImage &image)
{
    return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
}

void Output::Gif(const QImage &image, const QString &relative, const QColor &matte)
{
    Record(WriteGif(image, Prepare(relative), matte), relative, SizeText(image));
}

void Output::Jpeg(const QImage &image, const QString &relative)
{
    QImageWriter writer(Prepare(relative), "jpeg");
    writer.setQuality(92);
    // JPEG has no alpha channel, so the picture is turned into plain RGB first.
    Record(writer.write(image.convertToFormat(QImage::Format_RGB32)), relative, SizeText(image));
}

void Output::Ico(const QList<QImage> &sizes, const QString &relative)
{
    QStringList what;
    for (const QImage &image : sizes)
        what.append(SizeText(image));
    // Two tray sizes are listed as "16x16+32x32".
    Record(WriteIco(sizes, Prepare(relative)), relative, what.join(QLatin1Char('+')));
}

void Output::Wav(const QString &relative)
{
    Record(WriteWarningSound(Prepare(relative)), relative, QStringLiteral("PCM"));
}
