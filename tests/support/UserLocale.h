#pragma once
// Puts the test process's C library into a user's locale (as Qt does at start from LANG) and
// back when it goes out of scope: under "de_DE.UTF-8" strtod reads "0.04" as 0 and printf
// writes 40.77 as "40,77", which numbers on the wire and in stored files must never follow.

#include <QByteArray>

class UserLocale
{
public:
    explicit UserLocale(const QByteArray &name = QByteArrayLiteral("de_DE.UTF-8"));
    ~UserLocale();
    UserLocale(const UserLocale &) = delete;
    UserLocale &operator=(const UserLocale &) = delete;

    // False when the locale is not installed (scripts/setup-deps generates de_DE.UTF-8).
    bool active() const { return m_active; }

private:
    QByteArray m_previous;
    bool m_active = false;
};

// In a Qt Test function: switches to the German locale for the rest of the scope, or skips the
// test when that locale is missing.
#define USE_GERMAN_LOCALE(guard)                                                                    \
    const UserLocale guard;                                                                         \
    if (!guard.active())                                                                            \
    QSKIP("the locale de_DE.UTF-8 is not installed (scripts/setup-deps generates it)")
