/*
 * Draws a line's pressure profile: a pressure panel with one curve per method over the grey band
 * of their spread and the limit marks of one followed method, an elevation panel of the route
 * beneath it, and pattern strips at the bottom. paintPlot lays the panels out from the area,
 * setRanges fills Axes with ticks in the shown units, and each paint step converts SI values with
 * FromSI before mapping them through Axes. Every setter stores its value and asks for a repaint.
 * The limit marks and the strips follow m_patternMethod, which must index a method of the profile,
 * since both look it up with at().
 */
#include "profile/profileplot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include "ui/methodstyle.h"
#include "ui/patternstrip.h"
#include "ui/plotaxes.h"
#include "units/unitconvert.h"

namespace corvane::profile {

namespace {

using ui::NiceTicks;

constexpr double kMarginLeft = 70;        // px at least: the values and the strip captions
constexpr double kMarginRight = 16;       // px
constexpr double kMarginTop = 28;         // px, the title
constexpr double kPanelGap = 16;          // px between the pressure and the elevation panels
constexpr double kElevationShare = 0.28;  // of the two panels' height, the elevation's
constexpr double kAxisBand = 34;          // px under the elevation panel: distances and the axis title
constexpr double kStripCaption = 18;      // px, the line that says whose patterns the strips show
constexpr double kStripHeight = 15;       // px, one pattern strip
constexpr double kStripGap = 3;           // px between strips

// One strip per engine pattern result; paintPlot reserves height for every one of them under the
// axis band.
constexpr std::size_t kStrips = engine::kPatternResults.size();

const QColor kBandColour(200, 200, 200, 110);  // the spread of the methods
const QColor kErosionalColour(200, 30, 30);    // Vm / Ve above 1
const QColor kChokeColour(235, 150, 0);        // G / Gc above 0.9

// Converts a stored value into the named display unit through units::UnitConvert; every drawn
// distance, pressure and elevation passes through here.
double FromSI(const QString &unit, double value)
{
    return units::UnitConvert(unit.toStdString(), value, "D");
}

// Any field other than the Baker and Taitel-Dukler ones falls back to the Govier pattern.
const std::optional<std::string> &PatternOf(const ProfilePoint &p, engine::ResultField f)
{
    if (f == engine::ResultField::patternBaker)
        return p.patternBaker;
    if (f == engine::ResultField::patternTaitelDukler)
        return p.patternTaitelDukler;
    return p.patternGovier;
}

// A tick's label with as many decimals as the step between the ticks needs,
// the same for every tick of an axis: "0", "200", "400"; "0.5", "1.0".
QString TickText(double value, const std::vector<double> &ticks)
{
    // The step comes from the first two ticks; a lone tick uses its own value. Ticks 0, 200, 400:
    // step 200, log10 2.30, floor 2, clamped to 0 decimals. Ticks 0.5, 1.0: log10 -0.30, floor -1,
    // so 1 decimal. The 1e-9 keeps an exact power of ten such as 0.1 from slipping to the next
    // floor.
    const double step = ticks.size() > 1 ? std::fabs(ticks[1] - ticks[0]) : std::fabs(value);
    const int decimals = step > 0 ? std::clamp(-int(std::floor(std::log10(step) + 1e-9)), 0, 9) : 0;
    // A tick within a billionth of a step of zero is printed as 0, so that rounding residue such
    // as -1e-17 does not show as "-0.0".
    const double shown = std::fabs(value) < 1e-9 * step ? 0.0 : value;
    return QString::number(shown, 'f', decimals);
}

// A range [low, high] covered by round ticks, widened when it is empty.
std::vector<double> Cover(double low, double high, int count)
{
    // The negated test also catches NaN. A flat range is padded by 5% of |low|, but by at least 1:
    // a flat 2000 becomes 1900 to 2100.
    if (!(high > low)) {
        const double pad = std::max(1.0, std::fabs(low) * 0.05);
        low -= pad;
        high += pad;
    }
    std::vector<double> ticks = NiceTicks(low, high, count);
    const double step = ticks.size() > 1 ? ticks[1] - ticks[0] : high - low;
    // The first and last ticks are pushed out to enclose [low, high], because the y mappings use
    // the outer ticks as the panel's bottom and top. With no ticks at all, low is inserted and low
    // + (high - low) is appended.
    if (ticks.empty() || ticks.front() > low)
        ticks.insert(ticks.begin(), (ticks.empty() ? low : ticks.front() - step));
    if (ticks.back() < high)
        ticks.push_back(ticks.back() + step);
    return ticks;
}

}  // namespace

ProfilePlot::ProfilePlot(QWidget *parent) : ui::PlotWidget(parent)
{
    setObjectName(QStringLiteral("ProfilePlot"));
}

// The profile and the route are taken by value and moved in; the plot keeps its own copies.
void ProfilePlot::setProfile(LineProfile profile, std::vector<RoutePoint> route)
{
    m_profile = std::move(profile);
    m_route = std::move(route);
    update();
}

void ProfilePlot::setEmptyText(const QString &text)
{
    m_emptyText = text;
    update();
}

void ProfilePlot::setUnits(const ProfileUnits &units)
{
    m_units = units;
    update();
}

void ProfilePlot::setPatternMethod(std::size_t method)
{
    m_patternMethod = method;
    update();
}

QSize ProfilePlot::sizeHint() const
{
    return {720, 520};
}

QSize ProfilePlot::minimumSizeHint() const
{
    return {380, 320};
}

// Where the panels go in the area, and their ranges in the shown units.
struct ProfilePlot::Axes {
    // The rectangles are in widget pixels; the tick vectors are in the shown units, sorted
    // ascending.
    QRectF area;
    QRectF pressure;   // the pressure panel
    QRectF elevation;  // the elevation panel, under it
    double marginLeft = 0;
    double length = 0;  // in the distance unit
    std::vector<double> xTicks;
    std::vector<double> pTicks;
    std::vector<double> zTicks;

    // Distance 0 falls on the left edge and `length` on the right edge.
    double x(double distance) const { return pressure.left() + distance / length * pressure.width(); }
    double yPressure(double p) const
    {
        // The lowest tick maps to the panel's bottom and the highest to its top, so the pressure
        // grows upward.
        return pressure.bottom() -
               (p - pTicks.front()) / (pTicks.back() - pTicks.front()) * pressure.height();
    }
    double yElevation(double z) const
    {
        return elevation.bottom() -
               (z - zTicks.front()) / (zTicks.back() - zTicks.front()) * elevation.height();
    }
};

void ProfilePlot::paintPlot(QPainter &painter, const QRectF &area) const
{
    const QFontMetricsF metrics(ui::BeginPlot(painter, area));

    Axes axes;
    axes.area = area;
    // The left margin comes from ui::StripCaptionRoom with kMarginLeft as its base, and it holds
    // both the tick values and the strip captions.
    axes.marginLeft = ui::StripCaptionRoom(metrics, kMarginLeft);
    const double stripsHeight = kStripCaption + kStrips * (kStripHeight + kStripGap);
    // The two panels share what is left after the title, the gap, the axis band, the strips and 8
    // px. For a 520 px area with three strips, say: 520 - 28 - 16 - 34 - 72 - 8 = 362, split 260.6
    // px for pressure and 101.4 px for elevation.
    const double panels = area.height() - kMarginTop - kPanelGap - kAxisBand - stripsHeight - 8;
    const double left = area.left() + axes.marginLeft;
    const double width = area.width() - axes.marginLeft - kMarginRight;
    axes.pressure = QRectF(left, area.top() + kMarginTop, width, panels * (1 - kElevationShare));
    axes.elevation = QRectF(left, axes.pressure.bottom() + kPanelGap, width, panels * kElevationShare);

    ui::PaintPlotTitle(painter, area, kMarginTop, QStringLiteral("Pressure along the line"));

    // With no methods, a route of fewer than two points, or too little room, only the empty frames
    // and m_emptyText are drawn.
    if (m_profile.methods.empty() || m_route.size() < 2 || width < 20 || panels < 40) {
        painter.drawRect(axes.pressure);
        painter.drawRect(axes.elevation);
        painter.drawText(axes.pressure, Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        painter.restore();
        return;
    }

    // The ranges must be set before anything is painted. Each panel is clipped one pixel wider
    // than its frame, so the frame lines survive. The band goes first, so the curves lie on top of
    // it, and the limit marks go over both. The legend and the strips are painted outside the
    // clip.
    setRanges(axes);
    paintAxes(painter, axes);
    painter.save();
    painter.setClipRect(axes.elevation.adjusted(-1, -1, 1, 1));
    paintElevation(painter, axes);
    painter.restore();
    painter.save();
    painter.setClipRect(axes.pressure.adjusted(-1, -1, 1, 1));
    paintBand(painter, axes);
    paintCurves(painter, axes);
    paintLimits(painter, axes);
    painter.restore();
    paintLegend(painter, axes);
    paintStrips(painter, axes);
    painter.restore();
}

void ProfilePlot::setRanges(Axes &axes) const
{
    // The route's last distance sets the axis end; the route is taken to start at distance 0, on
    // the left edge.
    axes.length = FromSI(m_units.distance, m_route.back().distance);
    axes.xTicks = NiceTicks(0, axes.length, 8);
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    // The pressure range covers every point of every method, in gauge pressure. With no points at
    // all it falls back to 0 to 1.
    for (const MethodProfile &m : m_profile.methods)
        for (const ProfilePoint &p : m.points) {
            const double v = FromSI(m_units.pressure, p.gaugePressure);
            low = std::min(low, v);
            high = std::max(high, v);
        }
    if (!std::isfinite(low)) {
        low = 0;
        high = 1;
    }
    axes.pTicks = Cover(low, high, 6);
    // The route has at least two points here, so the elevation range is finite.
    double zLow = std::numeric_limits<double>::infinity();
    double zHigh = -zLow;
    for (const RoutePoint &p : m_route) {
        const double z = FromSI(m_units.elevation, p.elevation);
        zLow = std::min(zLow, z);
        zHigh = std::max(zHigh, z);
    }
    axes.zTicks = Cover(zLow, zHigh, 3);
}

void ProfilePlot::paintAxes(QPainter &painter, const Axes &axes) const
{
    // The light grid lines come first, so the black frames and labels drawn after them stay on
    // top.
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    for (const double t : axes.xTicks)
        for (const QRectF *panel : {&axes.pressure, &axes.elevation})
            painter.drawLine(QPointF(axes.x(t), panel->top()), QPointF(axes.x(t), panel->bottom()));
    for (const double t : axes.pTicks)
        painter.drawLine(QPointF(axes.pressure.left(), axes.yPressure(t)),
                         QPointF(axes.pressure.right(), axes.yPressure(t)));
    for (const double t : axes.zTicks)
        painter.drawLine(QPointF(axes.elevation.left(), axes.yElevation(t)),
                         QPointF(axes.elevation.right(), axes.yElevation(t)));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(axes.pressure);
    painter.drawRect(axes.elevation);
    const QRectF &bottom = axes.elevation;
    for (const double t : axes.xTicks)
        painter.drawText(QRectF(axes.x(t) - 40, bottom.bottom() + 2, 80, 14), Qt::AlignHCenter | Qt::AlignTop,
                         TickText(t, axes.xTicks));
    for (const double t : axes.pTicks)
        painter.drawText(QRectF(axes.area.left(), axes.yPressure(t) - 7, axes.marginLeft - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(t, axes.pTicks));
    for (const double t : axes.zTicks)
        painter.drawText(QRectF(axes.area.left(), axes.yElevation(t) - 7, axes.marginLeft - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, TickText(t, axes.zTicks));
    painter.drawText(QRectF(bottom.left(), bottom.bottom() + 16, bottom.width(), 14), Qt::AlignHCenter,
                     QStringLiteral("Distance from the inlet (%1)").arg(m_units.distance));
    // The axis title is rotated a quarter turn about a point 10 px inside the area, at the panel's
    // vertical middle; its box is centred there and extends 40 px past the panel at each end.
    const auto vertical = [&](const QRectF &panel, const QString &text) {
        painter.save();
        painter.translate(axes.area.left() + 10, panel.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-panel.height() / 2 - 40, -8, panel.height() + 80, 14), Qt::AlignCenter,
                         text);
        painter.restore();
    };
    vertical(axes.pressure, QStringLiteral("Pressure (%1 gauge)").arg(m_units.pressure));
    vertical(axes.elevation, QStringLiteral("Elevation (%1)").arg(m_units.elevation));
}

void ProfilePlot::paintElevation(QPainter &painter, const Axes &axes) const
{
    QPainterPath ground;
    // The ground fill starts at the bottom edge, follows the route and returns along the bottom,
    // so it shades everything beneath the pipe.
    ground.moveTo(axes.x(0), axes.elevation.bottom());
    for (const RoutePoint &p : m_route)
        ground.lineTo(axes.x(FromSI(m_units.distance, p.distance)),
                      axes.yElevation(FromSI(m_units.elevation, p.elevation)));
    ground.lineTo(axes.x(axes.length), axes.elevation.bottom());
    ground.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(222, 214, 196));
    painter.drawPath(ground);
    // The pipe is the same polyline stroked on its own, with a dot of radius 2 at each route
    // point.
    QPainterPath pipe;
    for (std::size_t i = 0; i < m_route.size(); ++i) {
        const QPointF at(axes.x(FromSI(m_units.distance, m_route[i].distance)),
                         axes.yElevation(FromSI(m_units.elevation, m_route[i].elevation)));
        if (i == 0)
            pipe.moveTo(at);
        else
            pipe.lineTo(at);
    }
    painter.setPen(QPen(QColor(80, 80, 80), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(pipe);
    painter.setBrush(QColor(80, 80, 80));
    for (const RoutePoint &p : m_route)
        painter.drawEllipse(QPointF(axes.x(FromSI(m_units.distance, p.distance)),
                                    axes.yElevation(FromSI(m_units.elevation, p.elevation))),
                            2, 2);
}

void ProfilePlot::paintBand(QPainter &painter, const Axes &axes) const
{
    // The methods march on one grid of distances: at each, the lowest and
    // the highest pressure of the methods that got there.
    std::map<double, std::pair<double, double>> band;
    // The map keys on the exact distance, so points that the methods share merge into one entry
    // and come out in ascending order. A method that stopped early simply adds fewer points.
    for (const MethodProfile &m : m_profile.methods)
        for (const ProfilePoint &p : m.points) {
            // The first point at a distance seeds both the low and the high value.
            const auto [at, added] = band.try_emplace(p.distance, p.gaugePressure, p.gaugePressure);
            if (!added) {
                at->second.first = std::min(at->second.first, p.gaugePressure);
                at->second.second = std::max(at->second.second, p.gaugePressure);
            }
        }
    // A band needs at least two distances to enclose an area.
    if (band.size() < 2)
        return;
    QPainterPath path;
    bool first = true;
    // The outline runs along the highest pressures going out, then back along the lowest ones, and
    // closes.
    for (const auto &[distance, range] : band) {
        const QPointF at(axes.x(FromSI(m_units.distance, distance)),
                         axes.yPressure(FromSI(m_units.pressure, range.second)));
        if (first)
            path.moveTo(at);
        else
            path.lineTo(at);
        first = false;
    }
    for (auto it = band.rbegin(); it != band.rend(); ++it)
        path.lineTo(axes.x(FromSI(m_units.distance, it->first)),
                    axes.yPressure(FromSI(m_units.pressure, it->second.first)));
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBandColour);
    painter.drawPath(path);
}

void ProfilePlot::paintLimits(QPainter &painter, const Axes &axes) const
{
    // Along the top of the pressure panel, the stretches where the method
    // the strips follow exceeds a limit.
    const MethodProfile &m = m_profile.methods.at(m_patternMethod);
    // Each mark picks its ratio with a pointer to a ProfilePoint member. Row 0, the erosional
    // mark, lies along the top edge; row 1, the choke mark, sits 5 px lower.
    const struct {
        std::optional<double> ProfilePoint::*limit;
        double threshold;
        QColor colour;
        double row;
    } marks[] = {
        {&ProfilePoint::erosionalRatio, kErosionalRatioLimit, kErosionalColour, 0},
        {&ProfilePoint::chokeRatio, kChokeRatioLimit, kChokeColour, 1},
    };
    for (const auto &mark : marks)
        for (const Stretch &s : StretchesAbove(m, mark.limit, mark.threshold)) {
            const double left = axes.x(FromSI(m_units.distance, s.from));
            // A stretch is at least 3 px wide, so that one which starts and ends at the same point
            // still shows.
            const double right = std::max(left + 3, axes.x(FromSI(m_units.distance, s.to)));
            painter.fillRect(QRectF(left, axes.pressure.top() + 1 + 5 * mark.row, right - left, 5),
                             mark.colour);
        }
}

void ProfilePlot::paintCurves(QPainter &painter, const Axes &axes) const
{
    for (std::size_t k = 0; k < m_profile.methods.size(); ++k) {
        const MethodProfile &m = m_profile.methods[k];
        QPainterPath path;
        for (std::size_t i = 0; i < m.points.size(); ++i) {
            const QPointF at(axes.x(FromSI(m_units.distance, m.points[i].distance)),
                             axes.yPressure(FromSI(m_units.pressure, m.points[i].gaugePressure)));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        // The colour comes from the method's index, as in the legend, so each curve matches its
        // legend row.
        const QColor colour = ui::GradientColour(k);
        painter.setPen(QPen(colour, 1.8));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        if (m.failed() && !m.points.empty()) {
            // Where the method stopped: nothing is drawn beyond it.
            const QPointF end = path.currentPosition();
            painter.setPen(QPen(colour, 2.2));
            painter.drawLine(end + QPointF(-5, -5), end + QPointF(5, 5));
            painter.drawLine(end + QPointF(-5, 5), end + QPointF(5, -5));
        }
    }
}

void ProfilePlot::paintLegend(QPainter &painter, const Axes &axes) const
{
    const QFontMetricsF metrics(painter.font());
    const double rowHeight = 14;
    // The methods, then the band and the two limit marks.
    QStringList captions;
    // The rows list the methods first and then the three extras, so the row index k picks a
    // caption or, past the methods, an extra.
    for (std::size_t k = 0; k < m_profile.methods.size(); ++k)
        captions << MethodCaption(k) +
                        (m_profile.methods[k].failed() ? QStringLiteral(" (stopped)") : QString());
    const QStringList extras{QStringLiteral("Spread of the methods"), QStringLiteral("Vm/Ve > 1"),
                             QStringLiteral("G/Gc > 0.9")};
    double legendWidth = 0;
    for (const QString &text : captions + extras)
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(text));
    // Top right: the pressure falls along the line, so the curves leave that corner free.
    const double w = legendWidth + 34;
    const qsizetype rows = captions.size() + extras.size();
    const QRectF legend(axes.pressure.right() - w - 8, axes.pressure.top() + 14, w,
                        rowHeight * double(rows) + 6);
    painter.setPen(QColor(180, 180, 180));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(legend);
    for (qsizetype k = 0; k < rows; ++k) {
        const double y = legend.top() + 3 + rowHeight * double(k) + rowHeight / 2;
        const QRectF swatch(legend.left() + 5, y - 3, 20, 6);
        if (k < captions.size()) {
            painter.setPen(QPen(ui::GradientColour(std::size_t(k)), 2));
            painter.drawLine(QPointF(swatch.left(), y), QPointF(swatch.right(), y));
        } else {
            // The colours are listed in the order of `extras`, indexed by k minus the number of
            // methods.
            const QColor colours[] = {kBandColour, kErosionalColour, kChokeColour};
            painter.fillRect(swatch, colours[k - captions.size()]);
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(legend.left() + 30, y - rowHeight / 2, legendWidth + 4, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         k < captions.size() ? captions[k] : extras[k - captions.size()]);
    }
}

void ProfilePlot::paintStrips(QPainter &painter, const Axes &axes) const
{
    // Each point owns the distance from half-way to its neighbours; a name
    // is written once per run where it fits. Beyond where the method
    // stopped the strips stay empty.
    const std::vector<ProfilePoint> &points = m_profile.methods.at(m_patternMethod).points;
    // The strips start below the axis band and the caption line that names the followed method.
    const double top = axes.elevation.bottom() + kAxisBand + kStripCaption;
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(axes.area.left(), top - 4 - kStripHeight, axes.area.width(), kStripHeight),
        Qt::AlignHCenter | Qt::AlignVCenter,
        QStringLiteral("Flow patterns along the %1 profile").arg(MethodCaption(m_patternMethod)));
    // Each point's x position gives PaintPatternStrips the boundaries of the stretch that the
    // point owns.
    std::vector<double> x;
    for (const ProfilePoint &p : points)
        x.push_back(axes.x(FromSI(m_units.distance, p.distance)));
    const QRectF band(axes.pressure.left(), top, axes.pressure.width(), kStripHeight);
    ui::PaintPatternStrips(
        painter, band, kStripGap, axes.area.left(), axes.marginLeft - 4, x,
        [&points](engine::ResultField map) {
            std::vector<std::optional<std::string>> names;
            for (const ProfilePoint &p : points)
                names.push_back(PatternOf(p, map));
            return names;
        },
        x.empty() ? band.left() : x.back());
}

QString ProfilePlot::pictureTitle() const
{
    // The same title that paintPlot draws above the panels.
    return QStringLiteral("Pressure along the line");
}

}  // namespace corvane::profile
