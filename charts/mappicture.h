#pragma once
// The picture of one flow-pattern map, drawn at run time in vector form so
// that it is sharp at any screen scale and in any picture file: logarithmic
// grid, decade values on the left and bottom, the boundary curves and the
// region names.
//
// Coordinates are design pixels, twips / 15 as doubles: a painter on the
// window draws them as they are; a picture file scales the painter.
//
// A boundary curve is drawn only where it separates two regions of the
// engine's decision: along each curve (and each vertical line where the
// decision changes its tests) the decision is asked just below and just
// above it, and the pieces where the answers differ are kept, their ends
// found by bisection. The lines on the picture are then exactly where the
// pattern name changes. They end at the frame.

#include <vector>

#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include "charts/mapdefinition.h"

class QPainter;

namespace corvane::charts {

// A path across a map: map points in order, such as the operating points of
// a flow sweep. Consecutive points are joined; a point that cannot be placed
// (a coordinate zero, negative or not finite) breaks the line. The first and
// last point are marked and carry their labels ("10 %", "150 %").
struct MapPath {
    std::vector<engine::MapPoint> points;
    QString firstLabel;
    QString lastLabel;
};

class MapPicture {
public:
    // `baseFont` gives the family; the picture sets its own sizes.
    MapPicture(const MapDefinition &map, const QFont &baseFont);

    const MapDefinition &map() const { return m_map; }

    // Draws the whole client area except the marker.
    void paint(QPainter &painter) const;

    // Draws `path` over the picture, cut at the map frame (a picture file
    // keeps no clipping); its end marks and labels only where they fall
    // inside the frame.
    void paintPath(QPainter &painter, const MapPath &path) const;

    // The boundary pieces, design pixels.
    const std::vector<QPolygonF> &boundaryLines() const { return m_lines; }

    // The outline of a region name's text, four corners in design pixels
    // (a turned rectangle for a turned name).
    QPolygonF labelOutline(const RegionLabel &label) const;

    // The map frame, design pixels.
    QRectF frame() const;

private:
    void computeBoundaries();
    void paintGrid(QPainter &painter) const;
    void paintAxes(QPainter &painter) const;
    void paintLabels(QPainter &painter) const;

    const MapDefinition &m_map;
    QFont m_decadeFont;
    QFont m_titleFont;
    QFont m_labelFont;
    std::vector<QPolygonF> m_lines;
};

// A map point in design pixels (twips / 15); empty as in mapToTwips.
std::optional<QPointF> mapToPixels(const MapDefinition &map, engine::MapPoint point);

// The marker `Pt` drawn into `box` (design pixels).
void paintMarker(QPainter &painter, const QRectF &box);

}  // namespace corvane::charts
