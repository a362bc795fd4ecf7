/*
 * Saves the name of the current C locale, switches to another and restores it on destruction.
 */
#include "tests/support/UserLocale.h"

#include <clocale>

UserLocale::UserLocale(const QByteArray &name)
    : m_previous(std::setlocale(LC_ALL, nullptr))
{
    m_active = std::setlocale(LC_ALL, name.constData()) != nullptr;
}

UserLocale::~UserLocale()
{
    std::setlocale(LC_ALL, m_previous.constData());
}
