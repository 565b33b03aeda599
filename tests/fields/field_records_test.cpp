// Property records: applying defaults, writing, restoring in order, and the
// JSON text form the program's windows keep their fields in.
#include <QJsonDocument>
#include <QTemporaryDir>

#include "fields/fieldproperties.h"
#include "fields/fieldrecords.h"
#include "tests/fields/fieldtest.h"

namespace corvane::fields::testing {
namespace {

const QString kBox = QStringLiteral("Quantix2.QuantBox");
const QString kBar = QStringLiteral("Quantix2.QuantBar");
const QString kFirstBox = QStringLiteral("Quantix.QuantBox");

PropertyRecord recordOf(std::initializer_list<std::pair<const char *, QVariant>> entries)
{
    PropertyRecord record;
    for (const auto &[key, value] : entries)
        record.set(QString::fromUtf8(key), value);
    return record;
}

class FieldRecords : public FieldWindowTest {
protected:
    Field *restored(const QString &classId, const PropertyRecord &record,
                    const QString &instanceName = QStringLiteral("QuantBox1(0)"))
    {
        Field *field = create(classId, instanceName);
        if (field) {
            const FieldStatus status = field->restoreProperties(record);
            EXPECT_TRUE(status.ok()) << str(status.error);
        }
        return field;
    }
    static void expectSameProperties(Field *a, Field *b)
    {
        ASSERT_EQ(a->propertyNames(), b->propertyNames());
        for (const QString &name : a->propertyNames())
            EXPECT_EQ(a->property(name), b->property(name)) << str(name);
        EXPECT_EQ(shown(a), shown(b));
    }
};

TEST(PropertyRecord, KeysIgnoreCaseAndDefaultsAreLeftOut)
{
    PropertyRecord record;
    record.write(QStringLiteral("Txtcolor"), QVariant::fromValue(qint32(0x00C0FFFF)),
                 QVariant::fromValue(qint32(kWindowBackgroundColour)));
    EXPECT_EQ(record.read(QStringLiteral("TxtColor"), 0).value<qint32>(), 0x00C0FFFF);
    EXPECT_EQ(record.read(QStringLiteral("TÍTULO"), QStringLiteral("x")).toString(), QStringLiteral("x"));
    record.set(QStringLiteral("título"), QStringLiteral("Flow"));
    EXPECT_EQ(record.read(QStringLiteral("TÍTULO"), QStringLiteral("x")).toString(), QStringLiteral("Flow"));
    // Writing the default removes an older entry instead of keeping it.
    record.write(QStringLiteral("TXTCOLOR"), QVariant::fromValue(qint32(kWindowBackgroundColour)),
                 QVariant::fromValue(qint32(kWindowBackgroundColour)));
    EXPECT_FALSE(record.contains(QStringLiteral("Txtcolor")));
    EXPECT_EQ(record.size(), 1);
    EXPECT_EQ(record, recordOf({{"TÍTULO", QStringLiteral("Flow")}}));
}

TEST_F(FieldRecords, EmptyRecordRestoresTheDefaults)
{
    for (const QString &classId : {kBox, kBar, kFirstBox}) {
        SCOPED_TRACE(str(classId));
        Field *withDefaults = createWithDefaults(classId);
        Field *fromEmpty = restored(classId, PropertyRecord());
        expectSameProperties(withDefaults, fromEmpty);
        EXPECT_EQ(shown(fromEmpty), QStringLiteral("0.000"));

        PropertyRecord written;
        written.set(QLatin1String(kExtentXKey), QVariant::fromValue(qint32(1931)));
        withDefaults->writeProperties(written);
        EXPECT_EQ(written, recordOf({{"_extentx", QVariant::fromValue(qint32(1931))}}));
    }
}

TEST_F(FieldRecords, ApplyingDefaultsNotifiesAllButTheDisplayPattern)
{
    Field *field = create(kBox);
    std::vector<QString> notified;
    field->setChangeHandler([&](const QString &name) { notified.push_back(name); });
    ASSERT_TRUE(field->applyDefaults().ok());
    const std::vector<QString> expected = {QStringLiteral("Título"),   QStringLiteral("Txtcolor"),
                                           QStringLiteral("Cmbcolor"), QStringLiteral("Magnitud"),
                                           QStringLiteral("MagDef"),   QStringLiteral("Bold"),
                                           QStringLiteral("Salida"),   QStringLiteral("NoAdimen")};
    EXPECT_EQ(notified, expected);
    EXPECT_EQ(field->property(kDecimales).toString(), QStringLiteral("######0.000"));
}

TEST_F(FieldRecords, RestoreOrderGivesTheStoredUnitAndExactSIValue)
{
    const PropertyRecord record = recordOf({
        {"magdef", QVariant::fromValue(qint16(4))},
        {"decimales", QStringLiteral("######0.00")},
        {"valorsi", 98066.5},
        {"valorarb", 7.0},
        {"magnitud", QStringLiteral("Presión")},
    });
    Field *field = restored(kBox, record);
    EXPECT_EQ(magVal(field), QStringLiteral("kgf/cm2"));
    EXPECT_EQ(magDef(field), 4);
    EXPECT_EQ(shown(field), QStringLiteral("1.00"));
    EXPECT_EQ(valorSI(field), 98066.5);

    const PropertyRecord temperature = recordOf({
        {"magnitud", QStringLiteral("Temperatura")},
        {"valorsi", 273.15},
        {"magdef", QVariant::fromValue(qint16(1))},
        {"decimales", QStringLiteral("######0.0")},
    });
    Field *celsius = restored(kBox, temperature, QStringLiteral("QuantBox1(1)"));
    EXPECT_EQ(magVal(celsius), QStringLiteral("°C"));
    EXPECT_EQ(shown(celsius), QStringLiteral("0.0"));
    EXPECT_EQ(valorSI(celsius), 273.15);

    PropertyRecord written;
    celsius->writeProperties(written);
    EXPECT_EQ(written, temperature);
}

TEST_F(FieldRecords, WriteAndRestoreRoundTrip)
{
    Field *field = createWithDefaults(kBox);
    set(field, kTitulo, QStringLiteral("Surface "));
    set(field, kTxtcolor, 0x00FFFFFFu);
    set(field, kCmbcolor, 0x8000000Fu);
    set(field, kMagnitud, QStringLiteral("Viscosidad Dinámica"));
    set(field, kDecimales, QStringLiteral("######0.0000"));
    set(field, kValorSI, 0.001234567);
    set(field, kMagDef, 2);
    set(field, kBold, true);
    set(field, kSalida, true);
    set(field, kNoAdimen, false);
    PropertyRecord record;
    field->writeProperties(record);
    EXPECT_EQ(record.size(), 11);
    EXPECT_EQ(record.keys().at(1), QStringLiteral("Txtcolor"));
    EXPECT_EQ(record.value(QStringLiteral("MagDef")).typeId(), QMetaType::Short);
    EXPECT_EQ(record.value(QStringLiteral("Cmbcolor")).typeId(), QMetaType::Int);

    QJsonObject json = recordToJson(record);
    PropertyRecord fromJson;
    ASSERT_TRUE(recordFromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object(), fromJson));
    EXPECT_EQ(fromJson, record);
    Field *copy = restored(kBox, fromJson, QStringLiteral("QuantBox1(1)"));
    expectSameProperties(field, copy);
}

TEST_F(FieldRecords, TitleEqualToTheInstanceNameIsLeftOut)
{
    Field *field = createWithDefaults(kBox, QStringLiteral("Text1"));
    set(field, kValorSI, 273.15);
    PropertyRecord record;
    field->writeProperties(record);
    EXPECT_EQ(record.keys(), (QStringList{QStringLiteral("ValorArb"), QStringLiteral("ValorSI")}));
    EXPECT_EQ(record.value(QStringLiteral("ValorSI")).toDouble(), 273.15);
    Field *renamed = restored(kBox, record, QStringLiteral("Text2"));
    EXPECT_EQ(renamed->property(kTitulo).toString(), QStringLiteral("Text2"));
}

TEST_F(FieldRecords, LowerCaseColourKeysAreRead)
{
    Field *field = restored(
        kBox, recordOf({{"txtcolor", QVariant::fromValue(qint32(0x00C0FFFF))}, {"noadimen", false}}));
    EXPECT_EQ(field->property(kTxtcolor).value<quint32>(), 0x00C0FFFFu);
    EXPECT_EQ(valueBox(field)->palette().color(QPalette::Base), QColor(255, 255, 192));
    EXPECT_TRUE(unitBox(field)->isHidden());
}

TEST_F(FieldRecords, EachClassKeepsOnlyItsOwnEntries)
{
    const PropertyRecord record = recordOf({
        {"título", QStringLiteral("Flow")},
        {"txtcolor", QVariant::fromValue(qint32(0x00C0FFFF))},
        {"cmbcolor", QVariant::fromValue(qint32(0x00C0FFC0))},
        {"_extentx", QVariant::fromValue(qint32(3889))},
        {"_extenty", QVariant::fromValue(qint32(609))},
    });
    Field *bar = restored(kBar, record, QStringLiteral("QuantBar1(0)"));
    Field *first = restored(kFirstBox, record, QStringLiteral("Text1"));
    EXPECT_EQ(bar->property(kTxtcolor).value<quint32>(), 0x00C0FFFFu);
    EXPECT_EQ(first->property(kTitulo).toString(), QStringLiteral("Flow"));
    EXPECT_EQ(valueBox(first)->palette().color(QPalette::Base),
              QApplication::palette(valueBox(first)).color(QPalette::Base));

    PropertyRecord barRecord;
    bar->writeProperties(barRecord);
    EXPECT_EQ(barRecord.keys(), (QStringList{QStringLiteral("Txtcolor"), QStringLiteral("Cmbcolor")}));
    PropertyRecord firstRecord;
    first->writeProperties(firstRecord);
    EXPECT_EQ(firstRecord.keys(), QStringList{QStringLiteral("Título")});
}

TEST_F(FieldRecords, AFailingStepEndsTheRestore)
{
    for (const auto &[record, message] : {
             std::pair{recordOf({{"magnitud", QStringLiteral("Nada")}, {"bold", true}}), "Nada"},
             std::pair{recordOf({{"magdef", QVariant::fromValue(qint16(40))}, {"bold", true}}), "40"},
             std::pair{recordOf({{"valorsi", QStringLiteral("abc")}, {"bold", true}}), "ValorSI"},
         }) {
        SCOPED_TRACE(message);
        Field *field = create(kBox);
        const FieldStatus status = field->restoreProperties(record);
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(status.error.contains(QLatin1String(message))) << str(status.error);
        EXPECT_FALSE(field->property(kBold).toBool());
    }
}

TEST(RecordJson, TypesSurviveTheRoundTrip)
{
    const QByteArray text = R"({
        "título": "Flow", "magnitud": "Flujo Másico", "valorsi": 300, "valorarb": 1.5,
        "magdef": 2, "bold": true, "txtcolor": 16777215, "cmbcolor": "0x8000000F",
        "_extentx": 1931, "ownentry": 2.5, "ownflag": false
    })";
    PropertyRecord record;
    QString error;
    ASSERT_TRUE(recordFromJson(QJsonDocument::fromJson(text).object(), record, &error)) << str(error);
    // clang-format off
    const struct { const char *key; int type; QVariant value; } rows[] = {
        {"Título",   QMetaType::QString, QStringLiteral("Flow")},
        {"ValorSI",  QMetaType::Double,  300.0},
        {"MagDef",   QMetaType::Short,   QVariant::fromValue(qint16(2))},
        {"Bold",     QMetaType::Bool,    true},
        {"TxtColor", QMetaType::Int,     QVariant::fromValue(qint32(0x00FFFFFF))},
        {"CmbColor", QMetaType::Int,     QVariant::fromValue(qint32(0x8000000F))},
        {"_EXTENTX", QMetaType::Int,     QVariant::fromValue(qint32(1931))},
        {"ownentry", QMetaType::Double,  2.5},
        {"ownflag",  QMetaType::Bool,    false},
    };
    // clang-format on
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        const QVariant value = record.value(QString::fromUtf8(row.key));
        EXPECT_EQ(value.typeId(), row.type);
        EXPECT_EQ(value, row.value);
    }
    const QJsonObject written = recordToJson(record);
    EXPECT_EQ(written.value(QStringLiteral("cmbcolor")).toString(), QStringLiteral("0x8000000F"));
    EXPECT_TRUE(written.contains(QStringLiteral("título")));
    PropertyRecord again;
    ASSERT_TRUE(recordFromJson(written, again));
    EXPECT_EQ(again, record);
}

TEST(RecordJson, ValuesOfTheWrongTypeAreRefused)
{
    for (const char *text :
         {R"({"magdef": "two"})", R"({"magdef": 40000})", R"({"magdef": 1.5})", R"({"valorsi": true})",
          R"({"título": 3})", R"({"other": [1]})", R"({"txtcolor": 4294967296})"}) {
        SCOPED_TRACE(text);
        PropertyRecord record = recordOf({{"kept", true}});
        QString error;
        EXPECT_FALSE(recordFromJson(QJsonDocument::fromJson(text).object(), record, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(record, recordOf({{"kept", true}}));
    }
}

// Instance names sort with their digit runs as numbers of any length. Only
// ASCII digits spell numbers: an Arabic-Indic digit (U+0660, U+0669) is a
// plain character, else "x9" < "x:" < "x\u0660" < "x9" would go round in a
// circle, which std::sort may not be given. Names equal as numbers ("x01",
// "x1") still get one order.
TEST(WindowFieldsJson, InstanceNamesSortNaturallyInOneConsistentOrder)
{
    const QStringList expected = {
        QStringLiteral("x01"),
        QStringLiteral("x1"),
        QStringLiteral("x9"),
        QStringLiteral("x10"),
        QStringLiteral("x99999999999999999999999"),  // beyond 64 bits
        QStringLiteral("x100000000000000000000000"),
        QStringLiteral("x:"),
        QString::fromUtf8("x\u0660"),
        QString::fromUtf8("x\u0669"),
        QString::fromUtf8("x\u0669\u0660"),
    };
    QJsonObject object;
    for (const QString &name : expected)
        object.insert(name, QJsonObject{{QStringLiteral("class"), kBox}});
    std::vector<FieldDescription> fields;
    QString error;
    ASSERT_TRUE(windowFieldsFromJson(object, fields, &error)) << str(error);
    QStringList sorted;
    for (const FieldDescription &field : fields)
        sorted << field.instanceName;
    EXPECT_EQ(sorted, expected);
}

TEST_F(FieldRecords, WindowFilesDescribeFieldsByInstanceName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fileName = dir.filePath(QStringLiteral("window.json"));
    std::vector<FieldDescription> fields = {
        {QStringLiteral("QuantBox1(10)"), kBox, recordOf({{"magnitud", QStringLiteral("Densidad")}})},
        {QStringLiteral("QuantBox1(2)"), kBox, recordOf({{"valorsi", 2.0}})},
        {QStringLiteral("QuantBar1(0)"), kBar, PropertyRecord()},
    };
    QString error;
    ASSERT_TRUE(writeWindowFields(fileName, fields, &error)) << str(error);
    std::vector<FieldDescription> read;
    ASSERT_TRUE(readWindowFields(fileName, read, &error)) << str(error);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].instanceName, QStringLiteral("QuantBar1(0)"));
    EXPECT_EQ(read[1].instanceName, QStringLiteral("QuantBox1(2)"));
    EXPECT_EQ(read[2].instanceName, QStringLiteral("QuantBox1(10)"));
    EXPECT_EQ(read[2].record, fields[0].record);

    Field *field = createDescribedField(m_factory, read[2], m_window.get(), &error);
    ASSERT_TRUE(field) << str(error);
    EXPECT_EQ(magVal(field), QStringLiteral("kg/m3"));
    EXPECT_EQ(field->property(kTitulo).toString(), QStringLiteral("QuantBox1(10)"));

    FieldDescription broken{QStringLiteral("QuantBox1(3)"), kBox,
                            recordOf({{"magnitud", QStringLiteral("Nada")}})};
    EXPECT_EQ(createDescribedField(m_factory, broken, m_window.get(), &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("QuantBox1(3)"))) << str(error);

    EXPECT_FALSE(readWindowFields(dir.filePath(QStringLiteral("none.json")), read, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none.json")));
}

}  // namespace
}  // namespace corvane::fields::testing
