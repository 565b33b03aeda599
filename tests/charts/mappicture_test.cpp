// The map pictures against the engine: every region name drawn stands on a
// point that the engine's own classifier (BakerPattern, GovierPattern) puts
// in that region, and the boundary lines are drawn exactly where the
// engine's pattern name changes.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <QApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>

#include <gtest/gtest.h>

#include "charts/mapdefinition.h"
#include "charts/mappicture.h"
#include "engine/flowpatterns.h"
#include "fields/twips.h"

namespace corvane::charts {
namespace {

// The engine's name for a Baker point. Water and air at Baker's reference
// properties make psi = lambda_B = 1, so Bx = GL / Gg and By = Gg.
std::string engineBaker(engine::MapPoint p)
{
    engine::CaseInputs in;
    in.surfaceTension = 0.073;
    in.liquidViscosity = 0.001;
    in.liquidDensity = 1000;
    in.gasDensity = 1.2;
    engine::DerivedFlow flow;
    flow.gasMassFlux = p.y;
    flow.liquidMassFlux = p.x * p.y;
    const auto r = engine::BakerPattern(in, flow);
    return r ? r->name : "(failed)";
}

// The engine's name for a Govier point: R = QG / QL, VsL.
std::string engineGovier(engine::MapPoint p)
{
    engine::DerivedFlow flow;
    flow.liquidVolumeFlow = 0.5;
    flow.gasVolumeFlow = 0.5 * p.x;
    flow.liquidSuperficialVelocity = p.y;
    const auto r = engine::GovierPattern(flow);
    return r ? r->name : "(failed)";
}

struct MapCase {
    const char *name;
    const MapDefinition &(*map)();
    std::string (*classify)(engine::MapPoint);
    std::set<std::string> regionNames;  // the names the picture must show
    std::set<std::string> patterns;     // every name the engine gives on the map
};

void PrintTo(const MapCase &c, std::ostream *os)
{
    *os << c.name;
}

class MapPictureTest : public ::testing::TestWithParam<MapCase> {
protected:
    const MapDefinition &map() const { return GetParam().map(); }
    std::string classify(engine::MapPoint p) const { return GetParam().classify(p); }
    engine::MapPoint pixelToMap(QPointF pixels) const
    {
        return twipsToMap(map(), pixels * double(fields::kTwipsPerPixel));
    }
    MapPicture picture{map(), QApplication::font()};
};

TEST_P(MapPictureTest, NamesEveryRegionOnce)
{
    std::set<std::string> texts;
    std::set<std::string> patterns;
    for (const RegionLabel &label : map().labels) {
        EXPECT_TRUE(texts.insert(label.text.toStdString()).second) << label.text.toStdString();
        patterns.insert(label.pattern);
    }
    EXPECT_EQ(texts, GetParam().regionNames);
    EXPECT_EQ(patterns, GetParam().patterns);
}

TEST_P(MapPictureTest, EachNameStandsInTheRegionTheEngineGivesThere)
{
    const QRectF frame = picture.frame();
    std::vector<QPolygonF> outlines;
    for (const RegionLabel &label : map().labels) {
        SCOPED_TRACE(label.text.toStdString());
        // The point the label names is in its region.
        EXPECT_EQ(classify(label.namedPoint()), label.pattern);

        // The whole text lies inside the frame, apart from the other names.
        const QPolygonF outline = picture.labelOutline(label);
        ASSERT_EQ(outline.size(), 5);  // closed: the first corner again
        for (const QPointF &corner : outline)
            EXPECT_TRUE(frame.contains(corner)) << corner.x() << ", " << corner.y();
        for (const QPolygonF &other : outlines)
            EXPECT_FALSE(outline.intersects(other));
        outlines.push_back(outline);

        // A name written in its region covers that region only: the engine
        // gives the same pattern at its corners and along its edges.
        if (label.pointsTo)
            continue;
        for (int side = 0; side < 4; ++side) {
            for (int i = 0; i < 16; ++i) {
                const QPointF p = outline[side] + (outline[side + 1] - outline[side]) * (i / 16.0);
                EXPECT_EQ(classify(pixelToMap(p)), label.pattern) << "at pixel " << p.x() << ", " << p.y();
            }
        }
    }
}

double distanceToLines(const std::vector<QPolygonF> &lines, QPointF p)
{
    double best = 1e300;
    for (const QPolygonF &line : lines) {
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            const QPointF a = line[i];
            const QPointF b = line[i + 1];
            const QPointF ab = b - a;
            const double len2 = QPointF::dotProduct(ab, ab);
            const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, QLineF(p, a + t * ab).length());
        }
    }
    return best;
}

TEST_P(MapPictureTest, BoundaryLinesLieExactlyWhereThePatternChanges)
{
    const std::vector<QPolygonF> &lines = picture.boundaryLines();
    ASSERT_FALSE(lines.empty());
    const QRectF frame = picture.frame();

    // Wherever the engine names two neighbouring pixels differently, a line
    // passes between them.
    int changes = 0;
    for (double y = frame.top() + 0.5; y < frame.bottom(); y += 1.0) {
        for (double x = frame.left() + 0.5; x < frame.right(); x += 1.0) {
            const std::string here = classify(pixelToMap({x, y}));
            for (const QPointF next : {QPointF(x + 1, y), QPointF(x, y + 1)}) {
                if (!frame.contains(next) || classify(pixelToMap(next)) == here)
                    continue;
                ++changes;
                const QPointF between = (QPointF(x, y) + next) / 2;
                ASSERT_LT(distanceToLines(lines, between), 1.0)
                    << "no line between pixels " << x << ", " << y << " and " << next.x() << ", " << next.y();
            }
        }
    }
    EXPECT_GT(changes, 500);

    // And every line lies inside the frame and separates two names: a
    // pixel's step either side of each drawn point finds two patterns.
    const QRectF tolerance = frame.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (const QPolygonF &line : lines) {
        for (const QPointF &p : line) {
            ASSERT_TRUE(tolerance.contains(p)) << "outside the frame at pixel " << p.x() << ", " << p.y();
            std::set<std::string> around;
            for (const QPointF step : {QPointF(1, 0), QPointF(0, 1), QPointF(1, 1), QPointF(1, -1)}) {
                around.insert(classify(pixelToMap(p + step)));
                around.insert(classify(pixelToMap(p - step)));
            }
            ASSERT_GE(around.size(), 2u) << "a line through one region at pixel " << p.x() << ", " << p.y();
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Maps, MapPictureTest, ::testing::Values(
    MapCase{"Baker", &bakerMap, &engineBaker,
            {"Stratified Flow", "Wavy Flow", "Annular Flow", "Mist Flow", "Slug Flow", "Bubble Flow", "Plug Flow"},
            {"Stratified", "Waves", "Annular", "Mist", "Slug", "Bubbles", "Plug"}},
    MapCase{"Govier", &govierMap, &engineGovier,
            {"Bubble Flow", "Plug Flow", "Foam Flow", "Wavy Flow", "Annular/Mist Flow"},
            {"Bubbles", "Plug", "Foam", "Waves", "Annular/M"}}
), [](const auto &info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace corvane::charts

namespace corvane::charts {
namespace {

// A path over the Baker map, drawn into a bitmap at one pixel per design
// pixel; `isPath` tells the path's orange from the picture's own colours.
class MapPathTest : public ::testing::Test {
protected:
    QImage draw(const MapPath &path)
    {
        QImage image(QSize(fields::TwipsToPixels(kChartClientWidthTwips),
                           fields::TwipsToPixels(kChartClientHeightTwips)),
                     QImage::Format_ARGB32);
        QPainter painter(&image);
        picture.paint(painter);
        picture.paintPath(painter, path);
        return image;
    }
    QPoint at(engine::MapPoint p) { return mapToPixels(bakerMap(), p)->toPoint(); }
    static bool isPath(const QImage &image, QPoint p)
    {
        // Orange, also where smoothing blends it with the white under it.
        const QColor c = image.pixelColor(p);
        return c.red() > 200 && c.red() - c.blue() > 100 && c.red() - c.green() > 50;
    }

    MapPicture picture{bakerMap(), QApplication::font()};
    // Two points on one vertical line of the map, Bx = 3, in the middle of
    // a decade where no grid or boundary line runs.
    const engine::MapPoint low{3, 2};
    const engine::MapPoint high{3, 50};
    const QPoint between = (at(low) + at(high)) / 2;
};

TEST_F(MapPathTest, JoinsConsecutivePoints)
{
    EXPECT_FALSE(isPath(draw({}), between));
    EXPECT_TRUE(isPath(draw({{low, high}, {}, {}}), between));
}

TEST_F(MapPathTest, APointThatCannotBePlacedBreaksTheLine)
{
    const QImage image = draw({{low, {0, 10}, high}, {}, {}});
    EXPECT_FALSE(isPath(image, between));
    // The ends are still marked.
    EXPECT_TRUE(isPath(image, at(high)));
}

TEST_F(MapPathTest, IsCutAtTheFrame)
{
    // From inside the map to Bx = 0.001, two decades left of its edge.
    const engine::MapPoint outside{0.001, 2};
    const QImage image = draw({{low, outside}, {}, {}});
    const QRectF frame = picture.frame();
    EXPECT_TRUE(isPath(image, QPoint(int(frame.left()) + 20, at(low).y())));
    EXPECT_FALSE(isPath(image, QPoint(int(frame.left()) - 10, at(low).y())));
}

}  // namespace
}  // namespace corvane::charts
