#pragma once
// The sizing table as the window shows it: one row per standard pipe, the
// velocities, gradients and internal diameter in the units the user picked,
// the rows that meet the criteria marked and the smallest of them
// highlighted; the row of the line's present pipe carries a marker before
// its size. A sort role gives every column a value that sorts by its
// meaning (numbers as numbers, sizes by nominal diameter, schedules in table
// order); empty cells sort last.

#include <optional>
#include <span>
#include <vector>

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>

#include "sizing/linesizing.h"
#include "sizing/turndown.h"
#include "ui/tabletext.h"

namespace corvane::sizing {

// Unit symbols of the shown columns, as the unit-entry fields name them.
struct DisplayUnits {
    QString gradient = QStringLiteral("Pa/m");
    QString velocity = QStringLiteral("m/s");
    QString diameter = QStringLiteral("m");
};

class SizingTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Nps,
        Schedule,
        Status,  // meets the criteria, the smallest that does, or where the calculation failed
        InnerDiameter,
        MixtureVelocity,
        ErosionalRatio,
        FirstGradient,  // the six of kGradients, in their order
        Spread = FirstGradient + int(kGradients.size()),
        Baker,
        TaitelDukler,
        Govier,
        ColumnCount
    };
    static constexpr int kSortRole = Qt::UserRole;
    static constexpr int kMeetsRole = Qt::UserRole + 1;     // bool
    static constexpr int kLinePipeRole = Qt::UserRole + 2;  // bool: the line's present pipe

    explicit SizingTableModel(QObject *parent = nullptr);

    void setRows(std::vector<SizingRow> rows);
    void setCriteria(const Criteria &criteria);
    void setUnits(const DisplayUnits &units);
    // The row of the pipe the line has now (see LinePipeRow); empty when the
    // line's pipe is none of the table's.
    void setLinePipe(std::optional<std::size_t> row);
    std::optional<std::size_t> linePipe() const { return m_linePipe; }

    const std::vector<SizingRow> &rows() const { return m_rows; }
    const Criteria &criteria() const { return m_criteria; }
    const DisplayUnits &units() const { return m_units; }
    bool meets(int row) const { return m_meets.at(std::size_t(row)); }
    // The row of the smallest internal diameter that meets the criteria.
    std::optional<std::size_t> smallest() const { return m_smallest; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The header line and the given rows (model rows, in that order) as
    // text for a spreadsheet: numbers in full precision in the shown units.
    QString text(std::span<const int> rows, ui::TextForm form) const;

private:
    void evaluate();
    std::optional<double> shownNumber(const SizingRow &row, int column) const;
    QString cellText(const SizingRow &row, int rowIndex, int column) const;
    bool breaksCriterion(const SizingRow &row, int column) const;
    QString statusText(int rowIndex) const;

    std::vector<SizingRow> m_rows;
    std::vector<bool> m_meets;
    std::optional<std::size_t> m_smallest;
    std::optional<std::size_t> m_linePipe;
    Criteria m_criteria;
    DisplayUnits m_units;
};

// The row of the pipe whose internal diameter is the line's: equal to
// within 0.05 %, the rounding of a diameter typed to four digits; of several
// such rows (the same wall under two schedule names) the one whose wall is
// nearest the line's, the first on a tie. Empty when no pipe has it.
std::optional<std::size_t> LinePipeRow(std::span<const SizingRow> rows, double innerDiameter,
                                       double wallThickness);

// Shows only the rows that meet the criteria while `onlyMeeting` is set.
class SizingFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit SizingFilter(QObject *parent = nullptr);
    void setOnlyMeeting(bool only);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    bool m_onlyMeeting = false;
};

// A turndown sweep as text for a spreadsheet, like the table: the flow in
// per cent of the line's and in `flowUnit`, the mixture velocity, Vm/Ve, the
// six gradients, the three patterns and where a calculation stopped.
QString SweepText(std::span<const TurndownPoint> sweep, const DisplayUnits &units, const QString &flowUnit,
                  ui::TextForm form);

}  // namespace corvane::sizing
