/*
 * Draws a flow-pattern map as vector graphics in design pixels, which are the twips of
 * mapdefinition divided by kTwipsPerPixel. The constructor sets the three fonts and computes the
 * boundary pieces once into m_lines. It does this by walking each curve and each vertical line
 * through tracePieces and keeping the stretches where the engine's decision names different
 * regions on the two sides. paint then draws the background, grid, axes, boundary pieces and
 * labels in that order, each layer over the last; paintPath and paintMarker draw over a finished
 * picture. The picture keeps a reference to its MapDefinition, which must therefore outlive it.
 */
#include "charts/mappicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include "fields/twips.h"

namespace corvane::charts {

namespace {

constexpr double kTwipsPerPixel = fields::kTwipsPerPixel;

// Samples along each curve across its axis (about one per design pixel),
// and bisection rounds for the ends of a piece.
constexpr int kCurveSamples = 600;
// Each round halves the bracket around a piece's end; 40 rounds shrink one sample step, 1/600 of
// the span, by a factor of about 10^12.
constexpr int kBisectionRounds = 40;
// Relative step off a curve at which the decision is asked on either side.
constexpr double kSideStep = 1e-9;

const QColor kGridMinor(222, 222, 222);
const QColor kGridDecade(165, 165, 165);
const QColor kBoundary(0, 70, 160);
const QColor kLabelText(40, 40, 40);
const QColor kPath(230, 110, 0);

// "0.001", "0.1", "1", "10", "10000"
QString decadeText(int exponent)
{
    // Example: exponent 3 gives "1" and three zeros, "1000"; exponent −3 gives "0.", two zeros and
    // "1", which is "0.001".
    if (exponent >= 0)
        return QStringLiteral("1") + QString(exponent, QLatin1Char('0'));
    return QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + QStringLiteral("1");
}

bool differ(const char *a, const char *b)
{
    // The decision returns C strings, so regions are compared by their text, not by pointer.
    return std::strcmp(a, b) != 0;
}

// Walks t from t0 to t1 in kCurveSamples steps; `active(t)` says whether the
// line is a boundary there and `place(t)` where it lies. Returns the pieces
// where it is active, each end found by bisection.
std::vector<QPolygonF> tracePieces(double t0, double t1, const std::function<bool(double)> &active,
                                   const std::function<std::optional<QPointF>(double)> &place)
{
    std::vector<QPolygonF> pieces;
    QPolygonF current;
    // A sample whose place is empty is skipped without closing the current piece.
    auto add = [&](double t) {
        if (const auto p = place(t))
            current << *p;
    };
    // Expects active(inactiveT) false and active(activeT) true and keeps both so while halving; it
    // returns the active side, so an end point always lies where the line still counts.
    auto edge = [&](double inactiveT, double activeT) {
        for (int i = 0; i < kBisectionRounds; ++i) {
            const double mid = (inactiveT + activeT) / 2;
            (active(mid) ? activeT : inactiveT) = mid;
        }
        return activeT;
    };

    double previousT = t0;
    // A line already active at t0 starts its first piece at t0 itself, with no bisection.
    bool previousActive = active(t0);
    if (previousActive)
        add(t0);
    for (int i = 1; i <= kCurveSamples; ++i) {
        const double t = t0 + (t1 - t0) * i / kCurveSamples;
        const bool isActive = active(t);
        // Entering: the bisected start goes in first, and the sample t itself is added just below.
        if (isActive && !previousActive) {
            add(edge(previousT, t));
        } else if (!isActive && previousActive) {
            // Leaving: the bisected end closes the piece; a piece with a single point would draw
            // nothing, so it is dropped.
            add(edge(t, previousT));
            if (current.size() > 1)
                pieces.push_back(current);
            current.clear();
        }
        if (isActive)
            add(t);
        previousT = t;
        previousActive = isActive;
    }
    // A piece still open at t1 ends at the last sample.
    if (current.size() > 1)
        pieces.push_back(current);
    return pieces;
}

// The part of the segment a-b inside `box` (Liang-Barsky); empty when none.
std::optional<QLineF> clipToBox(QPointF a, QPointF b, const QRectF &box)
{
    // t0 and t1 bound the kept part of a + (b − a)·t. The four entries of p and q stand for the
    // left, right, top and bottom edges, and each edge can only narrow t0 and t1.
    double t0 = 0;
    double t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is either wholly outside it (q < 0) or never limited by
        // it.
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        // Where p is negative the segment enters through this edge, so t raises the start;
        // otherwise it leaves there, so t lowers the end.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // The start passing the end means the segment misses the box.
        if (t0 > t1)
            return std::nullopt;
    }
    return QLineF(a + (b - a) * t0, a + (b - a) * t1);
}

}  // namespace

std::optional<QPointF> mapToPixels(const MapDefinition &map, engine::MapPoint point)
{
    const std::optional<QPointF> twips = mapToTwips(map, point);
    if (!twips)
        return std::nullopt;
    return *twips / kTwipsPerPixel;
}

// m_map is declared first among the members, so it is bound before computeBoundaries reads it at
// the end of the body.
MapPicture::MapPicture(const MapDefinition &map, const QFont &baseFont)
    : m_map(map), m_decadeFont(baseFont), m_titleFont(baseFont), m_labelFont(baseFont)
{
    m_decadeFont.setPixelSize(9);
    m_titleFont.setPixelSize(11);
    m_titleFont.setItalic(true);
    m_labelFont.setPixelSize(11);
    m_labelFont.setBold(true);
    computeBoundaries();
}

// Built from the same twips constants as mapToTwips, so the frame and the placed points agree.
QRectF MapPicture::frame() const
{
    const QPointF topLeft(m_map.frameLeftTwips, kFrameTopTwips);
    const QSizeF size(kFrameWidthTwips, kFrameHeightTwips);
    return QRectF(topLeft / kTwipsPerPixel, size / kTwipsPerPixel);
}

void MapPicture::computeBoundaries()
{
    // The traces run in decades: from x0 to x1 along the abscissa for the curves, and from y0 to
    // y1 along the ordinate for the vertical lines.
    const double x0 = m_map.x.firstDecade;
    const double x1 = x0 + m_map.x.decades;
    const double y0 = m_map.y.firstDecade;
    const double y1 = y0 + kYDecades;
    const auto region = m_map.region;

    // Lines end at the frame: a picture file keeps no clipping, so nothing
    // may be drawn beyond it.
    const double yLow = std::pow(10.0, y0);
    const double yHigh = std::pow(10.0, y1);
    for (const BoundaryCurve curve : m_map.curves) {
        // t is the abscissa's decade; the curve is a boundary where the
        // region just below it differs from the region just above.
        auto active = [&](double t) {
            const double x = std::pow(10.0, t);
            const double y = curve(x);
            // A curve value outside the frame's ordinate range counts as inactive, so bisection
            // puts the piece's end at the frame edge.
            if (!std::isfinite(y) || y < yLow || y > yHigh)
                return false;
            // The step is relative because the axes are logarithmic: y·(1 ± 1e-9) is the same tiny
            // distance on the picture at every decade.
            return differ(region(x, y * (1 - kSideStep)), region(x, y * (1 + kSideStep)));
        };
        auto place = [&](double t) {
            const double x = std::pow(10.0, t);
            return mapToPixels(m_map, {x, curve(x)});
        };
        for (QPolygonF &piece : tracePieces(x0, x1, active, place))
            m_lines.push_back(std::move(piece));
    }
    for (const double xLine : m_map.verticalLines) {
        auto active = [&](double t) {
            const double y = std::pow(10.0, t);
            // Compares the decision on the line with the decision just right of it; the pieces
            // keep the heights where the two differ.
            return differ(region(xLine, y), region(xLine * (1 + kSideStep), y));
        };
        auto place = [&](double t) { return mapToPixels(m_map, {xLine, std::pow(10.0, t)}); };
        for (QPolygonF &piece : tracePieces(y0, y1, active, place))
            m_lines.push_back(std::move(piece));
    }
}

void MapPicture::paint(QPainter &painter) const
{
    painter.save();
    // The whole client area is whitened first, so a picture file gets a background and not only
    // the frame.
    painter.fillRect(
        QRectF(0, 0, kChartClientWidthTwips / kTwipsPerPixel, kChartClientHeightTwips / kTwipsPerPixel),
        Qt::white);
    // Grid and frame are straight lines along the pixels: drawn without
    // smoothing they stay one crisp pixel wide on the screen.
    painter.setRenderHint(QPainter::Antialiasing, false);
    paintGrid(painter);
    // Antialiasing is switched back on for the text and the slanting boundary curves.
    painter.setRenderHint(QPainter::Antialiasing);
    paintAxes(painter);

    painter.setPen(QPen(kBoundary, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF &line : m_lines)
        painter.drawPolyline(line);

    // Labels come last so that their text lies over the boundary lines.
    paintLabels(painter);
    // Restoring undoes the render hints, pen, brush and font set here, and leaves the caller's
    // painter as it was.
    painter.restore();
}

void MapPicture::paintGrid(QPainter &painter) const
{
    const QRectF f = frame();
    const double decadeWidth = f.width() / m_map.x.decades;
    const double decadeHeight = f.height() / kYDecades;

    painter.setPen(QPen(kGridMinor, 0.8));
    for (int d = 0; d < m_map.x.decades; ++d) {
        for (int k = 2; k <= 9; ++k) {
            // Minor lines sit at log10(k) of a decade: k = 2 lies 0.301 of a decade width past the
            // decade line, and k = 9 lies 0.954.
            const double x = f.left() + (d + std::log10(k)) * decadeWidth;
            painter.drawLine(QPointF(x, f.top()), QPointF(x, f.bottom()));
        }
    }
    for (int d = 0; d < kYDecades; ++d) {
        for (int k = 2; k <= 9; ++k) {
            const double y = f.bottom() - (d + std::log10(k)) * decadeHeight;
            painter.drawLine(QPointF(f.left(), y), QPointF(f.right(), y));
        }
    }
    // Decade lines are drawn after the minor ones so their darker grey lies on top. Only the inner
    // ones, d = 1 to n − 1, are drawn, because the frame rectangle drawn next covers the outer
    // two.
    painter.setPen(QPen(kGridDecade, 1.0));
    for (int d = 1; d < m_map.x.decades; ++d) {
        const double x = f.left() + d * decadeWidth;
        painter.drawLine(QPointF(x, f.top()), QPointF(x, f.bottom()));
    }
    for (int d = 1; d < kYDecades; ++d) {
        const double y = f.bottom() - d * decadeHeight;
        painter.drawLine(QPointF(f.left(), y), QPointF(f.right(), y));
    }
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(f);
}

void MapPicture::paintAxes(QPainter &painter) const
{
    const QRectF f = frame();
    const double decadeWidth = f.width() / m_map.x.decades;
    const double decadeHeight = f.height() / kYDecades;
    const QFontMetricsF metrics(m_decadeFont);
    const double lineHeight = metrics.height();

    painter.setPen(Qt::black);
    painter.setFont(m_decadeFont);
    // Decade values: below the frame, centred on their grid line; left of
    // the frame, right-aligned and centred on theirs.
    for (int d = 0; d <= m_map.x.decades; ++d) {
        // d runs to the decade count inclusive, since n decades have n + 1 values, one on each
        // edge of the frame. Each value sits in an 80-pixel box centred on its line, 4 pixels
        // below the frame.
        const double x = f.left() + d * decadeWidth;
        painter.drawText(QRectF(x - 40, f.bottom() + 4, 80, lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         decadeText(m_map.x.firstDecade + d));
    }
    for (int d = 0; d <= kYDecades; ++d) {
        const double y = f.bottom() - d * decadeHeight;
        // The box spans from the client area's left edge to 2 pixels short of the frame, so the
        // text ends just left of the frame.
        painter.drawText(QRectF(0, y - lineHeight / 2, f.left() - 2, lineHeight),
                         Qt::AlignRight | Qt::AlignVCenter, decadeText(m_map.y.firstDecade + d));
    }

    // Axis titles between the last two decade values of each axis, the
    // ordinate's turned upright along the axis.
    painter.setFont(m_titleFont);
    const QFontMetricsF titleMetrics(m_titleFont);
    const double titleHeight = titleMetrics.height();
    // Half a decade short of the right edge, so the title is centred in the last decade, on the
    // same row as the values.
    const double xTitleCentre = f.left() + (m_map.x.decades - 0.5) * decadeWidth;
    painter.drawText(QRectF(xTitleCentre - decadeWidth / 2, f.bottom() + 4, decadeWidth, titleHeight),
                     Qt::AlignHCenter | Qt::AlignTop, m_map.x.title);
    painter.save();
    // Moves the origin left of the decade values and to the middle of the top decade. After the
    // −90° turn the text runs upward along the axis, in a box one decade long.
    painter.translate(f.left() - 3 - titleHeight / 2 - 6, f.bottom() - (kYDecades - 0.5) * decadeHeight);
    painter.rotate(-90);
    painter.drawText(QRectF(-decadeHeight / 2, -titleHeight / 2, decadeHeight, titleHeight), Qt::AlignCenter,
                     m_map.y.title);
    painter.restore();
}

namespace {

// The text rectangle of a label, centred on the origin before turning.
QRectF unturnedBox(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    // Centred on the origin so that turning by the label's angle spins the text about its own
    // centre.
    return QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
}

QTransform labelTransform(const MapDefinition &map, const RegionLabel &label)
{
    // A label whose point cannot be placed falls back to the client area's top-left corner.
    const QPointF centre = mapToPixels(map, label.at).value_or(QPointF());
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    // Rotating after translating turns the text first and then moves it, so it turns about its
    // centre; with Qt's downward y a positive angle is clockwise on the screen.
    transform.rotate(label.angle);
    return transform;
}

}  // namespace

QPolygonF MapPicture::labelOutline(const RegionLabel &label) const
{
    // Uses the same box and transform as paintLabels, so the outline matches the drawn text.
    return labelTransform(m_map, label).map(QPolygonF(unturnedBox(m_labelFont, label.text)));
}

void MapPicture::paintLabels(QPainter &painter) const
{
    painter.setFont(m_labelFont);
    for (const RegionLabel &label : m_map.labels) {
        const QRectF box = unturnedBox(m_labelFont, label.text);
        const QTransform transform = labelTransform(m_map, label);
        if (label.pointsTo) {
            // A pointer from the edge of the text to a dot in the region.
            const QPointF centre = transform.map(QPointF(0, 0));
            const QPointF target = mapToPixels(m_map, *label.pointsTo).value_or(centre);
            const QPointF d = target - centre;
            // reach is the fraction of d at which the line leaves the unturned text box, the
            // smaller of the two edge ratios. Example: a box of 80 × 14 and d = (−40, −30) give
            // min(40/40, 7/30) = 0.233, so the line starts on the box's top edge. The 1e-9 floor
            // avoids dividing by zero when d is level or upright.
            const double reach = std::min(box.width() / 2 / std::max(std::abs(d.x()), 1e-9),
                                          box.height() / 2 / std::max(std::abs(d.y()), 1e-9));
            painter.setPen(QPen(kLabelText, 1.0));
            // Clamping to 1 starts the line at the target when the target lies inside the box, so
            // no line shows.
            painter.drawLine(centre + d * std::min(reach, 1.0), target);
            painter.setBrush(kLabelText);
            painter.drawEllipse(target, 2.0, 2.0);
            painter.setBrush(Qt::NoBrush);
        }
        painter.save();
        // Passing true combines the label's transform with the painter's own, such as a picture
        // file's scaling, instead of replacing it.
        painter.setTransform(transform, true);
        painter.setPen(kLabelText);
        painter.drawText(box, Qt::AlignCenter, label.text);
        painter.restore();
    }
}

void MapPicture::paintPath(QPainter &painter, const MapPath &path) const
{
    const QRectF box = frame();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kPath, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    std::optional<QPointF> previous;
    for (const engine::MapPoint &point : path.points) {
        const std::optional<QPointF> at = mapToPixels(m_map, point);
        // A segment is drawn only when both of its ends are placed. An unplaceable point leaves
        // previous empty, so the line breaks there and resumes at the next placed point.
        if (previous && at) {
            // Clipped here because a picture file keeps no clipping.
            if (const auto piece = clipToBox(*previous, *at, box))
                painter.drawLine(*piece);
        }
        previous = at;
    }

    // The ends: an open circle where the path starts, a filled one where it
    // ends, each with its label beside it.
    QFont font = m_decadeFont;
    font.setBold(true);
    painter.setFont(font);
    const auto end = [&](const engine::MapPoint &point, const QString &label, bool filled) {
        const std::optional<QPointF> at = mapToPixels(m_map, point);
        // An end outside the frame gets neither a circle nor a label.
        if (!at || !box.contains(*at))
            return;
        painter.setPen(QPen(kPath, 1.6));
        painter.setBrush(filled ? QBrush(kPath) : QBrush(Qt::white));
        painter.drawEllipse(*at, 3.5, 3.5);
        if (label.isEmpty())
            return;
        const QFontMetricsF metrics(font);
        QRectF text(QPointF(0, 0), QSizeF(metrics.horizontalAdvance(label) + 4, metrics.height()));
        // The label starts up and to the right of the point: its left edge 6 pixels right of the
        // point and its bottom 2 pixels above it.
        text.moveTopLeft(*at + QPointF(6, -metrics.height() - 2));
        // A label that would cross the frame's right edge moves to the left of the point, and one
        // that would rise above the frame's top moves below the point.
        if (text.right() > box.right())
            text.moveRight(at->x() - 6);
        if (text.top() < box.top())
            text.moveTop(at->y() + 4);
        painter.setPen(Qt::NoPen);
        // A mostly opaque white backing keeps the label readable over the lines and the grid.
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawRect(text);
        painter.setPen(kPath.darker(130));
        painter.drawText(text, Qt::AlignCenter, label);
    };
    // A one-point path gets both marks at the same spot, with the filled end drawn over the open
    // start.
    if (!path.points.empty()) {
        end(path.points.front(), path.firstLabel, false);
        end(path.points.back(), path.lastLabel, true);
    }
    painter.restore();
}

void paintMarker(QPainter &painter, const QRectF &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(QColor(220, 20, 20));
    // Inset by one pixel so the 1.2-pixel outline stays inside the box; the white cross reaches
    // 2.5 pixels each way from the centre.
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::white, 1.0));
    const QPointF c = box.center();
    painter.drawLine(c - QPointF(2.5, 0), c + QPointF(2.5, 0));
    painter.drawLine(c - QPointF(0, 2.5), c + QPointF(0, 2.5));
    painter.restore();
}

}  // namespace corvane::charts
