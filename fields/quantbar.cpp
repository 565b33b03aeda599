#include "fields/quantbar.h"

namespace corvane::fields {
inline namespace CORVANE_FIELDS_EDITION_NAMESPACE {

QuantBar::QuantBar(const QString &instanceName, const QString &programDir, QWidget *parent)
    : QuantField(Shape::Untitled, QStringLiteral("QuantBar"), instanceName, programDir, parent)
{}

}  // namespace CORVANE_FIELDS_EDITION_NAMESPACE
}  // namespace corvane::fields
