// Field property records and window field descriptions from any JSON text,
// restored into real fields of both field libraries. A record that reads
// writes back to the same record; a record a field restores from writes a
// record that restores and writes again unchanged; window descriptions read
// the same from memory and from a file and survive their own JSON form.

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QLocale>
#include <QWidget>

#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/fieldrecords.h"
#include "fields/propertyrecord.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

namespace {

fields::FieldFactory *factory = nullptr;
QWidget *window = nullptr;

// Fields made for one input are deleted with it, so inputs do not pile up.
fields::Field *NewField(const QString &classId)
{
    QString error;
    fields::Field *field = factory->create(classId, QStringLiteral("QuantBox1(0)"), window, &error);
    Check(field != nullptr, "a field of every class is created");
    return field;
}

void CheckRestore(const fields::PropertyRecord &record)
{
    for (const QString &classId : fields::FieldFactory::classIds()) {
        fields::Field *field = NewField(classId);
        if (field->restoreProperties(record).ok()) {
            fields::PropertyRecord written;
            field->writeProperties(written);
            fields::Field *copy = NewField(classId);
            Check(copy->restoreProperties(written).ok(), "a written record restores");
            fields::PropertyRecord rewritten;
            copy->writeProperties(rewritten);
            Check(rewritten == written, "restore and write are a round trip");
            delete copy->widget();
        }
        delete field->widget();
    }
}

bool SameFields(const std::vector<fields::FieldDescription> &a,
                const std::vector<fields::FieldDescription> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].instanceName != b[i].instanceName || a[i].classId != b[i].classId ||
            a[i].record != b[i].record)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    QLocale::setDefault(QLocale::c());
    // The field libraries and the reference database sit beside the target.
    factory = new fields::FieldFactory(QCoreApplication::applicationDirPath());
    window = new QWidget;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return 0;
    const QJsonObject object = document.object();

    fields::PropertyRecord record;
    if (fields::recordFromJson(object, record)) {
        fields::PropertyRecord again;
        Check(fields::recordFromJson(fields::recordToJson(record), again) && again == record,
              "a record survives its JSON form");
        CheckRestore(record);
    }

    std::vector<fields::FieldDescription> described;
    if (!fields::windowFieldsFromJson(object, described))
        return 0;
    std::vector<fields::FieldDescription> fromFile;
    static fuzz::MemoryFile file;
    Check(fields::readWindowFields(QString::fromStdString(file.hold(fuzz::Bytes(data, size))), fromFile) &&
              SameFields(fromFile, described),
          "a window file reads as its text");
    std::vector<fields::FieldDescription> again;
    Check(fields::windowFieldsFromJson(fields::windowFieldsToJson(described), again) &&
              SameFields(again, described),
          "window descriptions survive their JSON form");
    // A few of the described fields are created as a window creates them.
    for (std::size_t i = 0; i < std::min<std::size_t>(described.size(), 4); ++i)
        if (fields::Field *field = fields::createDescribedField(*factory, described[i], window))
            delete field->widget();
    return 0;
}
