#pragma once
// Where the generator writes, and what it wrote: every file goes below one data folder, and
// the list of files with their picture sizes is printed at the end.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Output
{
public:
    explicit Output(QString dataFolder) : m_root(std::move(dataFolder)) {}

    // Each writer takes a path relative to the data folder, such as "icons/play.gif".
    void Gif(const QImage &image, const QString &relative, const QColor &matte = QColor());
    void Jpeg(const QImage &image, const QString &relative);
    void Ico(const QList<QImage> &sizes, const QString &relative);
    void Wav(const QString &relative);

    bool ok() const { return m_failures.isEmpty(); }
    const QStringList &failures() const { return m_failures; }
    const QStringList &written() const { return m_written; }

private:
    QString Prepare(const QString &relative);
    void Record(bool ok, const QString &relative, const QString &what);

    QString m_root;
    QStringList m_written;
    QStringList m_failures;
};
