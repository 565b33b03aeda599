#pragma once
// The persisted properties of a unit-entry field: the entries of its property
// record, their keys, types and defaults, in the order in which a field writes
// and reads them. Shared by the field libraries (which write and restore
// records) and by the host (which keeps records as JSON text and needs each
// entry's type to read it back exactly).

#include <cmath>
#include <limits>
#include <optional>

#include <QString>
#include <QVariant>

namespace corvane::fields {

// The type of a record entry. Values of each type are held in a QVariant as
// QString, qint16, qint32, double and bool respectively.
enum class ValueType { Text, Int16, Int32, Double, Boolean };

struct PersistedProperty {
    const char *property;    // the property's name (UTF-8)
    const char *keyWritten;  // key under which the field writes the entry
    const char *keyRead;     // key under which the field reads it (same entry: keys ignore case)
    ValueType type;
};

// The order is significant: restoring runs each property's full setter, and
// "Magnitud" must come before "MagDef", "ValorArb" before "ValorSI" before
// "Decimales".
inline constexpr PersistedProperty kPersistedProperties[] = {
    {"Título", "Título", "Título", ValueType::Text},
    {"Txtcolor", "Txtcolor", "TxtColor", ValueType::Int32},
    {"Cmbcolor", "Cmbcolor", "CmbColor", ValueType::Int32},
    {"Magnitud", "Magnitud", "Magnitud", ValueType::Text},
    {"ValorArb", "ValorArb", "ValorArb", ValueType::Double},
    {"ValorSI", "ValorSI", "ValorSI", ValueType::Double},
    {"Decimales", "Decimales", "Decimales", ValueType::Text},
    {"MagDef", "MagDef", "MagDef", ValueType::Int16},
    {"Bold", "Bold", "Bold", ValueType::Boolean},
    {"Salida", "Salida", "Salida", ValueType::Boolean},
    {"NoAdimen", "NoAdimen", "NoAdimen", ValueType::Boolean},
};

// The host's own entries in a field's record: the field's extent in
// hundredths of a millimetre. The field ignores them (its size is fixed).
inline constexpr const char *kExtentXKey = "_extentx";
inline constexpr const char *kExtentYKey = "_extenty";

inline constexpr quint32 kSystemColourFlag = 0x80000000u;
inline constexpr quint32 kWindowBackgroundColour = 0x80000005u;  // system colour 5, the default
inline constexpr const char *kDefaultMagnitude = "Longitud";
inline constexpr const char *kDefaultDisplayPattern = "######0.000";

// The default of an entry; "Título" defaults to the field's instance name.
inline QVariant persistedDefault(const PersistedProperty &entry, const QString &instanceName)
{
    const QString name = QString::fromUtf8(entry.property);
    if (name == QLatin1String("Txtcolor") || name == QLatin1String("Cmbcolor"))
        return QVariant::fromValue(qint32(kWindowBackgroundColour));
    if (name == QLatin1String("Magnitud"))
        return QString::fromUtf8(kDefaultMagnitude);
    if (name == QLatin1String("Decimales"))
        return QString::fromUtf8(kDefaultDisplayPattern);
    if (name == QLatin1String("NoAdimen"))
        return true;
    switch (entry.type) {
    case ValueType::Text:
        return instanceName;  // "Título"
    case ValueType::Int16:
        return QVariant::fromValue(qint16(0));
    case ValueType::Int32:
        return QVariant::fromValue(qint32(0));
    case ValueType::Double:
        return 0.0;
    case ValueType::Boolean:
        return false;
    }
    return {};
}

// The type of the entry stored under `key` (any letter case, either spelling
// of the colour keys, or the host's extent keys); nothing for a key that is
// neither.
inline std::optional<ValueType> persistedType(const QString &key)
{
    for (const PersistedProperty &entry : kPersistedProperties) {
        if (key.compare(QString::fromUtf8(entry.keyWritten), Qt::CaseInsensitive) == 0 ||
            key.compare(QString::fromUtf8(entry.keyRead), Qt::CaseInsensitive) == 0)
            return entry.type;
    }
    if (key.compare(QLatin1String(kExtentXKey), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String(kExtentYKey), Qt::CaseInsensitive) == 0)
        return ValueType::Int32;
    return std::nullopt;
}

inline const char *valueTypeName(ValueType type)
{
    switch (type) {
    case ValueType::Text:
        return "text";
    case ValueType::Int16:
        return "16-bit integer";
    case ValueType::Int32:
        return "32-bit integer";
    case ValueType::Double:
        return "number";
    case ValueType::Boolean:
        return "boolean";
    }
    return "";
}

namespace detail {

// An integral reading of `value`: whole numbers, doubles with no fraction,
// decimal text, and hexadecimal text written "0x..." or "&H...".
inline std::optional<qlonglong> integerOf(const QVariant &value)
{
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;  // the component platform's true is -1
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
            return std::nullopt;
        return qlonglong(d);
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        qlonglong result = 0;
        if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ||
            text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
            result = text.mid(2).toLongLong(&ok, 16);
        else
            result = text.toLongLong(&ok, 10);
        return ok ? std::optional<qlonglong>(result) : std::nullopt;
    }
    default: {
        const qlonglong result = value.toLongLong(&ok);
        return ok ? std::optional<qlonglong>(result) : std::nullopt;
    }
    }
}

}  // namespace detail

// Converts `value` to the entry type: a QVariant holding QString, qint16,
// qint32, double or bool, or an invalid QVariant when it does not convert
// (text that is not a number, an integer out of range, ...). A 32-bit integer
// takes anything from -2^31 to 2^32 - 1, so that a colour written unsigned
// (0x80000005) and one written signed read the same.
inline QVariant convertToType(ValueType type, const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (type) {
    case ValueType::Text:
        if (value.typeId() == QMetaType::QString)
            return value;
        if (value.canConvert<QString>())
            return value.toString();
        return {};
    case ValueType::Int16: {
        const auto v = detail::integerOf(value);
        if (!v || *v < std::numeric_limits<qint16>::min() || *v > std::numeric_limits<qint16>::max())
            return {};
        return QVariant::fromValue(qint16(*v));
    }
    case ValueType::Int32: {
        const auto v = detail::integerOf(value);
        if (!v || *v < qlonglong(std::numeric_limits<qint32>::min()) ||
            *v > qlonglong(std::numeric_limits<quint32>::max()))
            return {};
        return QVariant::fromValue(qint32(quint32(*v)));
    }
    case ValueType::Double: {
        bool ok = false;
        const double d = value.typeId() == QMetaType::QString
                             ? value.toString().trimmed().toDouble(&ok)  // C-locale reading
                             : value.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case ValueType::Boolean:
        if (value.typeId() == QMetaType::Bool)
            return value;
        if (value.typeId() == QMetaType::QString) {
            const QString text = value.toString().trimmed();
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        if (const auto v = detail::integerOf(value))
            return *v != 0;
        return {};
    }
    return {};
}

}  // namespace corvane::fields
