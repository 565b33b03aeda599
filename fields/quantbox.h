#pragma once
// The titled unit-entry field, 1095 x 915 twips: title, unit box below it,
// value box at the bottom.

#include "fields/quantfield.h"

namespace corvane::fields {
inline namespace CORVANE_FIELDS_EDITION_NAMESPACE {

class QuantBox final : public QuantField {
public:
    QuantBox(const QString &instanceName, const QString &programDir, QWidget *parent);
};

}  // namespace CORVANE_FIELDS_EDITION_NAMESPACE
}  // namespace corvane::fields
