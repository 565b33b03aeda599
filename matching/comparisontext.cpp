/*
 * Turns a comparison's statistics, per-group statistics, measured points and traverse stations
 * into delimited text, in the CSV or tab-separated form that TextForm chooses. Each writer builds
 * its rows through Table, which puts a separator before every cell except a row's first and ends
 * each row with a newline. The header and the body therefore line up only if they append the same
 * number of cells in the same order. Predictions go through AppendPrediction, which always writes
 * two cells, and point and traverse names pass through SpreadsheetText.
 */
#include "matching/comparisontext.h"

#include <algorithm>

#include <optional>

#include "engine/casefields.h"
#include "units/csvtext.h"
#include "units/numbertext.h"

namespace corvane::matching {
namespace {

// Collects cells row by row into one string; m_first decides whether a separator comes before the
// next cell.
class Table {
public:
    explicit Table(TextForm form) : m_form(form) {}

    void text(std::string_view text)
    {
        separate();
        // The field is written in the table's form, so the same text can come out quoted for CSV
        // or flattened for pasting.
        units::AppendTextField(m_out, text, m_form);
    }
    void number(const std::optional<double> &value)
    {
        separate();
        // With no value the cell is left empty, but its separator is still written, so the columns
        // after it stay in place.
        if (value)
            units::AppendNumber(m_out, *value);
    }
    void endRow()
    {
        m_out += '\n';
        // Reset so that the next row's first cell gets no leading separator.
        m_first = true;
    }
    // Hands over the built text by moving it out; it is called once, after the last row.
    std::string take() { return std::move(m_out); }

private:
    void separate()
    {
        if (!m_first)
            m_out += units::FieldSeparator(m_form);
        m_first = false;
    }

    TextForm m_form;
    std::string m_out;
    bool m_first = true;
};

// The header of a method's error column: the method's field name with "Error" appended.
std::string ErrorColumn(engine::ResultField method)
{
    return std::string(engine::resultFieldName(method)) + "Error";
}

// The prediction and its error, in per cent, as two cells.
void AppendPrediction(Table &table, const std::optional<double> &predicted,
                      const std::optional<double> &measured)
{
    // A failed prediction still fills both cells, "failed" and an empty error, so the row keeps
    // its width.
    if (!predicted) {
        table.text("failed");
        table.number(std::nullopt);
        return;
    }
    table.number(predicted);
    // The error needs a measurement: without one the cell is empty, and with one RelativeError is
    // scaled by 100 to per cent.
    table.number(measured ? std::optional(100 * RelativeError(*predicted, *measured)) : std::nullopt);
}

}  // namespace

std::string SpreadsheetText(std::string_view name)
{
    // Only the first character is checked: "-12 kPa" becomes "'-12 kPa", while "a-b" stays as it
    // is; an empty name is returned empty.
    if (!name.empty() && std::string_view("=+-@\t\r").find(name.front()) != std::string_view::npos)
        return '\'' + std::string(name);
    return std::string(name);
}

namespace {

// Must list its cells in the same order that AppendStatistics writes them, including the two
// multiplier columns, which both add only when multipliers are given.
void AppendStatisticsHeader(Table &table, const MethodMultipliers *multipliers)
{
    table.text("method");
    table.text("n");
    table.text("failed");
    for (const StatisticsColumn &column : kStatisticsColumns)
        table.text(column.name);
    if (multipliers) {
        table.text("frictionMultiplier");
        table.text("headMultiplier");
    }
    table.endRow();
}

// One method's cells after the method's name, and its multipliers where
// they are given (empty for a holdup).
void AppendStatistics(Table &table, const MethodStatistics &m, const MethodMultipliers *multipliers)
{
    table.text(engine::resultFieldName(m.method));
    // Counts are written as numbers, like any other statistic.
    table.number(static_cast<double>(m.stats.n));
    table.number(static_cast<double>(m.stats.failed));
    // Each column names a member of Statistics through a pointer to member, so a column added to
    // kStatisticsColumns appears here and in the header alike.
    for (const StatisticsColumn &column : kStatisticsColumns)
        table.number(m.stats.*column.member);
    if (multipliers) {
        // The multipliers are stored in kGradientMethods order, so the method's position in that
        // list picks its entry; a holdup method is not found there and gets two empty cells.
        const auto gradient = std::find(kGradientMethods.begin(), kGradientMethods.end(), m.method);
        const bool found = gradient != kGradientMethods.end();
        const profile::Multipliers *c =
            found ? &(*multipliers)[gradient - kGradientMethods.begin()] : nullptr;
        table.number(c ? std::optional(c->friction) : std::nullopt);
        table.number(c ? std::optional(c->head) : std::nullopt);
    }
    table.endRow();
}

}  // namespace

std::string StatisticsText(const Comparison &comparison, TextForm form, const MethodMultipliers *multipliers)
{
    Table table(form);
    AppendStatisticsHeader(table, multipliers);
    // Gradients come first, in the order the comparison holds them, then the holdups, each row
    // carrying its own method name.
    for (const auto *methods : {&comparison.gradients, &comparison.holdups})
        for (const MethodStatistics &m : *methods)
            AppendStatistics(table, m, multipliers);
    return table.take();
}

std::string GroupStatisticsText(GroupBy by, const std::vector<GroupStatistics> &groups, TextForm form,
                                const MethodMultipliers *multipliers)
{
    Table table(form);
    table.text("by");
    table.text("group");
    // The two leading header cells match the two cells that each row writes before
    // AppendStatistics.
    AppendStatisticsHeader(table, multipliers);
    for (const GroupStatistics &group : groups)
        for (const MethodStatistics &m : group.gradients) {
            table.text(GroupByName(by));
            table.text(group.group);
            AppendStatistics(table, m, multipliers);
        }
    return table.take();
}

std::string PointsText(const MeasuredData &data, const Comparison &comparison, TextForm form)
{
    Table table(form);
    table.text("row");
    table.text("name");
    // The header and each row test the same hasGradient and hasHoldup flags, so a measurement the
    // file lacks drops out of both.
    if (data.hasGradient) {
        table.text(kMeasuredGradientColumn);
        for (const engine::ResultField method : kGradientMethods) {
            table.text(engine::resultFieldName(method));
            table.text(ErrorColumn(method));
        }
    }
    if (data.hasHoldup) {
        table.text(kMeasuredHoldupColumn);
        for (const engine::ResultField method : kHoldupMethods) {
            table.text(engine::resultFieldName(method));
            table.text(ErrorColumn(method));
        }
    }
    table.endRow();
    // Stops at the shorter of the points and the predictions, so neither list is read past its
    // end.
    for (std::size_t i = 0; i < data.points.size() && i < comparison.predictions.size(); ++i) {
        const MeasuredPoint &point = data.points[i];
        const PointPrediction &p = comparison.predictions[i];
        // Rows are numbered from 1, while the index into points and predictions starts at 0.
        table.number(static_cast<double>(i + 1));
        table.text(SpreadsheetText(point.name));
        if (data.hasGradient) {
            table.number(point.gradient);
            for (std::size_t m = 0; m < kGradientMethods.size(); ++m)
                AppendPrediction(table, p.gradients[m], point.gradient);
        }
        if (data.hasHoldup) {
            table.number(point.holdup);
            for (std::size_t k = 0; k < kHoldupMethods.size(); ++k)
                AppendPrediction(table, p.holdups[k], point.holdup);
        }
        table.endRow();
    }
    return table.take();
}

std::string StationsText(const std::vector<Traverse> &traverses, const TraverseComparison &comparison,
                         TextForm form)
{
    Table table(form);
    table.text("traverse");
    table.text("distance");
    table.text("measuredDrop");
    for (const engine::ResultField method : kGradientMethods) {
        table.text(engine::resultFieldName(method));
        table.text(ErrorColumn(method));
    }
    table.endRow();
    for (std::size_t t = 0; t < traverses.size() && t < comparison.traverses.size(); ++t) {
        const TraverseDrops &drops = comparison.traverses[t];
        for (std::size_t i = 0; i < drops.measured.size() && i < traverses[t].stations.size(); ++i) {
            // A station without a measured drop gets no row at all, unlike a failed prediction,
            // which still gets "failed".
            if (!drops.measured[i])
                continue;
            table.text(SpreadsheetText(traverses[t].name));
            table.number(traverses[t].stations[i].distance);
            table.number(drops.measured[i]);
            // predicted is indexed first by station, then by position in kGradientMethods,
            // matching the header's method columns.
            for (std::size_t m = 0; m < kGradientMethods.size(); ++m)
                AppendPrediction(table, drops.predicted[i][m], drops.measured[i]);
            table.endRow();
        }
    }
    return table.take();
}

}  // namespace corvane::matching
