#pragma once
// The frame of the plots of the tool windows: how a plot starts, its title,
// and where the ticks of a linear axis go (values in the axis's own, shown,
// unit).

#include <vector>

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace corvane::ui {

// Evenly spaced "round" tick values (1, 2 or 5 times a power of ten) that
// cover [low, high]; at most about `count` + 2 of them. Empty when the range
// is not finite, not increasing, or `count` is below 1.
std::vector<double> NiceTicks(double low, double high, int count);

// Starts a plot in `area`: saves the painter (the caller restores it),
// draws antialiased on white with the plots' 11 px font, and returns that font.
QFont BeginPlot(QPainter &painter, const QRectF &area);

// The plot's title in bold, centred in the band from 4 px below the top of
// `area` to `height` - 2 px; the font is left as it was, the pen black.
void PaintPlotTitle(QPainter &painter, const QRectF &area, double height, const QString &title);

}  // namespace corvane::ui
