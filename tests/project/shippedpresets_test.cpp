#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/unitpreset.h"
#include "refdata/referencedb.h"

namespace corvane::project {
namespace {

// The unit each field shows after "SI units" and after "English Units".
struct PresetField {
    const char *field;
    const char *magnitude;
    const char *si;
    const char *english;
};

// clang-format off
const PresetField kFields[kPresetPositions] = {
    {"QuantBox1(0)",  "Flujo Másico",           "kg/s",  "lb/h"},
    {"QuantBox1(1)",  "Temperatura",            "K",     "°F"},
    {"QuantBox1(2)",  "Presión",                "Pa",    "psi"},
    {"QuantBox1(3)",  "Presión",                "Pa",    "psi"},
    {"QuantBox1(4)",  "Densidad",               "kg/m3", "lb/ft3"},
    {"QuantBox1(5)",  "Viscosidad Dinámica",    "Pa*s",  "cp"},
    {"QuantBox1(6)",  "Tensión Superficial",    "N/m",   "dyn/cm"},
    {"QuantBox1(7)",  "Longitud",               "m",     "in"},
    {"QuantBox1(8)",  "Longitud",               "m",     "in"},
    {"QuantBox1(9)",  "Longitud",               "m",     "in"},
    {"QuantBox1(10)", "Longitud",               "m",     "m"},   // angle, no unit box
    {"QuantBox1(11)", "Densidad",               "kg/m3", "lb/ft3"},
    {"QuantBox1(12)", "Viscosidad Dinámica",    "Pa*s",  "cp"},
    {"QuantBox1(13)", "Longitud",               "m",     "m"},   // mass fraction, no unit box
    {"QuantBar1(0)",  "Caída de Presión por L", "Pa/m",  "psi/100ft"},
    {"QuantBar1(1)",  "Caída de Presión por L", "Pa/m",  "psi/100ft"},
    {"QuantBar1(2)",  "Caída de Presión por L", "Pa/m",  "psi/100ft"},
    {"QuantBar1(3)",  "Caída de Presión por L", "Pa/m",  "psi/100ft"},
    {"QuantBar1(4)",  "Caída de Presión por L", "Pa/m",  "psi/100ft"},
    {"QuantBar1(5)",  "Caída de Presión por L", "Pa/m",  "psi/100ft"},
    {"QuantBar1(6)",  "Longitud",               "m",     "m"},   // liquid volume, no unit box
    {"QuantBar1(7)",  "Longitud",               "m",     "m"},
    {"QuantBar1(8)",  "Longitud",               "m",     "m"},
    {"QuantBar1(9)",  "Longitud",               "m",     "m"},
    {"QuantBar1(10)", "Longitud",               "m",     "m"},
    {"QuantBar1(11)", "Densidad",               "kg/m3", "lb/ft3"},
    {"QuantBar1(12)", "Densidad",               "kg/m3", "lb/ft3"},
    {"QuantBar1(13)", "Densidad",               "kg/m3", "lb/ft3"},
    {"QuantBar1(14)", "Densidad",               "kg/m3", "lb/ft3"},
};
// clang-format on

// The presets built beside the program select, in each field's unit list as
// the reference database orders it, the intended unit.
TEST(ShippedPresetsTest, EveryFieldGetsItsSiAndEnglishUnit)
{
    const std::string dir = CORVANE_OUTPUT_DIR;
    const std::string db = dir + "/" + refdata::kReferenceDatabaseFileName;
    const PresetReadResult si = ReadPresetFile(dir + "/" + kSiPresetFile);
    const PresetReadResult english = ReadPresetFile(dir + "/" + kEnglishPresetFile);
    ASSERT_TRUE(si.ok) << si.message;
    ASSERT_TRUE(english.ok) << english.message;

    for (int i = 0; i < kPresetPositions; ++i) {
        SCOPED_TRACE(kFields[i].field);
        std::vector<std::string> symbols;
        std::string error;
        ASSERT_TRUE(refdata::ListMagnitudeUnits(db, kFields[i].magnitude, symbols, error)) << error;
        ASSERT_GE(si.positions[i], 0);
        ASSERT_GE(english.positions[i], 0);
        ASSERT_LT(si.positions[i], static_cast<int>(symbols.size()));
        ASSERT_LT(english.positions[i], static_cast<int>(symbols.size()));
        EXPECT_EQ(symbols[si.positions[i]], kFields[i].si);
        EXPECT_EQ(symbols[english.positions[i]], kFields[i].english);
    }
}

}  // namespace
}  // namespace corvane::project
