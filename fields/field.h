#pragma once
// The host's whole view of a unit-entry field. A host never sees the field
// classes: it creates a field by class identifier (fieldfactory.h) and then
// reads and sets the field's properties by name or by number.
//
// Property values cross the library boundary as QVariant:
//   "Título", "Magnitud", "Decimales", "MagVal"   QString
//   "ValorArb", "ValorSI"                         double
//   "MagDef"                                      qint16 (a list position, -1 for none)
//   "Bold", "Salida", "NoAdimen"                  bool
//   "Txtcolor", "Cmbcolor"                        quint32 (0x00BBGGRR, or 0x80000000 + system colour index)
//
// Failures are values, never exceptions: an exception cannot cross the
// library boundary safely, and the field traps nothing itself, so every
// operation that can fail hands its error back to the caller.

#include <functional>

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace corvane::fields {

class PropertyRecord;

// Outcome of an operation on a field: ok, or a message that names what failed
// (an unknown property, a missing database file or table, a refused position).
struct FieldStatus {
    QString error;
    bool ok() const { return error.isEmpty(); }
    static FieldStatus success() { return {}; }
    static FieldStatus failure(QString message) { return {std::move(message)}; }
};

class Field {
public:
    virtual ~Field() = default;

    // The widget the host places in its window. The field is that widget:
    // deleting it (or its Qt parent) deletes the field.
    virtual QWidget *widget() = 0;

    // "Quantix2.QuantBox", "Quantix2.QuantBar" or "Quantix.QuantBox".
    virtual QString classId() const = 0;

    // Property names of this class, in the order of their numbers, highest first.
    virtual QStringList propertyNames() const = 0;
    virtual bool hasProperty(const QString &name) const = 0;

    // Reads a property by its exact name; an invalid QVariant when the class
    // has no such property. Reading never notifies.
    virtual QVariant property(const QString &name) const = 0;

    // Sets a property by its exact name with all of its effects, then notifies
    // the change handler with the property's name. Refused (and nothing is
    // changed or notified) when the class has no such property or the value
    // does not convert to the property's type.
    virtual FieldStatus setProperty(const QString &name, const QVariant &value) = 0;

    // The numeric identifier of a property in this class's edition, or -1.
    virtual int propertyId(const QString &name) const = 0;
    // The name of the property with that identifier, or an empty string.
    virtual QString propertyName(int id) const = 0;
    // The description a property carries for a host's property browser
    // ("Magnitud a ser utilizada"); empty when the property has none or the
    // class has no such property.
    virtual QString propertyDescription(const QString &name) const = 0;

    // Called with the property's name at the end of every property set.
    virtual void setChangeHandler(std::function<void(const QString &)> handler) = 0;

    // Persistence of the field's design settings through property records.
    virtual FieldStatus applyDefaults() = 0;
    virtual void writeProperties(PropertyRecord &record) const = 0;
    virtual FieldStatus restoreProperties(const PropertyRecord &record) = 0;
};

}  // namespace corvane::fields
