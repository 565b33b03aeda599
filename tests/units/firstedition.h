#pragma once
// The first-edition copy of the units library, reached from test code that
// is itself built against the second edition. firstedition.cpp is compiled
// with the first edition's definition; linking both copies into one test
// executable also checks that they do not clash.

#include <span>
#include <string_view>

#include "units/catalogueentry.h"

namespace corvane::units::test {

double FirstEditionConvert(std::string_view symbol, double value, std::string_view direction);
const CatalogueEntry *FirstEditionFindUnit(std::string_view symbol);
std::span<const CatalogueEntry> FirstEditionCatalogue();
int FirstEditionNumber();

}  // namespace corvane::units::test
