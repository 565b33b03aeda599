/*
 * Draws the turndown plot with QPainter: each gradient of kGradients as a curve against total mass
 * flow, dashed marks for the line's own flow and the gradient limit, a legend, and pattern strips
 * under the frame. The setters store SI data, units and the limit, and each asks for a repaint.
 * paintPlot lays out one Axes value and passes it, in order, through setRanges, paintGrid,
 * paintMarks, paintCurves, paintLegend and paintStrips. Every drawn number goes through FromSI, so
 * the axes, curves and marks share the chosen units.
 */
#include "sizing/gradientplot.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "ui/methodstyle.h"
#include "ui/patternstrip.h"
#include "ui/plotaxes.h"
#include "ui/shownnumber.h"
#include "units/unitconvert.h"

namespace corvane::sizing {

namespace {

using engine::ResultField;
using ui::GradientCaption;
using ui::GradientColour;
using ui::NiceTicks;
using ui::ShownNumber;

// The left margin also holds the strip captions, so StripCaptionRoom may widen it beyond this
// minimum.
constexpr double kMarginLeft = 64;   // px at least, room for the gradient values and strip captions
constexpr double kMarginRight = 16;  // px
constexpr double kMarginTop = 28;    // px, the title
constexpr double kAxisBand = 34;     // px under the frame: flow values and the axis title
constexpr double kStripHeight = 15;  // px, one pattern strip
constexpr double kStripGap = 3;      // px between strips

// One strip per pattern result; this count sets the height taken out of the area under the frame.
constexpr std::size_t kStrips = engine::kPatternResults.size();

double FromSI(const QString &unit, double value)
{
    // Converts an SI value into `unit` before it is placed on an axis or shown as a tick value.
    return units::UnitConvert(unit.toStdString(), value, "D");
}

}  // namespace

GradientPlot::GradientPlot(QWidget *parent) : ui::PlotWidget(parent)
{
    setObjectName(QStringLiteral("GradientPlot"));
    // The plot paints its whole area itself, so Qt does not fill the background first.
    setAutoFillBackground(false);
}

void GradientPlot::setSweep(std::vector<TurndownPoint> sweep, double lineMassFlow, const QString &title)
{
    m_sweep = std::move(sweep);
    m_lineMassFlow = lineMassFlow;
    m_title = title;
    // Each setter only stores its value and schedules a repaint; the layout is worked out again on
    // every paint.
    update();
}

void GradientPlot::setUnits(const QString &flowUnit, const QString &gradientUnit)
{
    m_flowUnit = flowUnit;
    m_gradientUnit = gradientUnit;
    update();
}

void GradientPlot::setLimit(std::optional<double> maxGradient)
{
    m_limit = maxGradient;
    update();
}

QSize GradientPlot::sizeHint() const
{
    return {640, 430};
}

QSize GradientPlot::minimumSizeHint() const
{
    return {360, 260};
}

// Where the plot goes in its area, and the axes' ranges in the shown units.
struct GradientPlot::Axes {
    QRectF area;
    QRectF frame;           // the curves' frame
    double marginLeft = 0;  // room left of the frame for values and strip captions
    double xLow = 0;
    double xHigh = 0;
    double yHigh = 0;
    std::vector<double> yTicks;

    // Maps a flow in shown units to a pixel column across the frame. When xHigh is not above xLow,
    // as with a one-point sweep, every point goes to the frame's centre, so there is no division
    // by zero.
    double x(double flow) const
    {
        return xHigh > xLow ? frame.left() + (flow - xLow) / (xHigh - xLow) * frame.width()
                            : frame.center().x();
    }
    // Maps a gradient to a pixel row, with 0 at the frame bottom. setRanges keeps yHigh above
    // zero. Example: bottom 400, height 300, yHigh 200, gradient 50 gives 400 - 75 = 325.
    double y(double gradient) const { return frame.bottom() - gradient / yHigh * frame.height(); }
};

void GradientPlot::paintPlot(QPainter &painter, const QRectF &area) const
{
    const QFontMetricsF metrics(ui::BeginPlot(painter, area));

    Axes axes;
    axes.area = area;
    axes.marginLeft = ui::StripCaptionRoom(metrics, kMarginLeft);
    const double stripsHeight = kStrips * (kStripHeight + kStripGap);
    // The frame height is what remains after the title, the axis band, one strip plus gap per
    // pattern, and 8 px of spacing; a small window can leave it below 20 px.
    axes.frame = QRectF(area.left() + axes.marginLeft, area.top() + kMarginTop,
                        area.width() - axes.marginLeft - kMarginRight,
                        area.height() - kMarginTop - kAxisBand - stripsHeight - 8);

    ui::PaintPlotTitle(painter, area, kMarginTop, m_title);

    // With no points, or a frame too small to draw in, only the empty frame and a message are
    // painted. The restore before returning pairs with the state BeginPlot opened, as the final
    // restore does.
    if (m_sweep.empty() || axes.frame.width() < 20 || axes.frame.height() < 20) {
        painter.drawRect(axes.frame);
        painter.drawText(axes.frame, Qt::AlignCenter, QStringLiteral("No sweep to show"));
        painter.restore();
        return;
    }

    setRanges(axes);
    paintGrid(painter, axes);
    painter.save();
    // The clip is one pixel wider than the frame, so lines on the frame edge are kept whole. A
    // line flow outside the sweep's range is cut off rather than drawn over the margins.
    painter.setClipRect(axes.frame.adjusted(-1, -1, 1, 1));
    paintMarks(painter, axes);
    paintCurves(painter, axes);
    painter.restore();
    paintLegend(painter, axes, metrics);
    paintStrips(painter, axes, metrics);
    painter.restore();
}

void GradientPlot::setRanges(Axes &axes) const
{
    // Axes in the shown units.
    axes.xLow = FromSI(m_flowUnit, m_sweep.front().massFlow);
    // The flow axis runs from the first to the last point's mass flow, so it follows the order in
    // which the sweep was built.
    axes.xHigh = FromSI(m_flowUnit, m_sweep.back().massFlow);
    double yHigh = 0;
    for (const TurndownPoint &p : m_sweep)
        for (const ResultField f : kGradients)
            if (const auto &g = engine::numericResult(p.c.results, f))
                yHigh = std::max(yHigh, FromSI(m_gradientUnit, *g));
    if (m_limit)
        yHigh = std::max(yHigh, FromSI(m_gradientUnit, *m_limit));
    // Written as !(yHigh > 0) so that a NaN also falls back to 1; this keeps Axes::y from dividing
    // by zero or NaN.
    if (!(yHigh > 0) || !std::isfinite(yHigh))
        yHigh = 1;
    // The 2 % headroom keeps the highest curve point off the frame top. The axis is then stretched
    // to the last tick, so the top tick sits on the frame edge. Example: yHigh 97 asks for ticks
    // up to 98.94; if the last tick is 100, the axis runs to 100.
    axes.yTicks = NiceTicks(0, yHigh * 1.02, 6);
    if (!axes.yTicks.empty())
        yHigh = std::max(yHigh, axes.yTicks.back());
    axes.yHigh = yHigh;
}

void GradientPlot::paintGrid(QPainter &painter, const Axes &axes) const
{
    // Grid and values.
    const QRectF &frame = axes.frame;
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    // The x ticks are not kept in Axes; they are derived again here from the same range, for the
    // grid lines and for the labels.
    const std::vector<double> xTicks = NiceTicks(axes.xLow, axes.xHigh, 7);
    for (const double t : xTicks)
        painter.drawLine(QPointF(axes.x(t), frame.top()), QPointF(axes.x(t), frame.bottom()));
    for (const double t : axes.yTicks)
        painter.drawLine(QPointF(frame.left(), axes.y(t)), QPointF(frame.right(), axes.y(t)));
    painter.setPen(Qt::black);
    painter.drawRect(frame);
    for (const double t : xTicks)
        painter.drawText(QRectF(axes.x(t) - 40, frame.bottom() + 2, 80, 14), Qt::AlignHCenter | Qt::AlignTop,
                         ShownNumber(t));
    for (const double t : axes.yTicks)
        painter.drawText(QRectF(axes.area.left(), axes.y(t) - 7, axes.marginLeft - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, ShownNumber(t));
    painter.drawText(QRectF(frame.left(), frame.bottom() + 16, frame.width(), 14), Qt::AlignHCenter,
                     QStringLiteral("Total mass flow (%1)").arg(m_flowUnit));
    painter.save();
    // The origin moves to the middle of the left edge and is turned a quarter turn, so a box
    // centred on the origin and as long as the frame height holds the vertical axis title.
    painter.translate(axes.area.left() + 10, frame.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-frame.height() / 2, -8, frame.height(), 14), Qt::AlignCenter,
                     QStringLiteral("Frictional gradient (%1)").arg(m_gradientUnit));
    painter.restore();
}

void GradientPlot::paintMarks(QPainter &painter, const Axes &axes) const
{
    // The line's own flow and the gradient limit.
    const QRectF &frame = axes.frame;
    // A zero or negative line flow draws no mark.
    if (m_lineMassFlow > 0) {
        const double x = axes.x(FromSI(m_flowUnit, m_lineMassFlow));
        painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        painter.drawText(QRectF(x + 3, frame.top() + 2, 120, 14), Qt::AlignLeft,
                         QStringLiteral("line's flow"));
    }
    if (m_limit) {
        // The limit always falls inside the range, because setRanges includes it in yHigh.
        const double y = axes.y(FromSI(m_gradientUnit, *m_limit));
        painter.setPen(QPen(QColor(176, 0, 0), 1.5, Qt::DashDotLine));
        painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
        // The limit caption ends 4 px inside the frame's right edge, just above the line.
        painter.drawText(QRectF(frame.right() - 204, y - 15, 200, 14), Qt::AlignRight,
                         QStringLiteral("limit"));
    }
}

void GradientPlot::paintCurves(QPainter &painter, const Axes &axes) const
{
    // The curves; a point whose gradient could not be computed breaks its curve.
    for (std::size_t k = 0; k < kGradients.size(); ++k) {
        QPainterPath path;
        bool drawing = false;
        for (const TurndownPoint &p : m_sweep) {
            const auto &g = engine::numericResult(p.c.results, kGradients[k]);
            // A missing gradient ends the current run, and the next valid point starts a new
            // subpath with moveTo. A valid point with gaps on both sides therefore makes a subpath
            // with no segment.
            if (!g) {
                drawing = false;
                continue;
            }
            const QPointF at(axes.x(FromSI(m_flowUnit, p.massFlow)), axes.y(FromSI(m_gradientUnit, *g)));
            if (drawing)
                path.lineTo(at);
            else
                path.moveTo(at);
            drawing = true;
        }
        painter.setPen(QPen(GradientColour(k), 1.8));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}

void GradientPlot::paintLegend(QPainter &painter, const Axes &axes, const QFontMetricsF &metrics) const
{
    // Legend, top left inside the frame.
    const double rowHeight = 14;
    double legendWidth = 0;
    for (const ResultField f : kGradients)
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(GradientCaption(f)));
    const QRectF legend(axes.frame.left() + 8, axes.frame.top() + 20, legendWidth + 34,
                        rowHeight * kGradients.size() + 6);
    painter.setPen(QColor(180, 180, 180));
    // Alpha 230 lets the grid show faintly through the legend box.
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(legend);
    for (std::size_t k = 0; k < kGradients.size(); ++k) {
        // The top of the box is 3 px of padding; each row's sample and caption are centred at half
        // a row height.
        const double y = legend.top() + 3 + rowHeight * k + rowHeight / 2;
        painter.setPen(QPen(GradientColour(k), 2));
        painter.drawLine(QPointF(legend.left() + 5, y), QPointF(legend.left() + 25, y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(legend.left() + 30, y - rowHeight / 2, legendWidth + 4, rowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, GradientCaption(kGradients[k]));
    }
}

void GradientPlot::paintStrips(QPainter &painter, const Axes &axes, const QFontMetricsF &) const
{
    // The pattern strips: each point owns the flow from half-way to its
    // neighbours; a name is written once per run where it fits.
    std::vector<double> x;
    // The point positions are given in pixels, so the strips line up with the curves above them.
    for (const TurndownPoint &p : m_sweep)
        x.push_back(axes.x(FromSI(m_flowUnit, p.massFlow)));
    // The first strip starts kAxisBand below the frame, under the flow labels and the axis title.
    const QRectF band(axes.frame.left(), axes.frame.bottom() + kAxisBand, axes.frame.width(), kStripHeight);
    ui::PaintPatternStrips(
        painter, band, kStripGap, axes.area.left(), axes.marginLeft - 4, x,
        [this](ResultField map) {
            // For one pattern field this gives one name per sweep point, in sweep order; a point
            // with no pattern gives an empty entry.
            std::vector<std::optional<std::string>> names;
            for (const TurndownPoint &p : m_sweep)
                names.push_back(engine::patternResult(p.c.results, map));
            return names;
        },
        band.right());
}

QString GradientPlot::pictureTitle() const
{
    return m_title;
}

}  // namespace corvane::sizing
