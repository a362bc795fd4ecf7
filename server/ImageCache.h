#pragma once
// Drawn pictures kept for a while: the program's loop player asks for the same frames again
// and again, and a picture depends only on its name and its time.

#include <QByteArray>
#include <QCache>
#include <QString>
#include <functional>
#include <mutex>

namespace standin {

class ImageCache
{
public:
    explicit ImageCache(int maxBytes = 48 * 1024 * 1024) { m_cache.setMaxCost(maxBytes); }

    QByteArray get(const QString &key, const std::function<QByteArray()> &draw)
    {
        {
            std::lock_guard lock(m_mutex);
            if (const QByteArray *found = m_cache.object(key))
                return *found;
        }
        QByteArray drawn = draw();
        std::lock_guard lock(m_mutex);
        m_cache.insert(key, new QByteArray(drawn), int(qMax<qsizetype>(1, drawn.size())));
        return drawn;
    }

private:
    std::mutex m_mutex;
    QCache<QString, QByteArray> m_cache;
};

} // namespace standin
