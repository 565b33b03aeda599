/*
 * Thin forwarders: each function returns the same-named library call unchanged, so tests built
 * against the second edition reach the first edition's conversion, lookup, catalogue and number.
 */
#include "tests/units/firstedition.h"

#include "units/unitconvert.h"

namespace corvane::units::test {

double FirstEditionConvert(std::string_view symbol, double value, std::string_view direction)
{
    return UnitConvert(symbol, value, direction);
}

const CatalogueEntry *FirstEditionFindUnit(std::string_view symbol)
{
    return FindUnit(symbol);
}

std::span<const CatalogueEntry> FirstEditionCatalogue()
{
    return Catalogue();
}

int FirstEditionNumber()
{
    return Edition();
}

}  // namespace corvane::units::test
