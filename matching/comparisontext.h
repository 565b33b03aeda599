#pragma once
// A comparison as text for the clipboard and for files: the statistics
// table, one row per method, and the table of points, one row per measured
// point with each method's prediction and error. corvane-calc's --csv output
// and the window's "Copy" and "Save" use these, so they say the same.
//
// Numbers are written by units/numbertext.h in SI (Pa/m, fractions 0..1,
// errors in per cent). A point's name comes from the user's file: a name
// that a spreadsheet would take for a formula (one starting with '=', '+',
// '-', '@', a tab or a carriage return) is written with a leading
// apostrophe, so that it stays text.

#include <string>
#include <string_view>
#include <vector>

#include "matching/comparison.h"
#include "matching/measureddata.h"
#include "matching/traverses.h"
#include "units/csvtext.h"

namespace corvane::matching {

// CSV (RFC 4180, quoted where needed) or what spreadsheets paste (tabs, no
// quoting; tabs and line breaks in a text become spaces): units/csvtext.h.
using units::TextForm;

// The header "method,n,failed,meanError,meanAbsError,stdError,rmsError,
// within10,within20,within30,fitFactor,meanDifference,meanAbsDifference,
// stdDifference,relativePerformanceFactor", then the gradients in their
// ranking and the holdups; a statistic without a value is an empty cell.
// Predicted with a calibration's `multipliers`, two columns more,
// "frictionMultiplier,headMultiplier", each gradient's c_F and c_H (empty
// for a holdup), so that the table says what it was predicted with.
std::string StatisticsText(const Comparison &comparison, TextForm form,
                           const MethodMultipliers *multipliers = nullptr);

// The statistics per group: the header "by,group," and the columns above,
// then each group's gradients in their ranking.
std::string GroupStatisticsText(GroupBy by, const std::vector<GroupStatistics> &groups, TextForm form,
                                const MethodMultipliers *multipliers = nullptr);

// The header "row,name,measuredGradient", each gradient's name and its
// error ("dpBeggsBrill,dpBeggsBrillError"), "measuredHoldup" and each
// holdup's name and error; then one row per point. A failed prediction reads
// "failed" and its error is empty; so is the error where nothing was
// measured. The columns of a measurement the file does not have are left out.
std::string PointsText(const MeasuredData &data, const Comparison &comparison, TextForm form);

// The header "traverse,distance,measuredDrop", each method's name and its
// error; then one row per measured station after each traverse's first:
// the traverse's name, the station's distance (m), the measured drop and
// each method's predicted drop (Pa) and error (%). A method that stopped
// before the station reads "failed" and its error is empty.
std::string StationsText(const std::vector<Traverse> &traverses, const TraverseComparison &comparison,
                         TextForm form);

// `name` as a spreadsheet keeps it as text (see above).
std::string SpreadsheetText(std::string_view name);

}  // namespace corvane::matching
