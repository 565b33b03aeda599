#pragma once
// The Line Profile set-up of each line of a project, saved beside the project
// file: the route as the user typed it, the direction of the march, the
// outlet pressure, the head holdup and the accelerational term, and the units
// the route and the pressure were shown in.
//
// The project file holds the lines' inputs only, record after record with no
// header, and every reader of it (older versions of the program among them)
// stops at the first byte that is not a record; anything appended to it would
// read as a damaged line. The routes therefore live in a file of their own
// next to it, "<project>.routes.json" for "<project>.cvn": a project without
// one opens as before, and a reader that knows nothing of it reads the
// project as before.
//
// The file is JSON, UTF-8:
//   {"format": "corvane line routes", "version": 1,
//    "lines": [{"line": "Line 1",
//               "distanceUnit": "m", "elevationUnit": "ft",
//               "rows": [{"distance": 0, "distanceText": "0",
//                         "elevation": 0, "elevationText": "0"}, ...],
//               "direction": "forward" | "backward",
//               "outletGaugePressure": 150000, "outletPressureUnit": "bar",
//               "headHoldup": "beggs-brill", "acceleration": "homogeneous"}]}
// and, when a calibration was handed to the Line Profile, the member
//   "calibration": {...}
// the object of a calibration file (profile/calibrationfile.h), as
// "Use in Line Profile" gave it, so that the lines' profiles are marched
// with it again when the project is opened.
// A row keeps each cell's text as typed (in the line's units) and its value
// in SI (m), null where the text is no number, so that a route with a wrong
// cell comes back as it was left. "outletGaugePressure" (Pa) and
// "outletPressureUnit" may be missing or null: the line's own pressure and
// its unit. A line appears once; the names are the project's line names.
//
// Reading refuses anything else with the line and the reason, and keeps
// nothing: a missing or mistyped key, a number that is not finite, a unit
// that is no unit of its quantity, an unknown head holdup or accelerational
// term, a line named twice, more lines or rows than a project can hold, a
// calibration that a calibration file could not hold.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile/calibrationfile.h"
#include "profile/pointgradient.h"
#include "profile/route.h"

namespace corvane::profile {

// The most rows a saved route may have, and the longest text of a cell.
inline constexpr std::size_t kMaxSavedRows = 100000;
inline constexpr std::size_t kMaxSavedText = 200;
// The most lines a file may hold: more than a project holds, so that a file
// written by a later version with a larger project still reads.
inline constexpr std::size_t kMaxSavedLines = 1000;
// The largest file read: far more than 1000 lines of 100,000 rows need.
inline constexpr std::size_t kMaxSavedFileBytes = std::size_t(64) << 20;

// One cell of a route as typed: its text, and its value in SI where the text
// is a number.
struct SavedCell {
    std::string text;
    std::optional<double> si;  // m

    bool operator==(const SavedCell &) const = default;
};

struct SavedSetup {
    std::string line;                            // the line's name in the project
    std::vector<std::array<SavedCell, 2>> rows;  // distance, elevation
    std::string distanceUnit = "m";
    std::string elevationUnit = "m";
    bool backward = false;
    std::optional<double> outletGaugePressure;  // Pa; the line's own pressure when empty
    std::string outletPressureUnit;             // empty: the line's pressure unit
    HeadHoldup headHoldup = HeadHoldup::beggsBrill;
    Acceleration acceleration = Acceleration::homogeneous;

    bool operator==(const SavedSetup &) const = default;
};

// "<folder>/Plant.routes.json" for "<folder>/Plant.cvn" (any case of the
// extension); the path with ".routes.json" appended for any other name.
std::string SavedSetupsPath(std::string_view projectPath);

// The file's text for `setups`, in their order, and `calibration` when
// there is one (its methods' multipliers must pass MultiplierProblem).
std::string EncodeSavedSetups(std::span<const SavedSetup> setups,
                              const std::optional<Calibration> &calibration = std::nullopt);

struct SavedSetupsRead {
    std::vector<SavedSetup> setups;          // empty when there is a problem
    std::optional<Calibration> calibration;  // empty when there is a problem or none
    std::string problem;                     // why the text was refused; empty when it was read
};

// Reads the file's text, or says what is wrong with it and keeps nothing.
// Never throws.
[[nodiscard]] SavedSetupsRead DecodeSavedSetups(std::string_view text);

// The route of a saved set-up in SI, from the rows whose cells both hold a
// number (rows with two empty cells are left out, as the window leaves them
// out); empty when a cell holds text that is no number.
std::optional<std::vector<RoutePoint>> SavedRoute(const SavedSetup &setup);

}  // namespace corvane::profile
