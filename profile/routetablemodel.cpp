/*
 * Keeps the line profile table as rows of two cells, each holding the text shown and, when that
 * text reads as a number, its value in SI. Typed and pasted text goes through cellFromText, which
 * reads the number in the column's current unit, and SI values from setRoute and setUnits go
 * through cellFromSI, which writes the text with RouteNumber. route() gives points only when every
 * non-blank row holds two finite values, then runs CheckRoute and maps its point numbers back to
 * table rows. setRoute, setRows and paste reset the whole model, while addRows, removeRowList and
 * setData signal only what they touch.
 */
#include "profile/routetablemodel.h"

#include <algorithm>
#include <cmath>

#include <QBrush>
#include <QColor>
#include <QStringList>

#include "units/numbertext.h"
#include "units/unitconvert.h"

namespace corvane::profile {

namespace {

// Background that data() gives a cell whose text is not blank yet holds no number.
const QColor kProblemBackground(255, 214, 214);

// Leading and trailing spaces are dropped before the text goes to the shared number rule, so " 12
// " and "12" read alike.
std::optional<double> ReadNumber(const QString &text)
{
    return units::ParseNumber(text.trimmed().toStdString());
}

// Only the two column values exist, so any column other than Distance is named elevation in the
// messages of route().
QString ColumnName(int column)
{
    return column == RouteTableModel::Distance ? QStringLiteral("distance") : QStringLiteral("elevation");
}

}  // namespace

QString RouteNumber(double value)
{
    // Six significant digits, never an exponent, no trailing zeros: 500 m
    // shown in feet reads "1640.42", not "1640.41994751". The cell keeps its
    // SI value whole; only the text is rounded.
    if (!std::isfinite(value) || value == 0)
        return QString::number(value == 0 ? 0.0 : value);
    // Decimals are 5 minus the power of ten, giving six significant digits: 1640.41994751 has
    // power 3 and gets 2 decimals, "1640.42"; 0.000123 has power -4 and gets 9, the clamp's top;
    // 1e7 has power 7 and is clamped up to 0 decimals.
    const int decimals = std::clamp(5 - int(std::floor(std::log10(std::fabs(value)))), 0, 9);
    QString text = QString::number(value, 'f', decimals);
    // Zeros are chopped only after a point, so "10000000" keeps its zeros while "2.50000" becomes
    // "2.5" and "3.00000" becomes "3".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

RouteTableModel::RouteTableModel(QObject *parent) : QAbstractTableModel(parent)
{}

RouteTableModel::Cell RouteTableModel::cellFromText(const QString &text, int column) const
{
    // The text is kept as given even when it is no number; si then stays empty and data() tints
    // the cell.
    Cell cell{text, std::nullopt};
    if (const auto number = ReadNumber(text))
        cell.si = units::UnitConvert(m_units[std::size_t(column)].toStdString(), *number, "A");
    return cell;
}

RouteTableModel::Cell RouteTableModel::cellFromSI(double si, int column) const
{
    // Only the text is rounded; si keeps the exact value, so repeated unit changes never pile up
    // rounding.
    return Cell{RouteNumber(units::UnitConvert(m_units[std::size_t(column)].toStdString(), si, "D")), si};
}

void RouteTableModel::setUnits(const QString &distanceUnit, const QString &elevationUnit)
{
    const std::array<QString, ColumnCount> units{distanceUnit, elevationUnit};
    // Setting the same units again returns without signals and rewrites no text.
    if (units == m_units)
        return;
    // Only a column whose unit changed has its numbers rewritten; in the other column a typed text
    // such as "1.50" keeps its form.
    const std::array<bool, ColumnCount> changed{units[0] != m_units[0], units[1] != m_units[1]};
    m_units = units;
    // Numbers keep their SI value and show it in the new unit; texts that are
    // no number stay as typed.
    for (Row &row : m_rows)
        for (int c = 0; c < ColumnCount; ++c)
            if (changed[std::size_t(c)] && row[std::size_t(c)].si)
                row[std::size_t(c)] = cellFromSI(*row[std::size_t(c)].si, c);
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // With no rows, index(0, 0) and index(-1, 1) would not form a valid range, so dataChanged is
    // skipped.
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void RouteTableModel::setRows(std::vector<RouteRow> rows)
{
    beginResetModel();
    // The rows are taken with no conversion: their texts must already be in the units set now and
    // their si values in SI.
    m_rows = std::move(rows);
    endResetModel();
}

void RouteTableModel::setRoute(const std::vector<RoutePoint> &points)
{
    beginResetModel();
    m_rows.clear();
    // Every cell gets a fresh text in the current unit, so any text typed before is lost.
    for (const RoutePoint &p : points)
        m_rows.push_back({cellFromSI(p.distance, Distance), cellFromSI(p.elevation, Elevation)});
    endResetModel();
}

TableRoute RouteTableModel::route() const
{
    TableRoute route;
    std::vector<int> rowOfPoint;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const Row &row = m_rows[r];
        // A row whose two cells are blank, spaces alone counting as blank, gives no point and no
        // row in rowOfPoint.
        if (row[Distance].text.trimmed().isEmpty() && row[Elevation].text.trimmed().isEmpty())
            continue;
        for (int c = 0; c < ColumnCount; ++c) {
            const Cell &cell = row[std::size_t(c)];
            // A cell passes only with a finite SI value; the first cell that fails ends the walk
            // with no points.
            if (cell.si && std::isfinite(*cell.si))
                continue;
            const QString text = cell.text.trimmed();
            // Three reasons: an empty cell beside a filled one; a text that reads once its commas
            // become points, so "1,5" gets the hint "use a point: 1.5"; and any other text.
            std::string reason;
            if (text.isEmpty())
                reason = "the " + ColumnName(c).toStdString() + " is empty";
            else if (text.contains(QLatin1Char(',')) && ReadNumber(QString(text).replace(',', '.')))
                reason = "the " + ColumnName(c).toStdString() + " \"" + text.toStdString() +
                         "\" is not a number (use a point: " + QString(text).replace(',', '.').toStdString() +
                         ")";
            else
                reason =
                    "the " + ColumnName(c).toStdString() + " \"" + text.toStdString() + "\" is not a number";
            route.problem = RouteProblem{r + 1, std::move(reason)};
            route.points.clear();
            return route;
        }
        route.points.push_back({*row[Distance].si, *row[Elevation].si});
        // rowOfPoint[k] is the table row of point k + 1, for mapping CheckRoute's point numbers
        // back.
        rowOfPoint.push_back(int(r) + 1);
    }
    // With row 1 blank and points from rows 2 to 4, CheckRoute's point 2 becomes rowOfPoint[1] =
    // 3; point 0, a problem of no single point, stays 0.
    if (auto problem = CheckRoute(route.points)) {
        // CheckRoute counts the points; the table counts its rows.
        if (problem->point > 0)
            problem->point = std::size_t(rowOfPoint[problem->point - 1]);
        route.problem = std::move(problem);
        route.points.clear();
    }
    return route;
}

void RouteTableModel::addRows(int row, int count)
{
    // The row is clamped before count is checked, so an out-of-range row inserts at the top or the
    // bottom.
    row = std::clamp(row, 0, rowCount());
    if (count <= 0)
        return;
    beginInsertRows({}, row, row + count - 1);
    m_rows.insert(m_rows.begin() + row, std::size_t(count), Row{});
    endInsertRows();
}

void RouteTableModel::removeRowList(std::vector<int> rows)
{
    // Sorting and dropping duplicates lets a caller pass a selection's rows in any order and more
    // than once.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the bottom up, so that the rows above keep their numbers.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it < 0 || *it >= rowCount())
            continue;
        // Each row gets its own begin/end pair, so views see one removal per row.
        beginRemoveRows({}, *it, *it);
        m_rows.erase(m_rows.begin() + *it);
        endRemoveRows();
    }
}

int RouteTableModel::paste(const QString &text, int row, int column)
{
    QString normalized = text;
    // CRLF becomes LF before a lone CR does, so a CRLF line break gives one record, not two.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList records = normalized.split(QLatin1Char('\n'));
    // A spreadsheet ends its text with a line break.
    while (!records.isEmpty() && records.back().isEmpty())
        records.removeLast();
    if (!records.isEmpty()) {
        // Only the first record is tested, on its first two fields; a header pasted alone leaves
        // nothing and the call returns 0.
        const QStringList first = records.front().split(QLatin1Char('\t'));
        const bool anyNumber =
            std::any_of(first.begin(), first.begin() + std::min<qsizetype>(first.size(), 2),
                        [](const QString &f) { return ReadNumber(f).has_value(); });
        if (!anyNumber)
            records.removeFirst();
    }
    if (records.isEmpty())
        return 0;
    // Clamping puts a paste below the last row at the end and a paste past the last column into
    // the elevation column.
    row = std::clamp(row, 0, rowCount());
    column = std::clamp(column, 0, ColumnCount - 1);
    // A reset rather than dataChanged, since the resize below may append rows.
    beginResetModel();
    if (row + records.size() > rowCount())
        m_rows.resize(std::size_t(row + records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QStringList fields = records[i].split(QLatin1Char('\t'));
        // Fields past the last column are dropped: two fields pasted at the elevation column keep
        // only the first. A record with one field leaves its other cell as it was, and an empty
        // line inside the text clears the cell at the paste column.
        for (qsizetype f = 0; f < fields.size() && column + f < ColumnCount; ++f) {
            const int c = column + int(f);
            m_rows[std::size_t(row + i)][std::size_t(c)] = cellFromText(fields[f].trimmed(), c);
        }
    }
    endResetModel();
    // Records of empty fields count too, so this is the rows touched, not the points added.
    return int(records.size());
}

int RouteTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RouteTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RouteTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Cell &cell = m_rows[std::size_t(index.row())][std::size_t(index.column())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell.text;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // An empty cell stays untinted, so a freshly added row does not look like an error.
        if (!cell.si && !cell.text.trimmed().isEmpty())
            return QBrush(kProblemBackground);
        return {};
    default:
        return {};
    }
}

bool RouteTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount())
        return false;
    Cell &cell = m_rows[std::size_t(index.row())][std::size_t(index.column())];
    const QString text = value.toString().trimmed();
    // Storing the text a cell already holds returns true with no dataChanged and no new SI value.
    if (text == cell.text)
        return true;
    cell = cellFromText(text, index.column());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags RouteTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant RouteTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == Distance)
        return QStringLiteral("Distance (%1)").arg(m_units[Distance]);
    if (section == Elevation)
        return QStringLiteral("Elevation (%1)").arg(m_units[Elevation]);
    return {};
}

}  // namespace corvane::profile
