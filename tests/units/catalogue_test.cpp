#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/units/firstedition.h"
#include "units/unitconvert.h"

namespace corvane::units {
namespace {

// One unit row of data/units.tsv, read independently of the generator.
struct SourceRow {
    std::string magnitude;
    int position = 0;
    std::string symbol;
    double factor = 0;
    std::string mark;
};

double ParseNumber(const std::string &text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

std::vector<SourceRow> ReadSource()
{
    std::ifstream in(CORVANE_TEST_UNITS_TSV);
    EXPECT_TRUE(in) << CORVANE_TEST_UNITS_TSV;
    std::vector<SourceRow> rows;
    std::string magnitude;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        if (fields[0] == "group") {
            magnitude = fields.at(2);
            continue;
        }
        SourceRow row;
        row.magnitude = magnitude;
        row.position = std::stoi(fields.at(0));
        row.symbol = fields.at(1) == "\"\"" ? "" : fields.at(1);
        const std::string &factor = fields.at(2);
        // 1/x is one double division at run time.
        volatile double divisor = factor.starts_with("1/") ? ParseNumber(factor.substr(2)) : 0;
        row.factor = factor.starts_with("1/") ? 1 / divisor : ParseNumber(factor);
        row.mark = fields.size() > 3 ? fields[3] : "";
        rows.push_back(row);
    }
    return rows;
}

// The compiled catalogue holds exactly the rows of its text source, with each
// factor the same double, in the same order, in both editions.
TEST(Catalogue, MatchesItsTextSourceInBothEditions)
{
    const std::vector<SourceRow> source = ReadSource();
    ASSERT_EQ(source.size(), 249u);
    const std::span<const CatalogueEntry> first = test::FirstEditionCatalogue();
    const std::span<const CatalogueEntry> second = Catalogue();
    ASSERT_EQ(first.size(), 249u);
    ASSERT_EQ(second.size(), 236u);

    std::size_t inSecond = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const SourceRow &row = source[i];
        SCOPED_TRACE(row.symbol);
        const CatalogueEntry &entry = first[i];
        EXPECT_EQ(entry.symbol, row.symbol);
        EXPECT_EQ(entry.magnitude, row.magnitude);
        EXPECT_EQ(entry.position, row.position);
        EXPECT_EQ(entry.factor, row.factor);
        EXPECT_EQ(entry.firstEditionOnly, row.mark == "Q1");
        const UnitRule rule = row.mark == "T"   ? UnitRule::Temperature
                              : row.mark == "B" ? UnitRule::DensityScale
                              : row.mark == "V" ? UnitRule::ViscosityScale
                                                : UnitRule::Plain;
        EXPECT_EQ(entry.rule, rule);
        EXPECT_EQ(test::FirstEditionFindUnit(row.symbol), &entry);
        if (row.mark == "Q1") {
            EXPECT_EQ(FindUnit(row.symbol), nullptr);
        } else {
            ASSERT_LT(inSecond, second.size());
            EXPECT_EQ(second[inSecond].symbol, row.symbol);
            EXPECT_EQ(FindUnit(row.symbol), &second[inSecond]);
            ++inSecond;
        }
    }
    EXPECT_EQ(inSecond, second.size());
}

TEST(Catalogue, GroupsAreContiguousWithPositionsCountingFromZero)
{
    std::set<std::string_view> seen;
    std::string_view current;
    int expected = 0;
    for (const CatalogueEntry &entry : test::FirstEditionCatalogue()) {
        if (entry.magnitude != current) {
            EXPECT_TRUE(seen.insert(entry.magnitude).second) << entry.magnitude << " appears twice";
            current = entry.magnitude;
            expected = 0;
        }
        EXPECT_EQ(entry.position, expected++) << entry.symbol;
    }
    EXPECT_EQ(seen.size(), 30u);
    for (const char *name : {"Longitud", "Flujo Másico", "Temperatura", "Presión", "Densidad",
                             "Viscosidad Dinámica", "Tensión Superficial", "Caída de Presión por L"})
        EXPECT_TRUE(seen.contains(name)) << name;
}

// Factors that look alike are distinct doubles and convert exactly as listed.
TEST(Catalogue, NearDuplicateFactorsAreKeptExactly)
{
    struct Row {
        const char *symbol;
        double factor;
    };
    // clang-format off
    const Row rows[] = {
        {"kg/(m*h)",           0.000277777777777777},
        {"m2/h",               0.000277777777777777},
        {"kg/(h*m2)",          0.000277777777777778},
        {"m3/h",               0.000277777777777778},
        {"kg/h",               0.000277777777777778},
        {"km/h",               0.2777777777778},
        {"ton/h",              0.277777777777778},
        {"MJ/(kW*h)",          0.277777777777778},
        {"ter.kcal/(h*m2*°C)", 1.162},
        {"ter.kcal/(h*m*°C)",  1.16222222222222},
        {"ter.kcal/(h*m2)",    1.1622222222222},
        {"ft*lbf",             1.35581794833},
        {"ft*lbf/s",           1.3558179483314},
        {"psi",                6894.75729317},
        {"ksi",                6894757.293169},
        {"m/min",              0.0166666666666667},
        {"yr",                 31556925.9747},
        {"R",                  0.555555555555555},
        {"slug",               14.5939029372064},
    };
    // clang-format on
    for (const Row &row : rows) {
        SCOPED_TRACE(row.symbol);
        EXPECT_EQ(UnitConvert(row.symbol, 1, "A"), row.factor);
        EXPECT_EQ(UnitConvert(row.symbol, row.factor, "D"), 1);
    }
    EXPECT_NE(UnitConvert("kg/(m*h)", 1, "A"), UnitConvert("kg/h", 1, "A"));
    EXPECT_NE(UnitConvert("km/h", 1, "A"), UnitConvert("ton/h", 1, "A"));
}

TEST(Catalogue, ReciprocalFactorsAreOneDoubleDivision)
{
    volatile double baumeHeavy = 144847.75;
    volatile double baumeLight = 139853;
    volatile double api = 141351.425;
    volatile double poundPerCubicFoot = 16.0184633739601;
    volatile double grainPerGallon = 0.0171180618773398;
    EXPECT_EQ(FindUnit("°Be")->factor, 1 / baumeHeavy);
    EXPECT_EQ(FindUnit("°be")->factor, 1 / baumeLight);
    EXPECT_EQ(FindUnit("°API")->factor, 1 / api);
    EXPECT_EQ(test::FirstEditionConvert("ft3/lb", 1, "A"), 1 / poundPerCubicFoot);
    EXPECT_EQ(test::FirstEditionConvert("USgal/grain", 2, "A"), 2 * (1 / grainPerGallon));
}

TEST(Catalogue, LookupIsExact)
{
    ASSERT_NE(FindUnit(""), nullptr);
    EXPECT_EQ(FindUnit("")->magnitude, "Adimensional");
    EXPECT_EQ(FindUnit("°Be")->rule, UnitRule::DensityScale);
    EXPECT_EQ(FindUnit("°be")->rule, UnitRule::DensityScale);
    EXPECT_NE(FindUnit("°Be"), FindUnit("°be"));
    EXPECT_EQ(FindUnit("sp.gr.")->rule, UnitRule::Plain);
    EXPECT_EQ(FindUnit("sp.gr"), nullptr);
    EXPECT_EQ(FindUnit("°C")->rule, UnitRule::Temperature);
    EXPECT_EQ(FindUnit("kcal/(kg*°C)")->rule, UnitRule::Plain);
    EXPECT_EQ(FindUnit("Redwood No.1")->rule, UnitRule::ViscosityScale);
    EXPECT_EQ(FindUnit("\xB0"
                       "C"),
              nullptr);  // Latin-1 degree sign, not UTF-8
    EXPECT_EQ(FindUnit(std::string_view("m\0", 2)), nullptr);
    EXPECT_EQ(FindUnit("in")->position, 8);
    EXPECT_EQ(FindUnit("mm")->position, 3);
    EXPECT_EQ(FindUnit("kgf/cm2/km")->magnitude, "Caída de Presión por L");
}

}  // namespace
}  // namespace corvane::units
