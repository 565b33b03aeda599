#pragma once
// The turndown plot: the six frictional gradients against the total mass
// flow along a sweep, with the line's own flow and the gradient limit marked,
// and under it three strips that show the Baker, Taitel-Dukler and Govier
// pattern along the sweep, so that a pattern change is seen where it
// happens. Drawn with QPainter, so the window, the PNG and the SVG file show
// the same picture.

#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

class QFontMetricsF;
class QPainter;

#include "sizing/turndown.h"
#include "ui/picture.h"

namespace corvane::sizing {

class GradientPlot : public ui::PlotWidget {
    Q_OBJECT

public:
    explicit GradientPlot(QWidget *parent = nullptr);

    // The points to draw; `lineMassFlow` (kg/s) is marked with a dashed line.
    void setSweep(std::vector<TurndownPoint> sweep, double lineMassFlow, const QString &title);
    // Unit symbols of the axes, as the unit-entry fields name them.
    void setUnits(const QString &flowUnit, const QString &gradientUnit);
    // A gradient limit (Pa/m) drawn as a horizontal line; none when empty.
    void setLimit(std::optional<double> maxGradient);

    const std::vector<TurndownPoint> &sweep() const { return m_sweep; }
    const QString &title() const { return m_title; }

    void paintPlot(QPainter &painter, const QRectF &area) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QString pictureTitle() const override;

private:
    struct Axes;
    // The parts of the plot, in the order they are drawn.
    void setRanges(Axes &axes) const;
    void paintGrid(QPainter &painter, const Axes &axes) const;
    void paintMarks(QPainter &painter, const Axes &axes) const;
    void paintCurves(QPainter &painter, const Axes &axes) const;
    void paintLegend(QPainter &painter, const Axes &axes, const QFontMetricsF &metrics) const;
    void paintStrips(QPainter &painter, const Axes &axes, const QFontMetricsF &metrics) const;

    std::vector<TurndownPoint> m_sweep;
    double m_lineMassFlow = 0;
    QString m_title;
    QString m_flowUnit = QStringLiteral("kg/s");
    QString m_gradientUnit = QStringLiteral("Pa/m");
    std::optional<double> m_limit;
};

}  // namespace corvane::sizing
