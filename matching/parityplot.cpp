/*
 * Draws predicted values against measured ones, one dot per row for each shown series, with shared
 * axes, reference lines, a legend and a ringed highlighted point, and maps mouse positions back to
 * points. Axes is recomputed from the data and a drawing area on every call, by paintPlot,
 * pointPosition, pointAt and logarithmic alike. Clicks and tool-tip events both go through
 * pointAt, which tests each drawn point via pointPosition. setData, setShown and setHighlight
 * store state and schedule a repaint with update; setPointNames only stores.
 */
#include "matching/parityplot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>

#include "ui/plotaxes.h"

namespace corvane::matching {

namespace {

constexpr double kMargin = 12;        // px around everything
constexpr double kAxisRoom = 62;      // px left of and below the plot, for the tick labels and captions
constexpr double kTitleRoom = 26;     // px above the plot
constexpr double kLegendWidth = 170;  // px right of the plot
constexpr double kPointRadius = 3.5;  // px
// This is also the starting best distance in pointAt, so a point farther than 6 px is never
// picked.
constexpr double kClickRadius = 6;    // px: a click this close to a point picks it

QString Tick(double v)
{
    // The format uses at most six significant digits, switching to exponent form for very large or
    // small values, e.g. 1000000 shows as "1e+06".
    return QString::number(v, 'g', 6);
}

}  // namespace

// The square plot area and the value range of both axes (the same range,
// as a parity plot needs).
struct ParityPlot::Axes {
    QRectF plot;
    double low = 0;
    double high = 1;
    bool logarithmic = false;

    // On logarithmic axes positions are linear in log10 of the value. Example: with low 1 and high
    // 100, the value 10 scales to 1 out of a span of 2, landing half-way across the plot. y counts
    // up from the plot's bottom edge, so larger values sit higher.
    double scaled(double v) const { return logarithmic ? std::log10(v) : v; }
    double x(double v) const
    {
        return plot.left() + (scaled(v) - scaled(low)) / (scaled(high) - scaled(low)) * plot.width();
    }
    double y(double v) const
    {
        return plot.bottom() - (scaled(v) - scaled(low)) / (scaled(high) - scaled(low)) * plot.height();
    }
    // Non-finite values, and on logarithmic axes values at or below zero, have no position; every
    // drawing and hit-test path skips points that fail this.
    bool drawable(double v) const { return std::isfinite(v) && (!logarithmic || v > 0); }
};

ParityPlot::ParityPlot(QWidget *parent) : ui::PlotWidget(parent)
{
    setObjectName(QStringLiteral("ParityPlot"));
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void ParityPlot::setData(std::vector<std::optional<double>> measured, std::vector<ParitySeries> series,
                         const QString &quantity, const QString &title)
{
    m_measured = std::move(measured);
    m_series = std::move(series);
    m_quantity = quantity;
    m_title = title;
    // Indices held in the old highlight may not match the new rows and series, so it is dropped.
    m_highlight.reset();
    update();
}

void ParityPlot::setPointNames(std::vector<QString> names, const QString &unit)
{
    // No repaint here: names and the unit are read only when a tool tip's text is built.
    m_names = std::move(names);
    m_unit = unit;
}

void ParityPlot::setHighlight(std::optional<Highlight> highlight)
{
    if (m_highlight != highlight) {
        m_highlight = highlight;
        update();
    }
}

// Out-of-range indices give an empty text. Points are numbered from 1 in the text, and a missing
// value shows as a dash. The error in percent is 100(p − m)/m: for m = 200 and p = 230 it appends
// " (15.0 %)". It is left out when the measurement is 0.
QString ParityPlot::pointText(std::size_t series, std::size_t row) const
{
    if (series >= m_series.size() || row >= m_measured.size() || row >= m_series[series].predicted.size())
        return {};
    const auto &m = m_measured[row];
    const auto &p = m_series[series].predicted[row];
    const QString name = row < m_names.size() && !m_names[row].isEmpty()
                             ? QStringLiteral("Point %1: %2").arg(row + 1).arg(m_names[row])
                             : QStringLiteral("Point %1").arg(row + 1);
    const auto value = [&](const std::optional<double> &v) {
        // trimmed() drops the trailing space left when the unit is empty.
        return v ? QStringLiteral("%1 %2").arg(QString::number(*v, 'g', 6), m_unit).trimmed()
                 : QStringLiteral("–");
    };
    QString text = QStringLiteral("%1\n%2\nMeasured: %3\nPredicted: %4")
                       .arg(name, m_series[series].caption, value(m), value(p));
    if (m && p && *m != 0)
        text += QStringLiteral(" (%1 %)").arg(QString::number(100 * (*p - *m) / *m, 'f', 1));
    return text;
}

void ParityPlot::setShown(std::size_t series, bool shown)
{
    // Hiding only affects drawing: axes() still counts hidden series, so the scale stays put.
    if (series < m_series.size() && m_series[series].shown != shown) {
        m_series[series].shown = shown;
        update();
    }
}

bool ParityPlot::logarithmic() const
{
    // Whether the axes are logarithmic depends on the data alone, not on the area, so any fixed
    // area gives the same answer.
    const auto a = axes(QRectF(0, 0, 400, 400));
    return a && a->logarithmic;
}

std::optional<ParityPlot::Axes> ParityPlot::axes(const QRectF &area) const
{
    // Every value that can be drawn, hidden series included, so that
    // showing or hiding a method does not move the others.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    // A row widens the range only when it has a measurement and at least one series has a finite
    // prediction for it; the measurement then joins the range too.
    for (std::size_t row = 0; row < m_measured.size(); ++row) {
        if (!m_measured[row])
            continue;
        bool any = false;
        for (const ParitySeries &s : m_series)
            if (row < s.predicted.size() && s.predicted[row] && std::isfinite(*s.predicted[row])) {
                low = std::min(low, *s.predicted[row]);
                high = std::max(high, *s.predicted[row]);
                any = true;
            }
        if (any) {
            low = std::min(low, *m_measured[row]);
            high = std::max(high, *m_measured[row]);
        }
    }
    // With no such row, low stays +∞ and high −∞, so no axes exist; paintPlot then draws only the
    // title and a notice.
    if (!(low <= high))
        return std::nullopt;

    Axes a;
    // Example: values from 2 to 50 span 25×, so the axes are logarithmic and run from 1.6 to 62.5.
    // Values from 2 to 15 span 7.5× and stay linear.
    a.logarithmic = low > 0 && high / low > 10;
    if (a.logarithmic) {
        a.low = low / 1.25;
        a.high = high * 1.25;
    } else {
        // From zero unless the values sit far from it, padded by 5 %.
        const double from = low > 0 && low < 0.5 * high ? 0.0 : low;
        const double to = high < 0 && high > 0.5 * low ? 0.0 : high;
        const double pad = to > from ? 0.05 * (to - from) : std::max(std::fabs(to), 1.0) * 0.05;
        a.low = from == 0 ? 0 : from - pad;
        a.high = to == 0 ? 0 : to + pad;
        // This catches all values being 0: both ends stay 0, so the range becomes 0..1.
        if (a.high <= a.low)
            a.high = a.low + 1;
    }
    // The plot is square, sized to the smaller of the width and height left after margins, axis
    // room, title and legend, and never below 40 px. For 640×480 it is min(384, 368) = 368 px.
    const double side = std::max(40.0, std::min(area.width() - kLegendWidth - kAxisRoom - 2 * kMargin,
                                                area.height() - kAxisRoom - kTitleRoom - 2 * kMargin));
    a.plot = QRectF(area.left() + kMargin + kAxisRoom, area.top() + kMargin + kTitleRoom, side, side);
    return a;
}

std::optional<QPointF> ParityPlot::pointPosition(std::size_t series, std::size_t row, QSizeF size) const
{
    // The default lays the plot out at the widget's own size with its origin at (0,0), matching
    // the widget coordinates that pointAt receives.
    if (size.isEmpty())
        size = QSizeF(this->size());
    const auto a = axes(QRectF(QPointF(0, 0), size));
    // Hidden series have no position, so clicks and tool tips never reach their points.
    if (!a || series >= m_series.size() || !m_series[series].shown || row >= m_measured.size() ||
        row >= m_series[series].predicted.size())
        return std::nullopt;
    const auto &m = m_measured[row];
    const auto &p = m_series[series].predicted[row];
    if (!m || !p || !a->drawable(*m) || !a->drawable(*p))
        return std::nullopt;
    return QPointF(a->x(*m), a->y(*p));
}

std::optional<std::size_t> ParityPlot::rowAt(QPointF position) const
{
    const auto at = pointAt(position);
    return at ? std::optional(at->row) : std::nullopt;
}

// Because the comparison is <=, a later row or series at the same distance replaces an earlier
// one. Every returned Highlight has its series set.
std::optional<ParityPlot::Highlight> ParityPlot::pointAt(QPointF position) const
{
    // The series drawn last is on top: on a tie it wins.
    std::optional<Highlight> best;
    double bestDistance = kClickRadius;
    for (std::size_t s = 0; s < m_series.size(); ++s)
        for (std::size_t row = 0; row < m_measured.size(); ++row)
            if (const auto at = pointPosition(s, row)) {
                const double d = std::hypot(at->x() - position.x(), at->y() - position.y());
                if (d <= bestDistance) {
                    bestDistance = d;
                    best = Highlight{s, row};
                }
            }
    return best;
}

void ParityPlot::paintPlot(QPainter &painter, const QRectF &area) const
{
    painter.save();
    painter.fillRect(area, Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter.font());
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(area.left() + kMargin, area.top() + kMargin, area.width() - 2 * kMargin, kTitleRoom),
        Qt::AlignLeft | Qt::AlignTop, m_title);
    // The layout follows the area passed in, so a picture rendered at another size is laid out
    // afresh.
    const auto found = axes(area);
    if (!found) {
        painter.drawText(area, Qt::AlignCenter,
                         QStringLiteral("No point has both a measurement and a prediction."));
        painter.restore();
        return;
    }
    const Axes &a = *found;

    // Grid and tick labels: decades (and 2 and 5 between them) on
    // logarithmic axes, round steps on linear ones.
    std::vector<double> ticks;
    std::vector<double> labelled;
    if (a.logarithmic) {
        // Candidates are 1, 2 and 5 times each power of ten from floor(log10 low) to ceil(log10
        // high), kept when inside the range. All of them are labelled when the range spans under
        // 10^2.5; otherwise only the decades are. Example, axes 1.6..62.5: ticks 2, 5, 10, 20, 50,
        // all labelled.
        for (int e = int(std::floor(std::log10(a.low))); e <= int(std::ceil(std::log10(a.high))); ++e)
            for (const double f : {1.0, 2.0, 5.0}) {
                const double v = f * std::pow(10.0, e);
                if (v >= a.low && v <= a.high) {
                    ticks.push_back(v);
                    if (f == 1 || std::log10(a.high / a.low) < 2.5)
                        labelled.push_back(v);
                }
            }
    } else {
        // Ticks outside the padded range are dropped, so grid lines stay inside the plot.
        for (const double v : ui::NiceTicks(a.low, a.high, 6))
            if (v >= a.low && v <= a.high)
                ticks.push_back(v);
        labelled = ticks;
    }
    // Both axes share one range, so each tick gives a vertical and a horizontal grid line.
    painter.setPen(QPen(QColor(225, 225, 225), 1));
    for (const double v : ticks) {
        painter.drawLine(QPointF(a.x(v), a.plot.top()), QPointF(a.x(v), a.plot.bottom()));
        painter.drawLine(QPointF(a.plot.left(), a.y(v)), QPointF(a.plot.right(), a.y(v)));
    }
    painter.setPen(Qt::black);
    for (const double v : labelled) {
        const QString text = Tick(v);
        painter.drawText(QRectF(a.x(v) - 40, a.plot.bottom() + 4, 80, metrics.height()), Qt::AlignHCenter,
                         text);
        painter.drawText(QRectF(a.plot.left() - 84, a.y(v) - metrics.height() / 2, 78, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, text);
    }
    painter.drawText(
        QRectF(a.plot.left(), a.plot.bottom() + 6 + metrics.height(), a.plot.width(), metrics.height()),
        Qt::AlignHCenter, QStringLiteral("Measured %1").arg(m_quantity));
    painter.save();
    // The y caption is drawn rotated about a point just left of the tick labels at the plot's
    // vertical centre. Its rectangle is given in the rotated coordinates.
    painter.translate(a.plot.left() - kAxisRoom + 4, a.plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-a.plot.height() / 2, 0, a.plot.height(), metrics.height()), Qt::AlignHCenter,
                     QStringLiteral("Predicted %1").arg(m_quantity));
    painter.restore();

    // The 1:1 line and the bands: predicted = k measured, drawn through
    // enough points to be straight on either kind of axis.
    painter.setClipRect(a.plot);
    const auto band = [&](double k, const QPen &pen) {
        QPainterPath path;
        constexpr int kSteps = 64;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = double(i) / kSteps;
            const double m =
                a.logarithmic ? a.low * std::pow(a.high / a.low, t) : a.low + t * (a.high - a.low);
            // k·m runs past the range near the plot's corners, for example 1.3 × high; the clip
            // set above cuts those parts off.
            const QPointF at(a.x(m), a.y(k * m));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        painter.strokePath(path, pen);
    };
    band(1.0, QPen(QColor(60, 60, 60), 1.2));
    for (const double k : {0.8, 1.2})
        band(k, QPen(QColor(110, 110, 110), 1, Qt::DashLine));
    for (const double k : {0.7, 1.3})
        band(k, QPen(QColor(150, 150, 150), 1, Qt::DotLine));

    // Series are painted in order, so later ones cover earlier ones; pointAt's tie rule follows
    // the same order.
    for (const ParitySeries &s : m_series) {
        if (!s.shown)
            continue;
        painter.setPen(QPen(s.colour.darker(140), 0.8));
        painter.setBrush(s.colour);
        for (std::size_t row = 0; row < m_measured.size() && row < s.predicted.size(); ++row) {
            const auto &m = m_measured[row];
            const auto &p = s.predicted[row];
            if (m && p && a.drawable(*m) && a.drawable(*p))
                painter.drawEllipse(QPointF(a.x(*m), a.y(*p)), kPointRadius, kPointRadius);
        }
    }
    // The ringed point, drawn again on top of the others.
    if (m_highlight)
        for (std::size_t s = 0; s < m_series.size(); ++s) {
            // A highlight with a series rings only that series' point; one without rings the row
            // in every shown series. Each ringed point gets a dot 1.5 px larger, then a black ring
            // 5 px out.
            if ((m_highlight->series && *m_highlight->series != s) || !m_series[s].shown)
                continue;
            const std::size_t row = m_highlight->row;
            if (row >= m_measured.size() || row >= m_series[s].predicted.size())
                continue;
            const auto &m = m_measured[row];
            const auto &p = m_series[s].predicted[row];
            if (!m || !p || !a.drawable(*m) || !a.drawable(*p))
                continue;
            const QPointF at(a.x(*m), a.y(*p));
            painter.setPen(QPen(m_series[s].colour.darker(140), 0.8));
            painter.setBrush(m_series[s].colour);
            painter.drawEllipse(at, kPointRadius + 1.5, kPointRadius + 1.5);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 2));
            painter.drawEllipse(at, kPointRadius + 5, kPointRadius + 5);
        }
    // Clipping is switched off before the frame and the legend, which lie outside the plot square.
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(a.plot);

    // Legend: the shown methods, then the lines.
    double y = a.plot.top();
    const double x = a.plot.right() + 14;
    for (const ParitySeries &s : m_series) {
        if (!s.shown)
            continue;
        painter.setPen(QPen(s.colour.darker(140), 0.8));
        painter.setBrush(s.colour);
        painter.drawEllipse(QPointF(x + 5, y + metrics.height() / 2), kPointRadius, kPointRadius);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x + 14, y + metrics.ascent()), s.caption);
        y += metrics.height() + 3;
    }
    y += 6;
    const auto legendLine = [&](const QPen &pen, const QString &caption) {
        painter.setPen(pen);
        painter.drawLine(QPointF(x, y + metrics.height() / 2), QPointF(x + 12, y + metrics.height() / 2));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x + 16, y + metrics.ascent()), caption);
        y += metrics.height() + 3;
    };
    legendLine(QPen(QColor(60, 60, 60), 1.2), QStringLiteral("1:1"));
    legendLine(QPen(QColor(110, 110, 110), 1, Qt::DashLine), QStringLiteral("±20 %"));
    legendLine(QPen(QColor(150, 150, 150), 1, Qt::DotLine), QStringLiteral("±30 %"));
    painter.restore();
}

QString ParityPlot::pictureTitle() const
{
    return m_title;
}

QSize ParityPlot::sizeHint() const
{
    return {640, 480};
}

QSize ParityPlot::minimumSizeHint() const
{
    return {360, 280};
}

void ParityPlot::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release on a drawn point acts. It rings the point, emits its row, then
    // shows the tip. Because pointAt always fills `series`, pointText can dereference it.
    if (event->button() == Qt::LeftButton)
        if (const auto at = pointAt(event->position())) {
            setHighlight(at);
            emit pointClicked(at->row);
            // After the release is delivered: the tips hide on a release.
            QTimer::singleShot(0, this, [this, at = *at, global = event->globalPosition().toPoint()] {
                QToolTip::showText(global, pointText(*at.series, at.row), this);
            });
        }
    // The base handler runs whether or not a point was hit.
    QWidget::mouseReleaseEvent(event);
}

bool ParityPlot::event(QEvent *event)
{
    // Tool-tip events are answered here and not passed on: the tip shows for a point under the
    // pointer, otherwise any tip is hidden.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto at = pointAt(help->pos()))
            QToolTip::showText(help->globalPos(), pointText(*at->series, at->row), this);
        else
            QToolTip::hideText();
        return true;
    }
    return ui::PlotWidget::event(event);
}

}  // namespace corvane::matching
