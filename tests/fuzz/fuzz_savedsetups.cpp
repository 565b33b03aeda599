// The reader of the line routes saved beside a project. Any bytes give
// either set-ups or one problem, never both; set-ups read write back as a
// text that reads to the same set-ups and calibration.

#include <string>

#include "profile/savedsetups.h"
#include "tests/fuzz/fuzzcheck.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const profile::SavedSetupsRead read = profile::DecodeSavedSetups(fuzz::Bytes(data, size));
    if (!read.problem.empty()) {
        Check(read.setups.empty() && !read.calibration, "a refused file keeps no set-up and no calibration");
        return 0;
    }
    Check(read.setups.size() <= profile::kMaxSavedLines, "no more lines than allowed");
    for (const profile::SavedSetup &setup : read.setups)
        Check(setup.rows.size() <= profile::kMaxSavedRows, "no more rows than allowed");
    const profile::SavedSetupsRead again =
        profile::DecodeSavedSetups(profile::EncodeSavedSetups(read.setups, read.calibration));
    Check(again.problem.empty(), "written set-ups read back");
    Check(again.setups == read.setups, "written set-ups read back the same");
    Check(again.calibration.has_value() == read.calibration.has_value() &&
              (!read.calibration ||
               profile::CalibrationText(*again.calibration) == profile::CalibrationText(*read.calibration)),
          "a written calibration reads back the same");
    return 0;
}
