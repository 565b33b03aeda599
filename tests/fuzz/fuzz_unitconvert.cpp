// UnitConvert and the viscometer scales with any value, symbol and direction:
// the result is always finite (never NaN or an infinity), and a symbol the
// catalogue does not know gives 0.
//
// Input: eight bytes of a double, one byte that picks the direction and a
// scale, then the symbol (or scale code) as text.

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "tests/fuzz/fuzzcheck.h"
#include "units/unitconvert.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < sizeof(double) + 1)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const std::uint8_t pick = data[sizeof value];
    const std::string_view symbol = fuzz::Bytes(data + sizeof value + 1, size - sizeof value - 1);

    const std::string_view direction = (pick & 1) ? std::string_view("A") : std::string_view("D");
    const double converted = units::UnitConvert(symbol, value, direction);
    Check(std::isfinite(converted), "UnitConvert is finite");
    if (units::FindUnit(symbol) == nullptr)
        Check(converted == 0, "a symbol not catalogued converts to 0");

    static constexpr std::array<std::string_view, 6> kScales = {"SU100", "FU122", "FU210",
                                                                "RED01", "RED02", "ENGLER"};
    const std::size_t scale = (pick >> 1) % (kScales.size() + 1);
    const std::string_view code = scale < kScales.size() ? kScales[scale] : symbol;
    const std::string_view scaleDirection = (pick & 0x80) ? std::string_view("INV") : std::string_view("DI");
    Check(std::isfinite(units::ViscosityScaleConvert(code, scaleDirection, value)),
          "a viscometer scale is finite");
    return 0;
}
