#pragma once
// The untitled unit-entry field, 2205 x 345 twips: value box and unit box
// side by side. Only the second edition has it.

#include "fields/quantfield.h"

namespace corvane::fields {
inline namespace CORVANE_FIELDS_EDITION_NAMESPACE {

class QuantBar final : public QuantField {
public:
    QuantBar(const QString &instanceName, const QString &programDir, QWidget *parent);
};

}  // namespace CORVANE_FIELDS_EDITION_NAMESPACE
}  // namespace corvane::fields
