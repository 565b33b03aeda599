/*
 * Holds the Baker and Govier chart definitions and the conversions between map coordinates and
 * twips that both the drawing and the marker placement use. Each definition is a function-local
 * static built on the first call and returned by reference, so a caller may keep that reference.
 * mapToTwips takes each coordinate's decimal logarithm, offsets it by the axis's first decade and
 * scales it across the frame. twipsToMap undoes that, and placeMarker builds on mapToTwips.
 */
#include "charts/mapdefinition.h"

#include <cmath>

#include "engine/mapboundaries.h"

namespace corvane::charts {

namespace {

// A map point given by its decades: 10^logX, 10^logY.
engine::MapPoint decades(double logX, double logY)
{
    return {std::pow(10.0, logX), std::pow(10.0, logY)};
}

// Only such values have a real logarithm; zero, negatives, infinities and NaN all fail.
bool positiveFinite(double v)
{
    return std::isfinite(v) && v > 0;
}

}  // namespace

const MapDefinition &bakerMap()
{
    // The label places were chosen on the map the engine's decision draws;
    // the chart tests check every one of them against the engine.
    static const MapDefinition map{
        QStringLiteral("GraphBaker"),
        QStringLiteral("Baker Method for flow type calculation in horizontal pipes"),
        QStringLiteral("Baker"),
        {-1, 5, QStringLiteral("Bx")},
        {-1, 4, QStringLiteral("By, kg/(m²·s)")},
        400,
        QStringLiteral("Bx"),
        QStringLiteral("By"),
        QStringLiteral(" kg/(m²·s)"),
        {
            &engine::BakerStratifiedBoundary<double>,
            &engine::BakerWaveBoundary<double>,
            &engine::BakerBubbleBoundary<double>,
            &engine::BakerPlugBoundary<double>,
            &engine::BakerSlugBoundary<double>,
            &engine::BakerAnnularBoundary<double>,
        },
        {engine::kBakerBubblePlugMinBx},
        &engine::BakerRegion<double>,
        {
            {QStringLiteral("Stratified Flow"), "Stratified", decades(0.0, -0.45), std::nullopt},
            {QStringLiteral("Wavy Flow"), "Waves", decades(-0.5, 1.35), std::nullopt},
            {QStringLiteral("Annular Flow"), "Annular", decades(1.2, 1.45), std::nullopt},
            {QStringLiteral("Mist Flow"), "Mist", decades(0.8, 2.5), std::nullopt},
            {QStringLiteral("Slug Flow"), "Slug", decades(2.3, 0.35), std::nullopt},
            {QStringLiteral("Bubble Flow"), "Bubbles", decades(3.3, 2.0), std::nullopt},
            {QStringLiteral("Plug Flow"), "Plug", decades(3.5, -0.7), std::nullopt},
        },
    };
    return map;
}

const MapDefinition &govierMap()
{
    // The empty list of vertical lines leaves computeBoundaries nothing to trace across on this
    // map, so every Govier boundary piece comes from the four curves.
    static const MapDefinition map{
        QStringLiteral("GraphGovier"),
        QStringLiteral("Govier Method for flow type calculation in vertical pipes"),
        QStringLiteral("Govier"),
        {-1, 4, QStringLiteral("QG/QL")},
        {-3, 4, QStringLiteral("VsL, m/s")},
        440,
        QStringLiteral("QG/QL"),
        QStringLiteral("VsL"),
        QStringLiteral(" m/s"),
        {
            &engine::GovierWaveBoundary<double>,
            &engine::GovierFoamBoundary<double>,
            &engine::GovierPlugBoundary<double>,
            &engine::GovierBubbleBoundary<double>,
        },
        {},
        &engine::GovierRegion<double>,
        {
            {QStringLiteral("Bubble Flow"), "Bubbles", decades(-0.4, -2.2), std::nullopt},
            {QStringLiteral("Plug Flow"), "Plug", decades(1.0, -1.2), std::nullopt},
            // The foam band slants across the map, wider along than across.
            {QStringLiteral("Foam Flow"), "Foam", decades(2.4, -1.75), std::nullopt, 34},
            // The wavy band is narrower than a line of text: the name
            // stands in the annular region and points into the band.
            {QStringLiteral("Wavy Flow"), "Waves", decades(2.45, -0.6), decades(1.785, -0.85)},
            {QStringLiteral("Annular/Mist Flow"), "Annular/M", decades(2.2, 0.3), std::nullopt},
        },
    };
    return map;
}

double log10ByLn(double x)
{
    return std::log(x) / std::log(10.0);
}

std::optional<QPointF> mapToTwips(const MapDefinition &map, engine::MapPoint point)
{
    // The check comes before the logarithm, which would otherwise give -inf or NaN and an unusable
    // position.
    if (!positiveFinite(point.x) || !positiveFinite(point.y))
        return std::nullopt;
    // u and v count decades above each axis's first decade; the ordinate is scaled over kYDecades,
    // the same 4 that both y axes give.
    const double u = log10ByLn(point.x) - map.x.firstDecade;
    const double v = log10ByLn(point.y) - map.y.firstDecade;
    // Screen y grows downward, so v is measured up from the frame's bottom edge (5765 + 160).
    // Baker example: the point (10, 1) gives u = 2 and v = 1, so x = 400 + 8375·2/5 = 3750 and y =
    // 5765 − 5765/4 + 160 = 4483.75.
    return QPointF(map.frameLeftTwips + double(kFrameWidthTwips) * u / map.x.decades,
                   kFrameHeightTwips - double(kFrameHeightTwips) * v / kYDecades + kFrameTopTwips);
}

engine::MapPoint twipsToMap(const MapDefinition &map, QPointF twips)
{
    // Solves the two formulas of mapToTwips for u and v; Baker's (3750, 4483.75) gives u = 2 and v
    // = 1, and so the point (10, 1) again. Nothing is checked: any twips give a point.
    const double u = (twips.x() - map.frameLeftTwips) * map.x.decades / kFrameWidthTwips;
    const double v = (kFrameHeightTwips + kFrameTopTwips - twips.y()) * kYDecades / kFrameHeightTwips;
    return {std::pow(10.0, u + map.x.firstDecade), std::pow(10.0, v + map.y.firstDecade)};
}

std::optional<MarkerPlace> placeMarker(const MapDefinition &map, std::optional<engine::MapPoint> point)
{
    if (!point)
        return std::nullopt;
    const std::optional<QPointF> centre = mapToTwips(map, *point);
    if (!centre)
        return std::nullopt;
    // The point's coordinates are kept in single precision, and the corner
    // is taken from those.
    const float left = float(centre->x());
    const float top = float(centre->y());
    constexpr float kHalfMarker = kMarkerSizeTwips / 2;
    return MarkerPlace{left - kHalfMarker, top - kHalfMarker};
}

}  // namespace corvane::charts
