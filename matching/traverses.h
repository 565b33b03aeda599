#pragma once
// Field traverses: pressures measured at stations along a line in service,
// and the six methods' line profiles against them.
//
// A traverse is one line (the fourteen inputs, as "corvane-calc calc" reads
// them in JSON; project/casejson.h) and its stations: the points of its
// route, by distance along the pipe and elevation, as a route file gives
// them (profile/route.h), some of them with a measured gauge pressure. A
// file holds any number of traverses, in SI (m, m, Pa gauge):
//   {"traverses": [{"name": "...", "line": {...the fourteen inputs...},
//                   "stations": [{"distance": 0, "elevation": 12,
//                                 "measuredPressure": 812000}, ...]}]}
// A station without "measuredPressure" (or with null) is a route point only.
//
// What is compared. Each method marches forward (profile/lineprofile.h, the
// same model and options as the line profile: MatchOptions::model, and a
// calibration's multipliers when given) from the first station with a
// measured pressure, starting at that pressure (the line's gauge pressure is
// set to it), over the route from that station on. At every later station
// with a measured pressure, the predicted drop from the first station,
//   p_first - p_method(station), Pa,
// is compared with the measured drop
//   p_first - p_measured(station), Pa,
// both positive where the pressure falls along the flow. Stations before the
// first measured one are not marched. The statistics are those of
// comparison.h on the drops (the relative errors divide by the measured
// drop, the differences are in Pa), over the common stations of all the
// traverses: those every method reached. A method that stops before a
// station (profile/lineprofile.h: the pressure used up, a step failing,
// critical flow) predicts nothing there or beyond: those stations count in
// its `failed` and leave the common stations. MatchOptions::frictional has
// no meaning for a drop along a line and is not used here.
//
// The reader refuses, naming the traverse and the station: text that is not
// JSON, a missing or mistyped member, a number that is not finite, a line
// whose inputs "calc" would refuse or that cannot be marched from the first
// measured pressure (profile::LineProblem), stations that break the rules of
// a route (profile::CheckRoute, on the distances counted from the first
// station: increasing, no leg rising or falling more than its length), a
// measured pressure at or below -atmospheric (no absolute pressure), a
// measured drop of zero (the relative error divides by it), a traverse with
// fewer than two measured stations, and a file without a traverse.

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/caserecords.h"
#include "matching/comparison.h"
#include "profile/pointgradient.h"

namespace corvane::matching {

struct Station {
    double distance = 0;                     // m along the pipe
    double elevation = 0;                    // m
    std::optional<double> measuredPressure;  // Pa gauge; empty for a route point only
};

struct Traverse {
    std::string name;
    engine::CaseInputs line{};
    std::vector<Station> stations;  // in distance order
};

// Where a file of traverses is wrong, and why.
struct TraverseProblem {
    std::size_t traverse = 0;  // from 1; 0 for the file as a whole
    std::string name;          // the traverse's name, when it was read
    std::size_t station = 0;   // from 1; 0 for the traverse as a whole
    std::string message;       // why, a sentence for the user
};

struct TraversesRead {
    std::vector<Traverse> traverses;         // empty when there is a problem
    std::optional<TraverseProblem> problem;  // the first one found
};

// Reads a whole file of traverses, or says what is wrong with it and keeps
// nothing. Never throws.
[[nodiscard]] TraversesRead ReadTraverses(std::istream &in);

// "traverse 2 ("North leg"), station 3: ...", "traverse 1: ...", or the
// message alone for the file as a whole, for messages.
std::string DescribeProblem(const TraverseProblem &problem);

// Whether a file that starts with `head` is a file of traverses (its first
// character other than white space, after a UTF-8 byte-order mark, is '{')
// rather than a CSV of measured points.
bool IsTraversesText(std::string_view head);

// A calibration's multipliers per method, kGradientMethods order; 1 and 1
// leave the methods as published.
using MethodMultipliers = std::array<profile::Multipliers, kGradientMethods.size()>;

// One traverse through the six methods.
struct TraverseDrops {
    std::size_t first = 0;  // the index of the first station with a measured pressure
    // Per station of the traverse: the measured drop from the first station,
    // Pa, at the later stations with a measured pressure (empty elsewhere,
    // the first station included), and each method's predicted drop at every
    // station from the first on that it reached (empty where it did not or
    // before the first).
    std::vector<std::optional<double>> measured;
    std::vector<MethodValues> predicted;
    // Why each method stopped (profile::MethodProfile::failure, the distance
    // from the first station); empty for one that reached the last station.
    std::array<std::string, kGradientMethods.size()> stops;
};

// Marches the traverse's line by the six methods from its first measured
// station with options.multipliers (see above). A traverse ReadTraverses returned
// is always marched; one it would refuse gives no predicted drop. Never
// throws.
TraverseDrops PredictDrops(const Traverse &traverse, const MatchOptions &options);

struct TraverseComparison {
    std::vector<TraverseDrops> traverses;  // one per traverse, in file order
    std::vector<MethodStatistics> drops;   // ranked on the common stations
};

// Every traverse through every method (the traverses shared among the
// machine's cores), and the drops' statistics ranked by options.rank.
TraverseComparison CompareTraverses(const std::vector<Traverse> &traverses, const MatchOptions &options);

// The drops' statistics of `drops` (one per traverse) ranked by `rank`: what
// CompareTraverses gives, again without marching, for another ranking.
std::vector<MethodStatistics> RankDrops(const std::vector<TraverseDrops> &drops, RankBy rank);

}  // namespace corvane::matching
