// The unit catalogue of this edition, built at compile time from the table
// generated out of data/units.tsv, with a symbol index sorted at compile time
// for binary-search lookups.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "units/unitconvert.h"

namespace corvane::units {
inline namespace CORVANE_UNITS_EDITION_NAMESPACE {
namespace {

constexpr CatalogueEntry kFullCatalogue[] = {
#define CORVANE_UNIT(group, magnitude, siUnit, position, symbol, factor, rule, firstEditionOnly)             \
    CatalogueEntry{                                                                                          \
        symbol,         group,           magnitude, siUnit, position, static_cast<double>(factor),           \
        UnitRule::rule, firstEditionOnly},
#include "units/catalogue.inc"
#undef CORVANE_UNIT
};

constexpr bool KnownToThisEdition(const CatalogueEntry &entry)
{
    return CORVANE_UNITS_EDITION == 1 || !entry.firstEditionOnly;
}

constexpr std::size_t kEntryCount = static_cast<std::size_t>(
    std::count_if(std::begin(kFullCatalogue), std::end(kFullCatalogue), KnownToThisEdition));

constexpr std::array<CatalogueEntry, kEntryCount> kCatalogue = [] {
    std::array<CatalogueEntry, kEntryCount> entries{};
    std::copy_if(std::begin(kFullCatalogue), std::end(kFullCatalogue), entries.begin(), KnownToThisEdition);
    return entries;
}();

struct SymbolIndexRow {
    std::string_view symbol;
    std::uint16_t entry;
};

constexpr std::array<SymbolIndexRow, kEntryCount> kBySymbol = [] {
    std::array<SymbolIndexRow, kEntryCount> rows{};
    for (std::size_t i = 0; i < kEntryCount; ++i)
        rows[i] = {kCatalogue[i].symbol, static_cast<std::uint16_t>(i)};
    std::sort(rows.begin(), rows.end(),
              [](const SymbolIndexRow &a, const SymbolIndexRow &b) { return a.symbol < b.symbol; });
    return rows;
}();

constexpr bool SymbolsAreUnique()
{
    for (std::size_t i = 1; i < kBySymbol.size(); ++i)
        if (kBySymbol[i - 1].symbol == kBySymbol[i].symbol)
            return false;
    return true;
}
static_assert(SymbolsAreUnique(), "a unit symbol occurs twice in data/units.tsv");

}  // namespace

const CatalogueEntry *FindUnit(std::string_view symbol)
{
    const auto it =
        std::lower_bound(kBySymbol.begin(), kBySymbol.end(), symbol,
                         [](const SymbolIndexRow &row, std::string_view key) { return row.symbol < key; });
    if (it == kBySymbol.end() || it->symbol != symbol)
        return nullptr;
    return &kCatalogue[it->entry];
}

std::span<const CatalogueEntry> Catalogue()
{
    return kCatalogue;
}

int Edition()
{
    return CORVANE_UNITS_EDITION;
}

}  // namespace CORVANE_UNITS_EDITION_NAMESPACE
}  // namespace corvane::units
