#pragma once
// What the Baker and Govier chart windows draw and where: the frame of each
// map in twips, its logarithmic axes, the boundary curves and decision of
// the engine (engine/mapboundaries.h), and the region names with the map
// point each one stands on.
//
// Map frame, in twips from the top-left corner of the client area: the
// abscissa's lowest decade at `frameLeftTwips` and each decade 8375 / n
// twips to the right (n decades); the ordinate's top decade at 160 twips and
// each decade 5765 / 4 twips further down, so the bottom edge is at 5925.
// The marker placement and the drawing both use these numbers.

#include <optional>
#include <vector>

#include <QPointF>
#include <QString>

#include "engine/caserecords.h"

namespace corvane::charts {

inline constexpr int kChartClientWidthTwips = 9015;
inline constexpr int kChartClientHeightTwips = 6285;
inline constexpr int kFrameWidthTwips = 8375;   // all decades of the abscissa
inline constexpr int kFrameHeightTwips = 5765;  // all decades of the ordinate
inline constexpr int kFrameTopTwips = 160;
inline constexpr int kYDecades = 4;  // both maps
inline constexpr int kMarkerSizeTwips = 200;

// A logarithmic axis from 10^firstDecade over `decades` decades.
struct LogAxis {
    int firstDecade;
    int decades;
    QString title;  // drawn beside the decade values
};

// A region name and the map point at the centre of its text. A slanting
// region gets its name turned along it by `angle` (degrees, clockwise on
// the screen); a region too narrow for its name gets the text outside, with
// a pointer line to `pointsTo`, and is then the one under that point.
struct RegionLabel {
    QString text;         // "Stratified Flow"
    const char *pattern;  // the engine's name of the region: "Stratified"
    engine::MapPoint at;
    std::optional<engine::MapPoint> pointsTo;
    double angle = 0;

    // The map point whose region the label names.
    engine::MapPoint namedPoint() const { return pointsTo.value_or(at); }
};

// A boundary curve ordinate = f(abscissa), evaluated on plain doubles.
using BoundaryCurve = double (*)(double);

struct MapDefinition {
    QString objectName;  // "GraphBaker"
    QString caption;     // the window caption
    QString pointName;   // "Baker point" for tool tips
    LogAxis x;
    LogAxis y;
    int frameLeftTwips;  // where the abscissa's lowest decade lies
    QString xSymbol;     // "Bx", for the marker's tool tip
    QString ySymbol;     // "By"
    QString yUnit;       // " kg/(m²·s)", empty for none
    std::vector<BoundaryCurve> curves;
    std::vector<double> verticalLines;          // abscissae where the decision changes its tests
    const char *(*region)(double x, double y);  // the engine's decision
    std::vector<RegionLabel> labels;
};

const MapDefinition &bakerMap();
const MapDefinition &govierMap();

// Base-10 logarithm as ln x / ln 10, the way the placement formulas take it.
double log10ByLn(double x);

// A map point in twips from the top-left corner of the client area, in
// double precision, for drawing. Empty when a coordinate is not positive or
// not finite (its logarithm has no value).
std::optional<QPointF> mapToTwips(const MapDefinition &map, engine::MapPoint point);

// The inverse of mapToTwips.
engine::MapPoint twipsToMap(const MapDefinition &map, QPointF twips);

// The marker's top-left corner in twips, single precision, as the placement
// formulas give it: the point's left and top minus half the marker's 200
// twips. Empty when there is no point or a coordinate is zero, negative or
// not finite. A point outside the decades is placed where the formulas say.
struct MarkerPlace {
    float left;
    float top;
};
std::optional<MarkerPlace> placeMarker(const MapDefinition &map, std::optional<engine::MapPoint> point);

}  // namespace corvane::charts
