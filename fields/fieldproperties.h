#pragma once
// The properties of the unit-entry field, in one table shared by the field
// libraries (which implement them) and the host (which names them): each
// property's name, the type its values convert to, its number in each edition
// and the description a property browser shows. Then the entries of a field's
// property record, their keys and defaults, in the order in which a field
// writes and reads them; the host keeps records as JSON text and needs each
// entry's type to read it back exactly.
//
// Names, numbers, types and descriptions are part of the field interface and
// of every stored record: they never change. A host names a property only
// through the constants below (kValorSI, kMagDef, ...), never by a literal.

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

#include <QString>
#include <QVariant>

namespace corvane::fields {

// The type a property's values convert to when it is set, and the type of a
// record entry. Values of each type are held in a QVariant as QString, qint16,
// qint32, double and bool respectively. Reading a property gives the same
// types, except the colours, which read as quint32 (0x00BBGGRR, or 0x80000000
// + a system colour index); "MagDef" is a list position, -1 for none.
enum class ValueType { Text, Int16, Int32, Double, Boolean };

// The properties, in the order of the table below.
enum class FieldProperty {
    Titulo,
    Magnitud,
    ValorArb,
    ValorSI,
    Decimales,
    MagDef,
    Bold,
    Salida,
    NoAdimen,
    MagVal,
    Txtcolor,
    Cmbcolor
};

// A property name or record key as a compile-time constant, held as UTF-16
// as QString holds it. It converts to the QString the Field interface takes
// without copying the text (the text is static, like a QStringLiteral's).
class PropertyName {
public:
    template <std::size_t N> consteval PropertyName(const char16_t (&text)[N]) : m_text(text, N - 1) {}

    constexpr std::u16string_view view() const { return m_text; }
    QString toString() const
    {
        return QString::fromRawData(reinterpret_cast<const QChar *>(m_text.data()), qsizetype(m_text.size()));
    }
    operator QString() const { return toString(); }

    friend constexpr bool operator==(PropertyName a, PropertyName b) { return a.m_text == b.m_text; }

private:
    std::u16string_view m_text;
};

inline constexpr PropertyName kTitulo = u"Título";
inline constexpr PropertyName kMagnitud = u"Magnitud";
inline constexpr PropertyName kValorArb = u"ValorArb";
inline constexpr PropertyName kValorSI = u"ValorSI";
inline constexpr PropertyName kDecimales = u"Decimales";
inline constexpr PropertyName kMagDef = u"MagDef";
inline constexpr PropertyName kBold = u"Bold";
inline constexpr PropertyName kSalida = u"Salida";
inline constexpr PropertyName kNoAdimen = u"NoAdimen";
inline constexpr PropertyName kMagVal = u"MagVal";
inline constexpr PropertyName kTxtcolor = u"Txtcolor";
inline constexpr PropertyName kCmbcolor = u"Cmbcolor";

struct PropertyInfo {
    FieldProperty property;
    PropertyName name;
    ValueType type;
    int idSecondEdition;      // "Quantix2"
    int idFirstEdition;       // "Quantix"; -1: the first edition lacks it
    const char *description;  // shown by a host's property browser; UTF-8, may be empty
};

// In the order of their numbers, highest first. The two editions number the
// same property differently. "Título" exists only in the titled QuantBox, the
// colours only in the second edition.
inline constexpr PropertyInfo kFieldProperties[] = {
    {FieldProperty::Titulo, kTitulo, ValueType::Text, 0x6803000B, 0x68030009,
     "Titulo del Control (Presion de Entrada, Caudal 1, etc.)"},
    {FieldProperty::Magnitud, kMagnitud, ValueType::Text, 0x6803000A, 0x68030008, "Magnitud a ser utilizada"},
    {FieldProperty::ValorArb, kValorArb, ValueType::Double, 0x68030009, 0x68030007,
     "Valor en las unidades de la magnitud seleccionada"},
    {FieldProperty::ValorSI, kValorSI, ValueType::Double, 0x68030008, 0x68030006,
     "Valor en el Sistema Internacional de Unidades"},
    {FieldProperty::Decimales, kDecimales, ValueType::Text, 0x68030007, 0x68030005,
     "Cantidad de decimales que apareceran en la magnitud."},
    {FieldProperty::MagDef, kMagDef, ValueType::Int16, 0x68030006, 0x68030004,
     "Magnitud Default que aparecera en la lista"},
    {FieldProperty::Bold, kBold, ValueType::Boolean, 0x68030005, 0x68030003, ""},
    {FieldProperty::Salida, kSalida, ValueType::Boolean, 0x68030004, 0x68030002, ""},
    {FieldProperty::NoAdimen, kNoAdimen, ValueType::Boolean, 0x68030003, 0x68030001, ""},
    {FieldProperty::MagVal, kMagVal, ValueType::Text, 0x68030002, 0x68030000, ""},
    {FieldProperty::Txtcolor, kTxtcolor, ValueType::Int32, 0x68030001, -1, ""},
    {FieldProperty::Cmbcolor, kCmbcolor, ValueType::Int32, 0x68030000, -1, ""},
};

constexpr const PropertyInfo &propertyInfo(FieldProperty property)
{
    return kFieldProperties[std::size_t(property)];
}

namespace detail {

constexpr bool tableFollowsTheEnum()
{
    for (std::size_t i = 0; i < std::size(kFieldProperties); ++i)
        if (std::size_t(kFieldProperties[i].property) != i)
            return false;
    return std::size(kFieldProperties) == std::size_t(FieldProperty::Cmbcolor) + 1;
}

// Record keys are compared without regard to letter case (ASCII letters are
// all that differ between the two keys of one entry).
constexpr bool sameKey(std::u16string_view a, std::u16string_view b)
{
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

}  // namespace detail

static_assert(detail::tableFollowsTheEnum(), "kFieldProperties lists every property once, in enum order");

// One entry of a field's property record: the property it stores and the key
// under which the field reads it back. The field writes the entry under the
// property's own name; the reader's key differs at most in letter case, so
// both name the same entry.
struct PersistedProperty {
    FieldProperty property;
    PropertyName keyRead;

    constexpr PropertyName keyWritten() const { return propertyInfo(property).name; }
    constexpr ValueType type() const { return propertyInfo(property).type; }
};

// The order is significant: restoring runs each property's full setter, and
// "Magnitud" must come before "MagDef", "ValorArb" before "ValorSI" before
// "Decimales". "MagVal" is not stored.
// clang-format off
inline constexpr PersistedProperty kPersistedProperties[] = {
    {FieldProperty::Titulo,    kTitulo},
    {FieldProperty::Txtcolor,  u"TxtColor"},
    {FieldProperty::Cmbcolor,  u"CmbColor"},
    {FieldProperty::Magnitud,  kMagnitud},
    {FieldProperty::ValorArb,  kValorArb},
    {FieldProperty::ValorSI,   kValorSI},
    {FieldProperty::Decimales, kDecimales},
    {FieldProperty::MagDef,    kMagDef},
    {FieldProperty::Bold,      kBold},
    {FieldProperty::Salida,    kSalida},
    {FieldProperty::NoAdimen,  kNoAdimen},
};
// clang-format on

namespace detail {

constexpr bool keysNameOneEntry()
{
    for (const PersistedProperty &entry : kPersistedProperties)
        if (!sameKey(entry.keyRead.view(), entry.keyWritten().view()))
            return false;
    return true;
}

}  // namespace detail

static_assert(detail::keysNameOneEntry(), "an entry is read under the key it is written under, in any case");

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
    switch (entry.property) {
    case FieldProperty::Titulo:
        return instanceName;
    case FieldProperty::Txtcolor:
    case FieldProperty::Cmbcolor:
        return QVariant::fromValue(qint32(kWindowBackgroundColour));
    case FieldProperty::Magnitud:
        return QString::fromUtf8(kDefaultMagnitude);
    case FieldProperty::Decimales:
        return QString::fromUtf8(kDefaultDisplayPattern);
    case FieldProperty::MagDef:
        return QVariant::fromValue(qint16(0));
    case FieldProperty::ValorArb:
    case FieldProperty::ValorSI:
        return 0.0;
    case FieldProperty::NoAdimen:
        return true;
    case FieldProperty::Bold:
    case FieldProperty::Salida:
        return false;
    case FieldProperty::MagVal:
        break;  // not stored
    }
    return {};
}

// The type of the entry stored under `key` (any letter case, either spelling
// of the colour keys, or the host's extent keys); nothing for a key that is
// neither.
inline std::optional<ValueType> persistedType(const QString &key)
{
    for (const PersistedProperty &entry : kPersistedProperties) {
        if (key.compare(entry.keyWritten(), Qt::CaseInsensitive) == 0 ||
            key.compare(entry.keyRead, Qt::CaseInsensitive) == 0)
            return entry.type();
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
