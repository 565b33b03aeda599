// The calibration file reader. Any bytes give either a calibration whose
// multipliers are all within 0.2 to 5 or a reason, never both; a calibration
// read writes back as a file that reads to the same content, bit for bit.

#include <cmath>
#include <string>

#include "profile/calibrationfile.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const profile::CalibrationRead read = profile::ReadCalibration(fuzz::Bytes(data, size));
    if (!read.problem.empty()) {
        Check(!read.calibration, "a refused file gives no calibration");
        return 0;
    }
    Check(read.calibration.has_value(), "a file without a problem gives a calibration");
    const profile::Calibration &c = *read.calibration;
    for (const auto &method : c.methods)
        if (method)
            Check(profile::MultiplierProblem(method->multipliers).empty() &&
                      std::isfinite(method->multipliers.friction) && std::isfinite(method->multipliers.head),
                  "every multiplier read is finite and within 0.2 to 5");

    const profile::CalibrationRead again = profile::ReadCalibration(profile::CalibrationText(c));
    Check(again.problem.empty() && again.calibration, "a written calibration reads back");
    const profile::Calibration &b = *again.calibration;
    Check(b.frictional == c.frictional && b.model.headHoldup == c.model.headHoldup &&
              b.model.acceleration == c.model.acceleration && b.points == c.points,
          "a written calibration reads back to the same options");
    for (std::size_t m = 0; m < c.methods.size(); ++m) {
        Check(b.methods[m].has_value() == c.methods[m].has_value(), "the same methods read back");
        if (c.methods[m])
            Check(b.methods[m]->multipliers.friction == c.methods[m]->multipliers.friction &&
                      b.methods[m]->multipliers.head == c.methods[m]->multipliers.head &&
                      b.methods[m]->headDetermined == c.methods[m]->headDetermined,
                  "the same multipliers read back");
    }
    return 0;
}
