/*
 * Turns a LineProfile into a Qt table with one row per method, and into spreadsheet text. Every
 * value stays in SI inside the model and is converted to the shown units only when it is read,
 * through FromSI, so a change of units re-signals the views instead of rebuilding anything.
 * number() is the one source for numeric cells: data() formats it for the window and text() writes
 * it in full precision. stoppedText and limitsText build the two text columns from the method's
 * points. A held ResultsCalibration adds the columns from ColumnCount up. ProfilePointsText writes
 * one record per method and point without going through the model.
 */
#include "profile/profileresultsmodel.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

#include <cmath>

#include "ui/methodstyle.h"
#include "ui/shownnumber.h"
#include "units/unitconvert.h"

namespace corvane::profile {

namespace {

using ui::AppendRecord;
using ui::FullNumber;
using ui::HeaderFields;
using ui::ShownNumber;
using ui::TextField;

// Row colour for a method whose march stopped; data() gives it to every cell of that row.
const QColor kStoppedBackground(255, 214, 214);
// Colour for a ratio cell above its limit, or for a non-empty Limits cell.
const QColor kLimitBackground(255, 236, 200);

// Converts an SI value into the unit named `unit`; every shown pressure, distance and elevation in
// this file passes through here.
double FromSI(const QString &unit, double value)
{
    return units::UnitConvert(unit.toStdString(), value, "D");
}

// A point's number for a spreadsheet: 15 significant digits, so that an
// interpolated elevation of 0.8999999999999999 m is written 0.9 and a
// converted distance keeps no noise of its last bit.
QString SheetNumber(double value)
{
    // A NaN or infinite value becomes an empty field, not the text "nan" or "inf".
    return std::isfinite(value) ? QString::number(value, 'g', 15) : QString();
}

}  // namespace

QString MethodCaption(std::size_t method)
{
    // Uses .at, so a method index past the end of kGradients throws instead of reading past it.
    return ui::GradientCaption(engine::kGradients.at(method));
}

QString DistanceText(double metres, const QString &unit)
{
    const double shown = FromSI(unit, metres);
    // Below 10 in magnitude it rounds to tenths, otherwise to whole units: 4.26 gives 4.3 and
    // 4204.4 gives 4204. The number of decimals is chosen from `shown`, not `rounded`, so 9.96
    // gives "10.0". The `rounded == 0` test turns a -0.0 (from -0.02, say) into 0, so it never
    // prints "-0.0".
    const double rounded = std::fabs(shown) < 10 ? std::round(shown * 10) / 10 : std::round(shown);
    return QStringLiteral("%1 %2").arg(
        QString::number(rounded == 0 ? 0.0 : rounded, 'f', std::fabs(shown) < 10 ? 1 : 0), unit);
}

QString ProfileResultsModel::stoppedText(int row) const
{
    const MethodProfile &m = m_profile.methods.at(std::size_t(row));
    // Empty for a method that got through, and also for a stopped one with no recorded distance.
    if (!m.failed() || !m.failedAt)
        return {};
    return QString::fromStdString(StopText(m, DistanceText(*m.failedAt, m_units.distance).toStdString()));
}

QString ProfileResultsModel::limitsText(int row) const
{
    const MethodProfile &m = m_profile.methods.at(std::size_t(row));
    QStringList parts;
    // Lists the stretches that StretchesAbove finds for one ratio, taken from `limit`, the
    // ProfilePoint member. A one-point stretch prints one distance and a longer one prints "from
    // to to". For example: "Vm/Ve > 1 at 120 m to 340 m, 900 m". A ratio with no stretch adds
    // nothing.
    const auto stretches = [&](std::optional<double> ProfilePoint::*limit, double threshold,
                               const QString &what) {
        QStringList runs;
        for (const Stretch &s : StretchesAbove(m, limit, threshold))
            runs << (s.from == s.to ? DistanceText(s.from, m_units.distance)
                                    : QStringLiteral("%1 to %2")
                                          .arg(DistanceText(s.from, m_units.distance),
                                               DistanceText(s.to, m_units.distance)));
        if (!runs.isEmpty())
            parts << QStringLiteral("%1 at %2").arg(what, runs.join(QStringLiteral(", ")));
    };
    stretches(&ProfilePoint::erosionalRatio, kErosionalRatioLimit, QStringLiteral("Vm/Ve > 1"));
    stretches(&ProfilePoint::chokeRatio, kChokeRatioLimit, QStringLiteral("G/Gc > 0.9"));
    // The ratios are joined with "; ". The result is empty when neither ratio has a stretch, and
    // data() relies on that to colour the Limits cell.
    return parts.join(QStringLiteral("; "));
}

ProfileResultsModel::ProfileResultsModel(QObject *parent) : QAbstractTableModel(parent)
{}

void ProfileResultsModel::setProfile(LineProfile profile, std::optional<ResultsCalibration> calibration)
{
    // The reset is needed because columnCount depends on m_calibration, so the views must ask
    // again for both the row count and the column count.
    beginResetModel();
    m_profile = std::move(profile);
    m_calibration = std::move(calibration);
    endResetModel();
}

void ProfileResultsModel::setUnits(const ProfileUnits &units)
{
    m_units = units;
    // The units change no stored value, only the header captions and the text of every cell, so
    // this signals those rather than resetting the model. With no rows, dataChanged is skipped
    // because index(-1, …) would be invalid.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

std::optional<double> ProfileResultsModel::number(int row, int column) const
{
    // A row out of range gives an empty result. The text columns (Method, Limits, Stopped) also
    // give one, through the default case.
    if (row < 0 || row >= rowCount())
        return std::nullopt;
    const MethodProfile &m = m_profile.methods[std::size_t(row)];
    const auto pressure = [&](std::optional<double> pa) -> std::optional<double> {
        if (!pa)
            return std::nullopt;
        return FromSI(m_units.pressure, *pa);
    };
    switch (column) {
    case InletPressure:
        return pressure(m.inletGaugePressure);
    case OutletPressure:
        return pressure(m.outletGaugePressure);
    case TotalDrop:
        // Over the length marched: inlet minus outlet when the method got
        // through, the sum of the parts where it stopped.
        return pressure(m.frictionDrop + m.elevationDrop + m.accelerationDrop);
    case FrictionDrop:
        return pressure(m.frictionDrop);
    case ElevationDrop:
        return pressure(m.elevationDrop);
    case AccelerationDrop:
        return pressure(m.accelerationDrop);
    // The ratios have no unit, so they are passed through without conversion.
    case MaxErosionalRatio:
        return m.maxErosionalRatio;
    case MaxChokeRatio:
        return m.maxChokeRatio;
    case UncalibratedEnd:
        // The three calibration columns are empty without a calibration. uncalibratedEnd may
        // itself be empty where that march stopped, and pressure() passes that through.
        return m_calibration ? pressure(m_calibration->uncalibratedEnd.at(std::size_t(row))) : std::nullopt;
    case FrictionMultiplier:
        return m_calibration ? std::optional(m_calibration->multipliers.at(std::size_t(row)).friction)
                             : std::nullopt;
    case HeadMultiplier:
        return m_calibration ? std::optional(m_calibration->multipliers.at(std::size_t(row)).head)
                             : std::nullopt;
    default:
        return std::nullopt;
    }
}

int ProfileResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_profile.methods.size());
}

int ProfileResultsModel::columnCount(const QModelIndex &parent) const
{
    // Gives 11 columns without a calibration and 14 with one, following the enum.
    return parent.isValid() ? 0 : m_calibration ? CalibratedColumnCount : ColumnCount;
}

QVariant ProfileResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MethodProfile &m = m_profile.methods[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == Method)
            return MethodCaption(std::size_t(index.row()));
        if (index.column() == Stopped)
            return stoppedText(index.row());
        if (index.column() == Limits)
            return limitsText(index.row());
        // The two ratios and the two multipliers always show three decimals (1.0234 becomes
        // "1.023"); other numbers go through ShownNumber.
        if (const auto v = number(index.row(), index.column()))
            return index.column() == MaxErosionalRatio || index.column() == MaxChokeRatio ||
                           index.column() == FrictionMultiplier || index.column() == HeadMultiplier
                       ? QString::number(*v, 'f', 3)
                       : ShownNumber(*v);
        return QString();
    case Qt::ToolTipRole:
        if (index.column() == Stopped && m.failed())
            return stoppedText(index.row());
        if (index.column() == Limits)
            return limitsText(index.row());
        // The tooltip of a ratio cell gives the distance where that largest value was met.
        if (index.column() == MaxErosionalRatio && m.maxErosionalRatioAt)
            return QStringLiteral("At %1").arg(DistanceText(*m.maxErosionalRatioAt, m_units.distance));
        if (index.column() == MaxChokeRatio && m.maxChokeRatioAt)
            return QStringLiteral("At %1").arg(DistanceText(*m.maxChokeRatioAt, m_units.distance));
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Method || index.column() == Stopped || index.column() == Limits)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // This returns before the limit checks, so a stopped method's row never shows the limit
        // colour.
        if (m.failed())
            return QBrush(kStoppedBackground);
        if ((index.column() == MaxErosionalRatio && m.maxErosionalRatio &&
             *m.maxErosionalRatio > kErosionalRatioLimit) ||
            (index.column() == MaxChokeRatio && m.maxChokeRatio && *m.maxChokeRatio > kChokeRatioLimit) ||
            (index.column() == Limits && !limitsText(index.row()).isEmpty()))
            return QBrush(kLimitBackground);
        return {};
    default:
        return {};
    }
}

QVariant ProfileResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    const QString &p = m_units.pressure;
    switch (section) {
    case Method:
        return QStringLiteral("Method");
    case InletPressure:
        return QStringLiteral("Inlet\n(%1 gauge)").arg(p);
    case OutletPressure:
        return QStringLiteral("Outlet\n(%1 gauge)").arg(p);
    case TotalDrop:
        return QStringLiteral("Total drop\n(%1)").arg(p);
    case FrictionDrop:
        return QStringLiteral("Friction\n(%1)").arg(p);
    case ElevationDrop:
        return QStringLiteral("Elevation\n(%1)").arg(p);
    case AccelerationDrop:
        return QStringLiteral("Acceleration\n(%1)").arg(p);
    case MaxErosionalRatio:
        return QStringLiteral("Largest\nVm/Ve");
    case MaxChokeRatio:
        return QStringLiteral("Largest\nG/Gc");
    case Limits:
        return QStringLiteral("Beyond the limits");
    case Stopped:
        return QStringLiteral("Stopped");
    case UncalibratedEnd:
        // The caption names the far end of the march: the outlet for a forward march, the inlet
        // for a backward one.
        if (!m_calibration)
            return {};
        return (m_calibration->atOutlet ? QStringLiteral("Outlet uncalibrated\n(%1 gauge)")
                                        : QStringLiteral("Inlet uncalibrated\n(%1 gauge)"))
            .arg(p);
    case FrictionMultiplier:
        return m_calibration ? QStringLiteral("c_F\n(%1)").arg(m_calibration->file) : QVariant();
    case HeadMultiplier:
        return m_calibration ? QStringLiteral("c_H\n(%1)").arg(m_calibration->file) : QVariant();
    default:
        return {};
    }
}

QString ProfileResultsModel::text(TextForm form) const
{
    QString out;
    AppendRecord(out, HeaderFields(*this, form), form);
    for (int r = 0; r < rowCount(); ++r) {
        QStringList fields;
        fields << TextField(MethodCaption(std::size_t(r)), form);
        // Fields follow the table's column order. The numbers run from InletPressure up to
        // MaxChokeRatio, Limits excluded. Then come the Limits and Stopped texts, and then any
        // calibration columns from ColumnCount on. Numbers are written by FullNumber and text by
        // TextField for the chosen form.
        for (int c = InletPressure; c < Limits; ++c) {
            const auto v = number(r, c);
            fields << (v ? FullNumber(*v) : QString());
        }
        fields << TextField(limitsText(r), form) << TextField(stoppedText(r), form);
        for (int c = ColumnCount; c < columnCount(); ++c) {
            const auto v = number(r, c);
            fields << (v ? FullNumber(*v) : QString());
        }
        AppendRecord(out, fields, form);
    }
    return out;
}

QString ProfilePointsText(const LineProfile &profile, const ProfileUnits &units, TextForm form,
                          const std::optional<ResultsCalibration> &calibration)
{
    QString out;
    // The four captions after "Frictional gradient" are filled in each record by the loop over
    // kPointOptionalNumbers, and the pattern captions by the three-pattern loop. Those two sources
    // must stay in this order for the records to line up with the header.
    QStringList header{QStringLiteral("Method"),
                       QStringLiteral("Distance (%1)").arg(units.distance),
                       QStringLiteral("Elevation (%1)").arg(units.elevation),
                       QStringLiteral("Pressure (%1 gauge)").arg(units.pressure),
                       QStringLiteral("Gas density (kg/m3)"),
                       QStringLiteral("Mixture velocity (m/s)"),
                       QStringLiteral("Holdup"),
                       QStringLiteral("Frictional gradient (Pa/m)"),
                       QStringLiteral("Head density (kg/m3)"),
                       QStringLiteral("E_k"),
                       QStringLiteral("Vm/Ve"),
                       QStringLiteral("G/Gc")};
    // One caption for each entry of kPatternResults.
    for (const engine::ResultField f : engine::kPatternResults)
        header << ui::PatternCaption(f);
    if (calibration)
        header << QStringLiteral("c_F (%1)").arg(calibration->file)
               << QStringLiteral("c_H (%1)").arg(calibration->file);
    for (QString &h : header)
        h = TextField(h, form);
    AppendRecord(out, header, form);
    for (std::size_t m = 0; m < profile.methods.size(); ++m) {
        // Methods are written one after another, each followed by all of its points.
        for (const ProfilePoint &p : profile.methods[m].points) {
            // Distance, elevation and pressure are converted to the shown units. Gas density,
            // velocity, holdup and gradient stay in the SI units their captions name.
            QStringList fields{TextField(MethodCaption(m), form),
                               SheetNumber(FromSI(units.distance, p.distance)),
                               SheetNumber(FromSI(units.elevation, p.elevation)),
                               SheetNumber(FromSI(units.pressure, p.gaugePressure)),
                               SheetNumber(p.gasDensity),
                               SheetNumber(p.mixtureVelocity),
                               SheetNumber(p.holdup),
                               SheetNumber(p.frictionGradient)};
            for (const PointOptionalNumber &column : kPointOptionalNumbers) {
                // The pointer to member picks the field; an empty optional gives an empty field.
                const std::optional<double> &v = p.*column.member;
                fields << (v ? SheetNumber(*v) : QString());
            }
            for (const auto *pattern : {&p.patternBaker, &p.patternTaitelDukler, &p.patternGovier})
                fields << (*pattern ? TextField(QString::fromStdString(**pattern), form) : QString());
            // A method's multipliers are repeated on every one of its point records.
            if (calibration)
                fields << SheetNumber(calibration->multipliers.at(m).friction)
                       << SheetNumber(calibration->multipliers.at(m).head);
            AppendRecord(out, fields, form);
        }
    }
    return out;
}

}  // namespace corvane::profile
