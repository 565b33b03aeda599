/*
 * Shows SizingRows as a Qt table: pipe size, numbers in the display units, flow patterns and a
 * criteria status. Whenever rows or criteria change, evaluate caches which rows meet the criteria
 * and which is smallest; the display, sort, background and filter roles all read that cache.
 * SweepText and text write the sweep or the chosen rows as records with unrounded numbers.
 * SizingFilter sorts on kSortRole and can hide rows whose kMeetsRole is false.
 */
#include "sizing/sizingtablemodel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>

#include "ui/methodstyle.h"
#include "ui/shownnumber.h"
#include "units/unitconvert.h"

namespace corvane::sizing {

namespace {

using engine::ResultField;
using ui::AppendRecord;
using ui::FullNumber;
using ui::GradientCaption;
using ui::HeaderFields;
using ui::PatternCaption;
using ui::ShownNumber;
using ui::TextField;
using ui::TextForm;

// Row colours: failed, meeting the criteria, the smallest that meets them.
const QColor kFailedBackground(255, 214, 214);
// Background priority in data is failed, then smallest, then meeting; breaking red text is set per
// cell.
const QColor kMeetsBackground(214, 245, 214);
const QColor kSmallestBackground(255, 240, 150);
const QColor kBreaksForeground(176, 0, 0);

double FromSI(const QString &unit, double value)
{
    return units::UnitConvert(unit.toStdString(), value, "D");
}

bool IsNumberColumn(int column)
{
    // Every column from InnerDiameter through Spread counts as a number: right-aligned, and
    // written unrounded in text.
    return column >= SizingTableModel::InnerDiameter && column <= SizingTableModel::Spread;
}

ResultField PatternOf(int column)
{
    switch (column) {
    case SizingTableModel::Baker:
        return ResultField::patternBaker;
    case SizingTableModel::TaitelDukler:
        return ResultField::patternTaitelDukler;
    default:
        // Any column that is neither Baker nor TaitelDukler maps to Govier, so callers pass only
        // pattern columns.
        return ResultField::patternGovier;
    }
}

int ScheduleOrder(const std::string &schedule)
{
    const auto at = std::find(refdata::kScheduleNames.begin(), refdata::kScheduleNames.end(), schedule);
    // A schedule missing from kScheduleNames gets the names' count, so it sorts after every known
    // schedule.
    return int(at - refdata::kScheduleNames.begin());
}

QString StatusOf(const engine::CaseResults &results)
{
    // No failed step gives an empty status.
    if (!results.failedStep)
        return {};
    const std::string_view method = engine::stepMethod(*results.failedStep);
    return QStringLiteral("Failed: %1").arg(QString::fromUtf8(method.data(), qsizetype(method.size())));
}

}  // namespace

QString SweepText(std::span<const TurndownPoint> sweep, const DisplayUnits &units, const QString &flowUnit,
                  TextForm form)
{
    QStringList header{QStringLiteral("Flow (%)"), QStringLiteral("Mass flow (%1)").arg(flowUnit),
                       QStringLiteral("Mixture Vel. (%1)").arg(units.velocity), QStringLiteral("Vm/Ve")};
    for (const ResultField f : kGradients)
        header << QStringLiteral("%1 (%2)").arg(GradientCaption(f), units.gradient);
    for (const ResultField f : engine::kPatternResults)
        header << PatternCaption(f);
    header << QStringLiteral("Calculation");
    for (QString &h : header)
        h = TextField(h, form);
    QString out;
    AppendRecord(out, header, form);
    for (const TurndownPoint &p : sweep) {
        QStringList fields;
        const auto number = [&](const std::optional<double> &v) {
            // A missing value still adds an empty field, so every record has as many fields as the
            // header.
            fields << (v ? FullNumber(*v) : QString());
        };
        // Example: a flow fraction of 0.25 is written as 25.
        number(p.flowFraction * 100);
        number(FromSI(flowUnit, p.massFlow));
        number(p.c.mixtureVelocity ? std::optional(FromSI(units.velocity, *p.c.mixtureVelocity))
                                   : std::nullopt);
        number(p.c.erosionalRatio);
        for (const ResultField f : kGradients) {
            const auto &g = engine::numericResult(p.c.results, f);
            number(g ? std::optional(FromSI(units.gradient, *g)) : std::nullopt);
        }
        for (const ResultField f : engine::kPatternResults) {
            const auto &name = engine::patternResult(p.c.results, f);
            fields << (name ? TextField(QString::fromStdString(*name), form) : QString());
        }
        fields << TextField(StatusOf(p.c.results), form);
        AppendRecord(out, fields, form);
    }
    return out;
}

SizingTableModel::SizingTableModel(QObject *parent) : QAbstractTableModel(parent)
{}

void SizingTableModel::setRows(std::vector<SizingRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // evaluate runs between begin and end of the reset, so no view reads rows with a stale meets
    // cache.
    evaluate();
    endResetModel();
}

void SizingTableModel::setCriteria(const Criteria &criteria)
{
    m_criteria = criteria;
    evaluate();
    // A change of criteria can alter status, colours and red text in any cell, so every cell is
    // signalled.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void SizingTableModel::setUnits(const DisplayUnits &units)
{
    // Criteria are kept in SI, so a unit change needs no new evaluation; only the headers and
    // shown numbers change.
    m_units = units;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void SizingTableModel::setLinePipe(std::optional<std::size_t> row)
{
    // An out-of-range row is taken as no line pipe. When nothing changes, no signal is sent.
    if (row && *row >= m_rows.size())
        row.reset();
    if (row == m_linePipe)
        return;
    m_linePipe = row;
    if (!m_rows.empty())
        emit dataChanged(index(0, Nps), index(rowCount() - 1, Nps));
}

std::optional<std::size_t> LinePipeRow(std::span<const SizingRow> rows, double innerDiameter,
                                       double wallThickness)
{
    constexpr double kTolerance = 5e-4;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Pipe &pipe = rows[i].pipe;
        // The bore must match within a relative 5e-4 of the pipe's own. Example: 0.0779 m allows
        // about 0.000039 m either way. The negated <= also rejects a NaN.
        if (!(std::abs(pipe.innerDiameter - innerDiameter) <= kTolerance * pipe.innerDiameter))
            continue;
        // Among bores that match, the closest wall wins; on a tie the earlier row stays.
        if (!found || std::abs(pipe.wallThickness - wallThickness) <
                          std::abs(rows[*found].pipe.wallThickness - wallThickness))
            found = i;
    }
    return found;
}

void SizingTableModel::evaluate()
{
    m_meets.assign(m_rows.size(), false);
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_meets[i] = MeetsCriteria(m_rows[i].c, m_criteria);
    m_smallest = SmallestMeeting(m_rows, m_criteria);
}

int SizingTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SizingTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

std::optional<double> SizingTableModel::shownNumber(const SizingRow &row, int column) const
{
    const auto convert = [](const QString &unit, const std::optional<double> &si) -> std::optional<double> {
        if (!si)
            return std::nullopt;
        return FromSI(unit, *si);
    };
    switch (column) {
    case InnerDiameter:
        return FromSI(m_units.diameter, row.pipe.innerDiameter);
    case MixtureVelocity:
        return convert(m_units.velocity, row.c.mixtureVelocity);
    case ErosionalRatio:
        return row.c.erosionalRatio;
    case Spread:
        return row.c.gradientSpread;
    default:
        // Gradient columns follow FirstGradient in kGradients order, up to Spread.
        if (column >= FirstGradient && column < Spread)
            return convert(
                m_units.gradient,
                engine::numericResult(row.c.results, kGradients[std::size_t(column - FirstGradient)]));
        return std::nullopt;
    }
}

bool SizingTableModel::breaksCriterion(const SizingRow &row, int column) const
{
    const Criteria &c = m_criteria;
    // A cell breaks a criterion only when both the limit and the value are set; a missing value is
    // not shown in red.
    if (column == ErosionalRatio)
        return c.maxErosionalRatio && row.c.erosionalRatio && *row.c.erosionalRatio > *c.maxErosionalRatio;
    if (column == MixtureVelocity)
        return c.minMixtureVelocity && row.c.mixtureVelocity &&
               *row.c.mixtureVelocity < *c.minMixtureVelocity;
    if (column >= FirstGradient && column < Spread && c.maxGradient) {
        const ResultField f = kGradients[std::size_t(column - FirstGradient)];
        // With a method only its column is judged; without one, every
        // gradient above the limit breaks it.
        if (c.method && *c.method != f)
            return false;
        const auto &g = engine::numericResult(row.c.results, f);
        return g && *g > *c.maxGradient;
    }
    return false;
}

QString SizingTableModel::statusText(int rowIndex) const
{
    const SizingRow &row = m_rows[std::size_t(rowIndex)];
    // Failure comes before the criteria, so a failed row never reads as meeting.
    if (row.c.results.failed())
        return StatusOf(row.c.results);
    if (m_smallest && *m_smallest == std::size_t(rowIndex))
        return QStringLiteral("Smallest that meets");
    return m_meets[std::size_t(rowIndex)] ? QStringLiteral("Meets") : QString();
}

QString SizingTableModel::cellText(const SizingRow &row, int rowIndex, int column) const
{
    switch (column) {
    case Nps:
        return QString::fromStdString(row.pipe.nps);
    case Schedule:
        return QString::fromStdString(row.pipe.schedule);
    case Baker:
    case TaitelDukler:
    case Govier: {
        const auto &name = engine::patternResult(row.c.results, PatternOf(column));
        return name ? QString::fromStdString(*name) : QString();
    }
    case Status:
        return statusText(rowIndex);
    default:
        if (const auto v = shownNumber(row, column))
            return ShownNumber(*v);
        return {};
    }
}

QVariant SizingTableModel::data(const QModelIndex &index, int role) const
{
    // Indexes past the rows or columns return an empty QVariant instead of reading past m_rows.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const int r = index.row();
    const int column = index.column();
    const SizingRow &row = m_rows[std::size_t(r)];
    const bool failed = row.c.results.failed();
    const bool smallest = m_smallest && *m_smallest == std::size_t(r);
    const bool linePipe = m_linePipe && *m_linePipe == std::size_t(r);

    switch (role) {
    case Qt::DisplayRole:
        // The marker is the table's only: copied and saved text has the size alone.
        if (linePipe && column == Nps)
            return QStringLiteral("\u25BA ") + cellText(row, r, column);
        return cellText(row, r, column);
    case kLinePipeRole:
        return linePipe;
    case kSortRole:
        switch (column) {
        case Nps:
            return row.pipe.nominalInch;
        case Schedule:
            return ScheduleOrder(row.pipe.schedule);
        case Baker:
        case TaitelDukler:
        case Govier:
            return cellText(row, r, column);
        case Status:
            // Best first: the smallest that meets, those that meet, the
            // others, the failed.
            return smallest ? 0 : m_meets[std::size_t(r)] ? 1 : failed ? 3 : 2;
        default:
            // Missing numbers sort as infinity, so empty cells come last in ascending order.
            return shownNumber(row, column).value_or(std::numeric_limits<double>::infinity());
        }
    case kMeetsRole:
        return bool(m_meets[std::size_t(r)]);
    case Qt::BackgroundRole:
        if (failed)
            return QBrush(kFailedBackground);
        if (smallest)
            return QBrush(kSmallestBackground);
        if (m_meets[std::size_t(r)])
            return QBrush(kMeetsBackground);
        return {};
    case Qt::ForegroundRole:
        if (breaksCriterion(row, column))
            return QBrush(kBreaksForeground);
        return {};
    case Qt::FontRole:
        if (smallest || (failed && column == Status)) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::TextAlignmentRole:
        return IsNumberColumn(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                      : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (linePipe && column == Nps)
            return QStringLiteral("The line's present pipe");
        if (column == Status && row.c.results.failedStep) {
            const std::string_view method = engine::stepMethod(*row.c.results.failedStep);
            return QStringLiteral("The calculation stops at step %1 (%2) for this pipe: the results of "
                                  "that step and of the later ones cannot be computed.")
                .arg(*row.c.results.failedStep)
                .arg(QString::fromUtf8(method.data(), qsizetype(method.size())));
        }
        return {};
    default:
        return {};
    }
}

QVariant SizingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole)
        return headerData(section, orientation, Qt::DisplayRole)
            .toString()
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const auto withUnit = [](const QString &caption, const QString &unit) {
        return QStringLiteral("%1\n(%2)").arg(caption, unit);
    };
    switch (section) {
    case Nps:
        return QStringLiteral("NPS");
    case Schedule:
        return QStringLiteral("Schedule");
    case InnerDiameter:
        return withUnit(QStringLiteral("Int. Diameter"), m_units.diameter);
    case MixtureVelocity:
        return withUnit(QStringLiteral("Mixture Vel."), m_units.velocity);
    case ErosionalRatio:
        return QStringLiteral("Vm/Ve");
    case Spread:
        return withUnit(QStringLiteral("Spread"), QStringLiteral("max/min"));
    case Baker:
    case TaitelDukler:
    case Govier:
        return PatternCaption(PatternOf(section));
    case Status:
        return QStringLiteral("Criteria");
    default:
        // Every section not named above is a gradient column.
        return withUnit(GradientCaption(kGradients[std::size_t(section - FirstGradient)]), m_units.gradient);
    }
}

QString SizingTableModel::text(std::span<const int> rows, TextForm form) const
{
    QString out;
    AppendRecord(out, HeaderFields(*this, form), form);
    for (const int r : rows) {
        // `rows` holds source-model row numbers; at() throws on a number outside the table.
        const SizingRow &row = m_rows.at(std::size_t(r));
        QStringList fields;
        for (int column = 0; column < ColumnCount; ++column) {
            // Text comes from cellText rather than the display role, so the line-pipe marker never
            // reaches saved text. Numbers are written unrounded.
            if (!IsNumberColumn(column))
                fields << TextField(cellText(row, r, column), form);
            else if (const auto v = shownNumber(row, column))
                fields << FullNumber(*v);
            else
                fields << QString();
        }
        AppendRecord(out, fields, form);
    }
    return out;
}

SizingFilter::SizingFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Sorting uses kSortRole, so numbers sort by value and statuses by rank, not by their shown
    // text.
    setSortRole(SizingTableModel::kSortRole);
}

void SizingFilter::setOnlyMeeting(bool only)
{
    if (only == m_onlyMeeting)
        return;
    m_onlyMeeting = only;
    // Setting the same value again skips the re-filter.
    invalidateFilter();
}

bool SizingFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!m_onlyMeeting)
        return true;
    // The meets flag is the same for the whole row, so column 0 is enough to read it.
    return sourceModel()->index(sourceRow, 0, sourceParent).data(SizingTableModel::kMeetsRole).toBool();
}

}  // namespace corvane::sizing
