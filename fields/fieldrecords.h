#pragma once
// The JSON text form of property records, and of the descriptions of all the
// fields of one window.
//
// A record is a JSON object of its entries with lower-case keys, as the
// program's stored windows hold them:
//   {"título": "Flow", "magnitud": "Flujo Másico", "magdef": 2,
//    "decimales": "######0.0", "txtcolor": "0x00FFFFFF", "_extentx": 1931}
// Each known key has its type from the field's property table (text, 16-bit
// integer, 32-bit integer, double, boolean), so an integer and a double read
// back as the types they were written as. Colours are written as hexadecimal
// text ("0x80000005") and read as text or as a number. Keys the table does not
// know keep the type their JSON value suggests. Non-finite doubles are written
// as the text "inf", "-inf" or "nan".
//
// A window's fields are one JSON object mapping each instance name to its
// class and record:
//   {"QuantBox1(0)": {"class": "Quantix2.QuantBox", "record": {...}},
//    "QuantBar1(0)": {"class": "Quantix2.QuantBar", "record": {...}}}

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include <QJsonObject>
#include <QString>

#include "fields/field.h"
#include "fields/propertyrecord.h"

class QWidget;

namespace corvane::fields {

class FieldFactory;

// Replaces `record` with the entries of `object`. False, with the offending
// key named in *error, when a value does not fit its entry's type.
bool recordFromJson(const QJsonObject &object, PropertyRecord &record, QString *error = nullptr);

// The record's entries under lower-case keys.
QJsonObject recordToJson(const PropertyRecord &record);

// One field of a window: its instance name (also its default title), its
// class identifier and its stored record.
struct FieldDescription {
    QString instanceName;
    QString classId;
    PropertyRecord record;
};

// The fields described by `object`, sorted by instance name with numbers in
// names compared by value ("QuantBox1(2)" before "QuantBox1(10)").
bool windowFieldsFromJson(const QJsonObject &object, std::vector<FieldDescription> &fields,
                          QString *error = nullptr);
QJsonObject windowFieldsToJson(const std::vector<FieldDescription> &fields);

// Reads a window's field descriptions from a JSON file or Qt resource
// (":/forms/mainwindow.json").
bool readWindowFields(const QString &fileName, std::vector<FieldDescription> &fields,
                      QString *error = nullptr);
bool writeWindowFields(const QString &fileName, const std::vector<FieldDescription> &fields,
                       QString *error = nullptr);

// Creates the described field with `factory` and restores its record. Null,
// with the reason in *error, when either fails; a field whose restore failed
// is deleted.
Field *createDescribedField(FieldFactory &factory, const FieldDescription &description, QWidget *parent,
                            QString *error = nullptr);

// One field a window keeps: the instance name it is described under and
// where the window keeps the field once it is created.
struct FieldSlot {
    QString instanceName;
    Field **field = nullptr;
};

// What a window does to the field of `slot` (an index into its fieldSlots) once
// the field is created and named, before it is kept; a status that is not
// ok stops the creation with its message.
using PrepareField = std::function<FieldStatus(Field &field, std::size_t slot)>;

// Whether a window's fields were all created; the reason when not.
struct [[nodiscard]] WindowFieldsResult {
    bool ok = false;
    QString message;
};

// Creates the fields of a window from the descriptions in `fileName` (read
// as readWindowFields reads it), in the order of the descriptions: each
// whose instance name is a slot's is created by createDescribedField under
// `parent`, its widget is named after the instance name (the objectName by
// which tests and the program find the control), `prepare` (when set) is
// called on it, and it is kept in the slot; descriptions of no slot are
// left out. Fails with the reason when the file cannot be read, a field
// cannot be created or prepared, or, with `incomplete` as the message, when
// a slot is left without a field.
WindowFieldsResult CreateWindowFields(FieldFactory &factory, const QString &fileName, QWidget *parent,
                                      std::span<const FieldSlot> fieldSlots, const PrepareField &prepare,
                                      const QString &incomplete);

}  // namespace corvane::fields
