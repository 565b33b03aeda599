#include "profile/profileresultsmodel.h"

#include <QBrush>
#include <QColor>
#include <QStringList>

#include "units/unitconvert.h"

namespace corvane::profile {

namespace {

using sizing::FullNumber;
using sizing::ShownNumber;
using sizing::TextField;
using sizing::TextSeparator;

const QColor kStoppedBackground(255, 214, 214);

double FromSI(const QString &unit, double value)
{
    return units::UnitConvert(unit.toStdString(), value, "D");
}

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void AppendRecord(QString &out, const QStringList &fields, TextForm form)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += TextSeparator(form);
        out += fields[i];
    }
    out += QLatin1Char('\n');
}

}  // namespace

QString MethodCaption(std::size_t method)
{
    return sizing::GradientCaption(engine::kGradients.at(method));
}

ProfileResultsModel::ProfileResultsModel(QObject *parent) : QAbstractTableModel(parent)
{}

void ProfileResultsModel::setProfile(LineProfile profile)
{
    beginResetModel();
    m_profile = std::move(profile);
    endResetModel();
}

void ProfileResultsModel::setUnits(const ProfileUnits &units)
{
    m_units = units;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

std::optional<double> ProfileResultsModel::number(int row, int column) const
{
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
    return parent.isValid() ? 0 : ColumnCount;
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
            return QString::fromStdString(m.failure);
        if (const auto v = number(index.row(), index.column()))
            return ShownNumber(*v);
        return QString();
    case Qt::ToolTipRole:
        if (index.column() == Stopped && m.failed())
            return QString::fromStdString(m.failure);
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Method || index.column() == Stopped)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (m.failed())
            return QBrush(kStoppedBackground);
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
    case Stopped:
        return QStringLiteral("Stopped");
    default:
        return {};
    }
}

QString ProfileResultsModel::text(TextForm form) const
{
    QString out;
    QStringList header;
    for (int c = 0; c < ColumnCount; ++c)
        header << TextField(headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().replace('\n', ' '),
                            form);
    AppendRecord(out, header, form);
    for (int r = 0; r < rowCount(); ++r) {
        QStringList fields;
        fields << TextField(MethodCaption(std::size_t(r)), form);
        for (int c = InletPressure; c < Stopped; ++c) {
            const auto v = number(r, c);
            fields << (v ? FullNumber(*v) : QString());
        }
        fields << TextField(QString::fromStdString(m_profile.methods[std::size_t(r)].failure), form);
        AppendRecord(out, fields, form);
    }
    return out;
}

QString ProfilePointsText(const LineProfile &profile, const ProfileUnits &units, TextForm form)
{
    QString out;
    QStringList header{QStringLiteral("Method"),
                       QStringLiteral("Distance (%1)").arg(units.distance),
                       QStringLiteral("Elevation (%1)").arg(units.elevation),
                       QStringLiteral("Pressure (%1 gauge)").arg(units.pressure),
                       QStringLiteral("Gas density (kg/m3)"),
                       QStringLiteral("Mixture velocity (m/s)"),
                       QStringLiteral("Holdup"),
                       QStringLiteral("Frictional gradient (Pa/m)")};
    for (const engine::ResultField f : engine::kPatternResults)
        header << sizing::PatternCaption(f);
    for (QString &h : header)
        h = TextField(h, form);
    AppendRecord(out, header, form);
    for (std::size_t m = 0; m < profile.methods.size(); ++m) {
        for (const ProfilePoint &p : profile.methods[m].points) {
            QStringList fields{TextField(MethodCaption(m), form),
                               FullNumber(FromSI(units.distance, p.distance)),
                               FullNumber(FromSI(units.elevation, p.elevation)),
                               FullNumber(FromSI(units.pressure, p.gaugePressure)),
                               FullNumber(p.gasDensity),
                               FullNumber(p.mixtureVelocity),
                               FullNumber(p.holdup),
                               FullNumber(p.frictionGradient)};
            for (const auto *pattern : {&p.patternBaker, &p.patternTaitelDukler, &p.patternGovier})
                fields << (*pattern ? TextField(QString::fromStdString(**pattern), form) : QString());
            AppendRecord(out, fields, form);
        }
    }
    return out;
}

}  // namespace corvane::profile
