#pragma once
// The parity plot of a comparison: each method's prediction against the
// measurement at every point, one colour per method, with the 1:1 line and
// the lines of +-20 % and +-30 % around it. Both axes are logarithmic when
// the values span more than a decade (and are all positive), linear
// otherwise. Drawn with QPainter, so the window, the PNG and the SVG file
// show the same picture. A click near a point reports its row, rings the
// point and shows a tool tip naming the point, the method, the measured and
// the predicted value; the same tip shows when the pointer rests on a point.

#include <optional>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>

#include "ui/picture.h"

namespace corvane::matching {

// One method's points, in data rows; a pair is drawn when both are set.
struct ParitySeries {
    QString caption;
    QColor colour;
    bool shown = true;
    std::vector<std::optional<double>> predicted;  // one per row
};

class ParityPlot : public ui::PlotWidget {
    Q_OBJECT

public:
    explicit ParityPlot(QWidget *parent = nullptr);

    // What to draw: the measurements by row, the series, the axis caption
    // with its unit ("Pressure gradient (Pa/m)").
    void setData(std::vector<std::optional<double>> measured, std::vector<ParitySeries> series,
                 const QString &quantity, const QString &title);
    void setShown(std::size_t series, bool shown);
    // The points' names by row, for the tool tips; the unit of the values.
    void setPointNames(std::vector<QString> names, const QString &unit);

    // The point ringed: a series and a row; a row alone rings that row's
    // point of every shown series. Cleared by setData.
    struct Highlight {
        std::optional<std::size_t> series;
        std::size_t row = 0;
        bool operator==(const Highlight &) const = default;
    };
    void setHighlight(std::optional<Highlight> highlight);
    const std::optional<Highlight> &highlight() const { return m_highlight; }
    // The tool tip of the point of `series` at `row`.
    QString pointText(std::size_t series, std::size_t row) const;

    const std::vector<ParitySeries> &series() const { return m_series; }
    bool logarithmic() const;

    // Where the point of `series` at `row` is drawn in a plot of `size`
    // (the widget's own size by default); empty when it is not drawn.
    std::optional<QPointF> pointPosition(std::size_t series, std::size_t row, QSizeF size = {}) const;
    // The row of the drawn point nearest to `position` within a few pixels.
    std::optional<std::size_t> rowAt(QPointF position) const;
    // The series and the row of that point.
    std::optional<Highlight> pointAt(QPointF position) const;

    void paintPlot(QPainter &painter, const QRectF &area) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void pointClicked(std::size_t row);

protected:
    QString pictureTitle() const override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Axes;
    std::optional<Axes> axes(const QRectF &area) const;

    std::vector<std::optional<double>> m_measured;
    std::vector<ParitySeries> m_series;
    QString m_quantity;
    QString m_title;
    std::vector<QString> m_names;
    QString m_unit;
    std::optional<Highlight> m_highlight;
};

}  // namespace corvane::matching
