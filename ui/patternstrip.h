#pragma once
// The strips of flow patterns under the plots of the tool windows: along
// the plot's x axis, the pattern each of the three maps gives at each point.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QRectF>

#include "engine/casefields.h"

class QFontMetricsF;
class QPainter;

namespace corvane::ui {

// One strip of flow patterns along an axis: the k-th point, at x[k] (px),
// owns the band from half-way to its neighbours, the first from the band's
// left edge and the last up to `end` (px); each run of one name is filled
// with its colour (PatternColour) and named where the name fits; a point
// without a pattern shows "failed".
void PaintPatternStrip(QPainter &painter, const QRectF &band, std::span<const double> x,
                       std::span<const std::optional<std::string>> names, double end);

// The room (px) left of a plot's frame for the values and the strips'
// captions: `least`, or more where a map's caption (PatternCaption) and 8 px
// need it in `metrics`.
double StripCaptionRoom(const QFontMetricsF &metrics, double least);

// The pattern of each point along a strip of `map` (one of engine::kPatternResults).
using StripNames = std::function<std::vector<std::optional<std::string>>(engine::ResultField map)>;

// The strips of the three maps (engine::kPatternResults) one under the
// other: the first in `band`, each next one `gap` px under the one before,
// each drawn by PaintPatternStrip with the points at `x` and `names` of its
// map, framed in grey, and captioned by PatternCaption right-aligned in the
// `captionWidth` px from `captionLeft` beside it.
void PaintPatternStrips(QPainter &painter, QRectF band, double gap, double captionLeft, double captionWidth,
                        std::span<const double> x, const StripNames &names, double end);

}  // namespace corvane::ui
