#include "fields/fieldrecords.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QWidget>

#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/fieldproperties.h"

namespace corvane::fields {

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// The colour entries, written as hexadecimal text.
bool isColourKey(const QString &key)
{
    return key.compare(kTxtcolor, Qt::CaseInsensitive) == 0 ||
           key.compare(kCmbcolor, Qt::CaseInsensitive) == 0;
}

QString jsonText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    const QJsonDocument document(QJsonArray{value});
    const QByteArray json = document.toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// The entry value of a key whose type the property table gives.
QVariant typedValue(ValueType type, const QJsonValue &value)
{
    switch (type) {
    case ValueType::Text:
        return value.isString() ? QVariant(value.toString()) : QVariant();
    case ValueType::Int16:
    case ValueType::Int32:
        return value.isDouble() || value.isString() ? convertToType(type, value.toVariant()) : QVariant();
    case ValueType::Double:
        if (value.isDouble())
            return value.toDouble();
        // Non-finite doubles are written as text; QString::toDouble reads the
        // C locale's "inf" and "nan".
        return value.isString() ? convertToType(type, value.toString()) : QVariant();
    case ValueType::Boolean:
        return value.isBool() || value.isDouble() ? convertToType(type, value.toVariant()) : QVariant();
    }
    return {};
}

// The entry value of a key the table does not know, by its JSON type.
QVariant untypedValue(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == std::trunc(d) && d >= -2147483648.0 && d <= 2147483647.0)
            return QVariant::fromValue(qint32(d));
        return d;
    }
    return {};
}

QJsonValue jsonValue(const QString &key, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isnan(d))
            return QStringLiteral("nan");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
        return d;
    }
    default:
        break;
    }
    bool ok = false;
    const qlonglong integer = value.toLongLong(&ok);
    if (!ok)
        return value.toString();
    if (isColourKey(key))
        return QStringLiteral("0x") + QString::number(quint32(integer), 16).rightJustified(8, u'0').toUpper();
    return double(integer);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Compares two runs of ASCII digits by the numbers they spell, of any length:
// -1, 0 or 1.
int compareDigitRuns(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Instance names compared with their runs of ASCII digits as numbers
// ("QuantBox1(2)" before "QuantBox1(10)"), every other character by its
// UTF-16 code unit, so that a run of digits sorts where its first digit
// would. Names that this leaves equal ("x01" and "x1") are ordered as plain
// strings. This is a strict weak ordering, which std::sort needs: digits of
// other scripts, which QChar::isDigit also accepts but which no number here
// is written in, are plain characters.
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && isAsciiDigit(a[ei]))
                ++ei;
            while (ej < b.size() && isAsciiDigit(b[ej]))
                ++ej;
            if (const int c = compareDigitRuns(QStringView(a).mid(i, ei - i), QStringView(b).mid(j, ej - j));
                c != 0)
                return c < 0;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    if (i < a.size() || j < b.size())
        return j < b.size() && i == a.size();
    return a < b;
}

}  // namespace

bool recordFromJson(const QJsonObject &object, PropertyRecord &record, QString *error)
{
    PropertyRecord result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<ValueType> type = persistedType(it.key());
        const QVariant value = type ? typedValue(*type, it.value()) : untypedValue(it.value());
        if (!value.isValid())
            return fail(error,
                        type ? QStringLiteral("Entry \"%1\" must be a %2, not %3")
                                   .arg(it.key(), QLatin1String(valueTypeName(*type)), jsonText(it.value()))
                             : QStringLiteral("Entry \"%1\" holds no text, number or boolean").arg(it.key()));
        result.set(it.key(), value);
    }
    record = std::move(result);
    return true;
}

QJsonObject recordToJson(const PropertyRecord &record)
{
    QJsonObject object;
    for (const PropertyRecord::Entry &entry : record.entries())
        object.insert(entry.key.toLower(), jsonValue(entry.key, entry.value));
    return object;
}

bool windowFieldsFromJson(const QJsonObject &object, std::vector<FieldDescription> &fields, QString *error)
{
    std::vector<FieldDescription> result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            return fail(error,
                        QStringLiteral("Field \"%1\": expected an object with \"class\" and \"record\"")
                            .arg(it.key()));
        const QJsonObject description = it.value().toObject();
        FieldDescription field;
        field.instanceName = it.key();
        field.classId = description.value(QLatin1String("class")).toString();
        if (field.classId.isEmpty())
            return fail(error, QStringLiteral("Field \"%1\" names no class").arg(it.key()));
        const QJsonValue record = description.value(QLatin1String("record"));
        if (!record.isUndefined() && !record.isObject())
            return fail(error, QStringLiteral("Field \"%1\": \"record\" must be an object").arg(it.key()));
        QString recordError;
        if (!recordFromJson(record.toObject(), field.record, &recordError))
            return fail(error, QStringLiteral("Field \"%1\": %2").arg(it.key(), recordError));
        result.push_back(std::move(field));
    }
    std::sort(result.begin(), result.end(), [](const FieldDescription &a, const FieldDescription &b) {
        return naturalLess(a.instanceName, b.instanceName);
    });
    fields = std::move(result);
    return true;
}

QJsonObject windowFieldsToJson(const std::vector<FieldDescription> &fields)
{
    QJsonObject object;
    for (const FieldDescription &field : fields) {
        QJsonObject description;
        description.insert(QLatin1String("class"), field.classId);
        description.insert(QLatin1String("record"), recordToJson(field.record));
        object.insert(field.instanceName, description);
    }
    return object;
}

bool readWindowFields(const QString &fileName, std::vector<FieldDescription> &fields, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot open \"%1\": %2").arg(fileName, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(error, QStringLiteral("\"%1\" is not valid JSON at offset %2: %3")
                               .arg(fileName)
                               .arg(parseError.offset)
                               .arg(parseError.errorString()));
    if (!document.isObject())
        return fail(error, QStringLiteral("\"%1\" does not hold a JSON object").arg(fileName));
    QString message;
    if (!windowFieldsFromJson(document.object(), fields, &message))
        return fail(error, QStringLiteral("\"%1\": %2").arg(fileName, message));
    return true;
}

bool writeWindowFields(const QString &fileName, const std::vector<FieldDescription> &fields, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
    file.write(QJsonDocument(windowFieldsToJson(fields)).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return fail(error, QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
    return true;
}

Field *createDescribedField(FieldFactory &factory, const FieldDescription &description, QWidget *parent,
                            QString *error)
{
    Field *field = factory.create(description.classId, description.instanceName, parent, error);
    if (!field)
        return nullptr;
    if (const FieldStatus status = field->restoreProperties(description.record); !status.ok()) {
        delete field;
        fail(error, QStringLiteral("%1: %2").arg(description.instanceName, status.error));
        return nullptr;
    }
    return field;
}

WindowFieldsResult CreateWindowFields(FieldFactory &factory, const QString &fileName, QWidget *parent,
                                      std::span<const FieldSlot> fieldSlots, const PrepareField &prepare,
                                      const QString &incomplete)
{
    std::vector<FieldDescription> described;
    QString error;
    if (!readWindowFields(fileName, described, &error))
        return {false, error};
    for (const FieldDescription &description : described) {
        const auto slot = std::find_if(fieldSlots.begin(), fieldSlots.end(), [&](const FieldSlot &s) {
            return s.instanceName == description.instanceName;
        });
        if (slot == fieldSlots.end())
            continue;
        Field *field = createDescribedField(factory, description, parent, &error);
        if (!field)
            return {false, error};
        field->widget()->setObjectName(description.instanceName);
        if (prepare)
            if (const FieldStatus status = prepare(*field, std::size_t(slot - fieldSlots.begin()));
                !status.ok())
                return {false, status.error};
        *slot->field = field;
    }
    if (std::ranges::any_of(fieldSlots, [](const FieldSlot &s) { return *s.field == nullptr; }))
        return {false, incomplete};
    return {true, {}};
}

}  // namespace corvane::fields
