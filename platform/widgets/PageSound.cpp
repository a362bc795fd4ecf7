/*
 * Takes the background sound named in a page's HTML, checks it against one folder shared by all
 * instances, and plays it through an effect reused from page to page.
 */
#include "platform/widgets/PageSound.h"

#include "platform/widgets/ScrollAppletPage.h"

#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace {

QString &Folder()
{
    static QString folder;
    return folder;
}

} // namespace

PageSound::PageSound(QObject *parent) : QObject(parent) {}

void PageSound::SetSoundFolder(const QString &folder)
{
    Folder() = folder;
}

QString PageSound::SoundFolder()
{
    return Folder();
}

bool PageSound::MayPlay(const QString &path)
{
    if (Folder().isEmpty() || path.isEmpty())
        return false;
    const QFileInfo file(path);
    // An empty result means the folder does not exist; without that test the prefix would be "/"
    // alone.
    const QString folder = QFileInfo(Folder()).canonicalFilePath();
    const QString canonical = file.canonicalFilePath();
    // Canonical paths have links and ".." resolved; the added slash keeps /app/wav2/a.wav out of
    // /app/wav.
    return !folder.isEmpty() && file.isFile() && canonical.startsWith(folder + QLatin1Char('/'));
}

void PageSound::ShowPage(const QString &html)
{
    if (m_effect && m_effect->isPlaying())
        m_effect->stop();
    // Cleared before the check, so a refused sound leaves Playing() empty.
    m_playing.clear();
    const QString sound = ReadBackgroundSound(html);
    if (!MayPlay(sound))
        return;
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    m_effect->setLoopCount(1);
    m_effect->setSource(QUrl::fromLocalFile(QFileInfo(sound).canonicalFilePath()));
    m_effect->play();
    m_playing = sound;
}
