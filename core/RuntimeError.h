#pragma once
// A run-time error ends the procedure it happens in silently: the data keeps what it had
// reached and the caller goes on. Code raises RuntimeError for the conditions that count as
// such errors (bad number, index out of range, missing picture, division by zero) and catches
// it only where a procedure ends silently, through EndsSilently(). No exception may cross a Qt
// event handler.

#include <QString>
#include <exception>
#include <utility>

class RuntimeError : public std::exception
{
public:
    explicit RuntimeError(QString what) : m_what(std::move(what)), m_utf8(m_what.toUtf8()) {}
    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &message() const { return m_what; }

private:
    QString m_what;
    QByteArray m_utf8;
};

// Runs body; a RuntimeError inside it ends it silently. Returns false when it ended that way.
template <typename Body>
bool EndsSilently(Body &&body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const RuntimeError &) {
        return false;
    }
}

// Index check for the fixed-size tables: an index outside [0, size) is a run-time error.
inline void CheckIndex(long long index, long long size, const char *table = "table")
{
    if (index < 0 || index >= size)
        throw RuntimeError(QStringLiteral("index %1 out of range of %2").arg(index).arg(QLatin1String(table)));
}
