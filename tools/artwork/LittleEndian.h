#pragma once
// Appending little-endian numbers, as the icon and sound file formats store them.

#include <QByteArray>
#include <QtEndian>

inline void Put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void Put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
