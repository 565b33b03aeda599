#pragma once
// The strips of flow patterns under the plots of the tool windows: along
// the plot's x axis, the pattern each of the three maps gives at each point.

#include <optional>
#include <span>
#include <string>

#include <QRectF>

class QPainter;

namespace corvane::ui {

// One strip of flow patterns along an axis: the k-th point, at x[k] (px),
// owns the band from half-way to its neighbours, the first from the band's
// left edge and the last up to `end` (px); each run of one name is filled
// with its colour (PatternColour) and named where the name fits; a point
// without a pattern shows "failed".
void PaintPatternStrip(QPainter &painter, const QRectF &band, std::span<const double> x,
                       std::span<const std::optional<std::string>> names, double end);

}  // namespace corvane::ui
