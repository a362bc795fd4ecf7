#pragma once
// A page's background sound: played once when the page is shown, stopped when another page
// replaces it. Only a regular file inside the sound folder that the program names plays; with
// no folder named, nothing does.

#include <QObject>
#include <QString>

class QSoundEffect;

class PageSound : public QObject
{
    Q_OBJECT
public:
    explicit PageSound(QObject *parent = nullptr);

    // The folder whose files pages may play (the install folder's wav/).
    static void SetSoundFolder(const QString &folder);
    static QString SoundFolder();
    // True when `path` is a regular file inside the sound folder.
    static bool MayPlay(const QString &path);

    // Stops the sound of the page shown before and starts the new page's sound, if any.
    void ShowPage(const QString &html);
    // The file of the sound last started, "" when the page shown has none.
    QString Playing() const { return m_playing; }

private:
    QSoundEffect *m_effect = nullptr; // made at the first sound
    QString m_playing;
};
