/*
 * Reads and writes single settings, picking the target from the root name: a hive goes to
 * SettingsStore, the path of an existing file to IniFile, and any other root ends with NotDone.
 * The store takes and returns text, so writing turns a value into text by its type letter, and
 * reading parses that text and checks it again. A RuntimeError from converting a value for the
 * store becomes a status in WriteRegistryValue.
 */
#include "core/Registry.h"

#include "core/Numbers.h"
#include "core/RuntimeError.h"
#include "platform/IniFile.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

namespace {

constexpr int IniReadLength = 254; // a 255-character buffer less its terminating NUL

struct RootName
{
    const char *name;
    RootKey key;
};

constexpr RootName RootNames[] = {
    {"HKCU", RootKey::CurrentUser},  {"HKLM", RootKey::LocalMachine},
    {"HKU", RootKey::Users},         {"HKCR", RootKey::ClassesRoot},
    {"HKCC", RootKey::CurrentConfig}, {"HKDD", RootKey::DynData},
};

// None and IniFile would also fall to CurrentUser here, so both callers deal with them before
// asking for a hive.
SettingsHive HiveOf(RootKey key)
{
    switch (key) {
    case RootKey::LocalMachine: return SettingsHive::LocalMachine;
    case RootKey::Users: return SettingsHive::Users;
    case RootKey::ClassesRoot: return SettingsHive::ClassesRoot;
    case RootKey::CurrentConfig: return SettingsHive::CurrentConfig;
    case RootKey::DynData: return SettingsHive::DynData;
    default: return SettingsHive::CurrentUser;
    }
}

bool IsTextType(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// A Boolean out of a value: numbers are true when not zero; texts are "True"/"False" or a
// number. Anything else is a run-time error.
bool BooleanOf(const QVariant &value)
{
    // An invalid QVariant, one that holds nothing, counts as False here, as 0 in Integer16Of and
    // as an empty text in RegistryText.
    if (!value.isValid())
        return false;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (IsTextType(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        return ToNumber(text) != 0.0;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw RuntimeError(QStringLiteral("type mismatch"));
    return number != 0.0;
}

// A 16-bit integer out of a value, rounded half to even; outside -32768..32767 is an overflow.
qint16 Integer16Of(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    double number = 0.0;
    if (value.metaType().id() == QMetaType::Bool) {
        // True becomes -1, all bits set, so a Boolean written under "D" is stored as "-1".
        number = value.toBool() ? -1.0 : 0.0;
    } else if (IsTextType(value)) {
        number = ToNumber(value.toString());
    } else {
        bool ok = false;
        number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            throw RuntimeError(QStringLiteral("type mismatch"));
    }
    // Rounding comes before the range check, so the limits apply to the rounded value: 32767.4
    // becomes 32767 and fits, 32767.5 becomes 32768 and overflows, and -32768.5 becomes -32768 and
    // fits.
    number = RoundHalfEven(number);
    if (number < std::numeric_limits<qint16>::min() || number > std::numeric_limits<qint16>::max())
        throw RuntimeError(QStringLiteral("overflow"));
    return static_cast<qint16>(number);
}

// The stored text of a value under a type letter: "B" keeps the 16-bit value of its two bytes
// (-1 all bits set, 0 clear), "D" the 16-bit integer sign-extended to 32 bits.
QString StoredText(const QString &type, const QVariant &value)
{
    if (type == QLatin1String("S"))
        return RegistryText(value);
    if (type == QLatin1String("B"))
        return BooleanOf(value) ? QStringLiteral("-1") : QStringLiteral("0");
    // Whatever is not "S" or "B" is handled as "D" here, so the type must have passed IsKnownType
    // first.
    const qint32 extended = Integer16Of(value);
    return QString::number(extended);
}

bool IsKnownType(const QString &type)
{
    return type == QLatin1String("S") || type == QLatin1String("B") || type == QLatin1String("D");
}

} // namespace

QString RegistryText(const QVariant &Value)
{
    switch (Value.metaType().id()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Bool:
        // QVariant::toString would give lower-case "true" and "false".
        return Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(Value.toDouble());
    default:
        return Value.toString();
    }
}

RootKey GetRootKey(const QString &Root)
{
    // Hive names win over files, so a file called "hkcu" cannot be reached by that bare name. A
    // file has to exist already; otherwise the root resolves to None and a write does not create
    // it.
    for (const RootName &root : RootNames)
        if (Root.compare(QLatin1String(root.name), Qt::CaseInsensitive) == 0)
            return root.key;
    return QFileInfo(Root).isFile() ? RootKey::IniFile : RootKey::None;
}

int ReadRegistryValue(const QString &Root, const QString &KeyPath, const QString &ValueName,
                      const QString &ValueType, const QVariant &Default, QVariant &Result)
{
    Result = Default;
    const RootKey root = GetRootKey(Root);
    if (root == RootKey::None)
        return RegistryStatus::NotDone;
    const QString type = ValueType.toUpper();

    if (root == RootKey::IniFile) {
        if (type != QLatin1String("S"))
            return RegistryStatus::NotDone;
        // The result is a text even when Default was a number, and Done is returned whatever
        // readString finds, so the status does not tell a missing entry from a present one.
        Result = IniFile::readString(Root, KeyPath, ValueName, RegistryText(Default), IniReadLength);
        return RegistryStatus::Done;
    }

    const SettingsHive hive = HiveOf(root);
    // An unknown letter asks only whether the key exists; Result keeps Default.
    if (!IsKnownType(type))
        return SettingsStore::keyExists(hive, KeyPath) ? RegistryStatus::Done : RegistryStatus::NotFound;

    QString text;
    const int status = SettingsStore::read(hive, KeyPath, ValueName, text);
    if (status != StoreStatus::Done)
        return status;
    if (type == QLatin1String("S")) {
        Result = text;
        return RegistryStatus::Done;
    }
    bool ok = false;
    // Parsed as 64 bits, so "3000000000" is seen as out of range for "D" but still counts as true
    // for "B". A fraction such as "1.5" does not parse and gives InvalidData under either letter.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (type == QLatin1String("B")) {
        if (ok) {
            Result = number != 0;
        } else if (text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            Result = true;
        } else if (text.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            Result = false;
        } else {
            return StoreStatus::InvalidData;
        }
        return RegistryStatus::Done;
    }
    // This range is wider than what "D" writes: a stored "40000" can be read, though
    // WriteRegistryValue would refuse to store 40000.
    if (!ok || number < std::numeric_limits<qint32>::min() || number > std::numeric_limits<qint32>::max())
        return StoreStatus::InvalidData;
    Result = static_cast<qint32>(number);
    return RegistryStatus::Done;
}

int WriteRegistryValue(const QString &Root, const QString &KeyPath, const QString &ValueName,
                       const QString &ValueType, const QVariant &Value)
{
    const RootKey root = GetRootKey(Root);
    if (root == RootKey::None)
        return RegistryStatus::NotDone;
    const QString type = ValueType.toUpper();

    if (root == RootKey::IniFile) {
        if (type != QLatin1String("S"))
            return RegistryStatus::NotDone;
        return IniFile::writeString(Root, KeyPath, ValueName, RegistryText(Value));
    }

    if (!IsKnownType(type))
        return RegistryStatus::Done; // nothing to write
    // Convert before touching the store: a value that does not fit its type writes nothing
    // and the call reports that it failed.
    QString text;
    if (!EndsSilently([&] { text = StoredText(type, Value); }))
        return RegistryStatus::NotDone;
    return SettingsStore::write(HiveOf(root), KeyPath, ValueName, text);
}
