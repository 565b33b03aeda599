#include "fields/quantbox.h"

namespace corvane::fields {
inline namespace CORVANE_FIELDS_EDITION_NAMESPACE {

QuantBox::QuantBox(const QString &instanceName, const QString &programDir, QWidget *parent)
    : QuantField(Shape::Titled, QStringLiteral("QuantBox"), instanceName, programDir, parent)
{}

}  // namespace CORVANE_FIELDS_EDITION_NAMESPACE
}  // namespace corvane::fields
