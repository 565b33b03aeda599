#pragma once
// Conversion between any catalogued unit and SI, and the empirical
// kinematic-viscosity scales.
//
// The library is built in two editions from one source set; the edition is
// chosen by the compile definition CORVANE_UNITS_EDITION (1 or 2), which the
// CMake targets corvane::units_first_edition and corvane::units set for their
// users. The edition selects an inline namespace, so code built against one
// edition calls that edition's functions, and the two copies carry different
// symbol names: the first-edition field library and the second-edition one can
// live in one process without binding to each other's copy.
//
// The first edition catalogues 13 more symbols ("g/cm3", the specific-volume
// and the Joule-Thomson groups). The second edition (the program's and the
// second field library's) treats those symbols as not catalogued.

#include <span>
#include <string_view>

#include "units/catalogueentry.h"

#if !defined(CORVANE_UNITS_EDITION)
#error "CORVANE_UNITS_EDITION is not defined: link corvane::units or corvane::units_first_edition"
#endif

#if CORVANE_UNITS_EDITION == 1
#define CORVANE_UNITS_EDITION_NAMESPACE edition1
#elif CORVANE_UNITS_EDITION == 2
#define CORVANE_UNITS_EDITION_NAMESPACE edition2
#else
#error "CORVANE_UNITS_EDITION must be 1 or 2"
#endif

namespace corvane::units {
inline namespace CORVANE_UNITS_EDITION_NAMESPACE {

// Converts `value` between the unit `symbol` and SI.
// direction "A": value is in `symbol`, the result is in SI.
// Any other direction text (callers pass "D"): value is in SI, the result is
// in `symbol`.
// The symbol is matched exactly. A symbol this edition does not catalogue
// gives 0 both ways. Never throws and never returns NaN or infinity: an
// overflow, 0/0 or a pole of a scale formula gives 0.
double UnitConvert(std::string_view symbol, double value, std::string_view direction);

// Converts between a viscometer reading and the kinematic viscosity in
// centistokes (mm^2/s). Codes: "SU100", "FU122", "FU210", "RED01", "RED02",
// "ENGLER".
// direction "INV": value is a reading, the result is in centistokes (solved
// numerically: 15 bisection passes on [-100, 10000] cSt, then 10 Newton steps).
// Any other direction (callers pass "DI"): value is in centistokes, the result
// is the reading.
// An unknown code has all coefficients 0. A division by zero (a pole of the
// formula) or a non-finite result gives 0.
double ViscosityScaleConvert(std::string_view code, std::string_view direction, double value);

// The catalogue entry of `symbol`, or nullptr when this edition does not
// catalogue it. Exact match; the entries live for the whole run.
const CatalogueEntry *FindUnit(std::string_view symbol);

// Every entry this edition catalogues, in catalogue order (groups in order,
// each group's symbols by position).
std::span<const CatalogueEntry> Catalogue();

// The edition this copy was built as: 1 or 2.
int Edition();

}  // namespace CORVANE_UNITS_EDITION_NAMESPACE
}  // namespace corvane::units
