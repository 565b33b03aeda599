#pragma once
// The line profile plot: the gauge pressure against the distance along the
// line for the six methods, the route's elevation under it on the same
// distance axis, and under both three strips with the Baker, Taitel-Dukler
// and Govier patterns along the line as one method's march met them (as the
// turndown plot shows them along the flow). A method that stopped ends where
// it stopped, marked with a cross. A grey band spans the lowest to the
// highest pressure of the methods, so the spread of the choice of method
// shows at a glance; red and orange marks along the top of the pressure panel
// show where the method the strips follow exceeds the erosional ratio 1 and
// the choke ratio 0.9. Drawn with QPainter, so the window, the
// PNG and the SVG file show the same picture.

#include <cstddef>
#include <vector>

#include <QString>
#include <QWidget>

#include "profile/lineprofile.h"
#include "profile/profileresultsmodel.h"
#include "profile/route.h"
#include "ui/picture.h"

namespace corvane::profile {

class ProfilePlot : public ui::PlotWidget {
    Q_OBJECT

public:
    explicit ProfilePlot(QWidget *parent = nullptr);

    // What to draw: the profiles and the route they were marched on (SI);
    // an empty profile draws an empty frame with `emptyText`.
    void setProfile(LineProfile profile, std::vector<RoutePoint> route);
    void setEmptyText(const QString &text);
    void setUnits(const ProfileUnits &units);
    // The method (an index into engine::kGradients) whose patterns the strips show.
    void setPatternMethod(std::size_t method);

    const LineProfile &profile() const { return m_profile; }

    void paintPlot(QPainter &painter, const QRectF &area) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QString pictureTitle() const override;

private:
    struct Axes;
    void setRanges(Axes &axes) const;
    void paintAxes(QPainter &painter, const Axes &axes) const;
    void paintBand(QPainter &painter, const Axes &axes) const;
    void paintCurves(QPainter &painter, const Axes &axes) const;
    void paintLimits(QPainter &painter, const Axes &axes) const;
    void paintElevation(QPainter &painter, const Axes &axes) const;
    void paintLegend(QPainter &painter, const Axes &axes) const;
    void paintStrips(QPainter &painter, const Axes &axes) const;

    LineProfile m_profile;
    std::vector<RoutePoint> m_route;
    ProfileUnits m_units;
    std::size_t m_patternMethod = 0;
    QString m_emptyText = QStringLiteral("No profile to show");
};

}  // namespace corvane::profile
