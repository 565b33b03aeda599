#pragma once
// The route as the line profile window edits it: one row per point, the
// distance along the pipe and the elevation, each in the unit the user picked
// with the window's unit-entry fields.
//
// A cell keeps the text the user typed until it is replaced: a text that is
// not a number stays as typed (and the route says which row and why), and a
// number keeps its text as long as the unit does not change; a new unit shows
// every number converted from its SI value. Rows whose two cells are both
// empty are left out of the route, so that an added row is no error until
// something is typed into it.

#include <array>
#include <optional>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "profile/route.h"

namespace corvane::profile {

// The route the table holds, or what is wrong with it: the table's row
// (from 1) and why. A problem that is no row's (too few points) has row 0.
struct TableRoute {
    std::vector<RoutePoint> points;  // SI, when problem is empty
    std::optional<RouteProblem> problem;
};

// One cell of the table: the text as shown and edited, and its number in SI
// (empty when the text is none).
struct RouteCell {
    QString text;
    std::optional<double> si;
};
using RouteRow = std::array<RouteCell, 2>;  // distance, elevation

class RouteTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Distance, Elevation, ColumnCount };

    explicit RouteTableModel(QObject *parent = nullptr);

    // Unit symbols as the unit-entry fields name them ("m", "km", "ft").
    void setUnits(const QString &distanceUnit, const QString &elevationUnit);
    const QString &distanceUnit() const { return m_units[Distance]; }
    const QString &elevationUnit() const { return m_units[Elevation]; }

    // Replaces every row with the points (SI), shown in the current units.
    void setRoute(const std::vector<RoutePoint> &points);
    // The route the rows make, checked as the march needs it.
    TableRoute route() const;
    // Every row as it stands, typed text and all, and the same rows put back
    // (in the units they were shown in: set those first).
    const std::vector<RouteRow> &rows() const { return m_rows; }
    void setRows(std::vector<RouteRow> rows);

    // Empty rows inserted before `row` (at the end for rowCount()).
    void addRows(int row, int count);
    // Removes the rows, in any order; rows outside the table are ignored.
    void removeRowList(std::vector<int> rows);

    // Spreadsheet text (records by line, fields by tab) pasted with its
    // first field at (row, column): each record fills that row and the
    // next column, rows are added below as needed, a third field and beyond
    // are left out. A first record that holds no number in its first two
    // fields is a header and is left out. Every field is kept as text; a
    // cell that is not a number says so in route(). Returns the rows filled.
    int paste(const QString &text, int row, int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    using Cell = RouteCell;
    using Row = RouteRow;

    Cell cellFromText(const QString &text, int column) const;
    Cell cellFromSI(double si, int column) const;

    std::vector<Row> m_rows;
    std::array<QString, ColumnCount> m_units{QStringLiteral("m"), QStringLiteral("m")};
};

// A number as the route table shows it: six significant digits, no
// exponent, no trailing zeros, so that a value converted between units does
// not show a rounding tail (the cell keeps its SI value whole).
QString RouteNumber(double value);

}  // namespace corvane::profile
