#pragma once
// The "Compare with Measurements" window: a file of measured points
// (matching/measureddata.h) against the six gradients or the holdups. A
// table of the error statistics per method (sortable, the best highlighted,
// a method that failed at a point in red, each method shown or hidden in
// the plot by its check box), the parity plot of predicted against
// measured, and the table of points with each method's prediction and
// error; clicking a point in the plot rings it, names it in a tool tip and
// selects its row. "Frictional gradient only" compares the measured
// gradient with G_f alone; "Head holdup" and "Acceleration" choose the
// total gradient's terms as the Line Profile does; "Rank by" chooses the mean absolute error or the
// relative performance factor; "Points" narrows the gradients' statistics,
// the plot and the table to a group of points (a flow pattern or an
// inclination class). Values are SI: Pa/m, liquid volume fractions, errors
// in per cent. A method has one colour and one name in every view.
//
// A file of traverses (matching/traverses.h) is opened the same way, told
// from a CSV of points by its content: the statistics are then those of the
// pressure drops from each traverse's first measured station, Pa, and the
// table and the plot hold one point per later measured station ("<traverse>
// at <distance>"); the holdup, the frictional gradient and the groups do not
// apply.
//
// The window opens at the size it wants within the screen it is on. It
// changes nothing outside itself. A file that cannot be used is reported
// with its row and column, and what was shown stays. Every control carries
// a name ("Open", "Quantity", "Frictional", "Rank", "Group", "HeadHoldup",
// "Acceleration", "Statistics",
// "Points", "ParityPlot", "Report"), so tests reach it by name.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>
#include <QString>

#include "matching/comparison.h"
#include "matching/comparisontext.h"
#include "matching/measureddata.h"
#include "matching/traverses.h"
#include "profile/calibrationfile.h"

class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace corvane::ui {
class Dialogs;
}

namespace corvane::matching {

class ParityPlot;

class MatchingWindow : public QDialog {
    Q_OBJECT

public:
    // What the statistics table and the plot show.
    enum class Quantity { Gradient, Holdup };

    MatchingWindow(ui::Dialogs &dialogs, QWidget *parent);
    ~MatchingWindow() override;

    // Reads and compares a file; on a problem a message naming the row and
    // the column, and the window keeps what it showed. True when read.
    bool openFile(const QString &path);

    // With a file of traverses open, data() and comparison() hold one point
    // per measured station after each traverse's first, its measured and
    // predicted drops in place of gradients.
    bool showsTraverses() const { return !m_traverses.empty(); }
    const TraverseComparison &traverseComparison() const { return m_traverseComparison; }
    const MeasuredData &data() const { return m_data; }
    const Comparison &comparison() const { return m_comparison; }
    Quantity quantity() const;
    void setQuantity(Quantity quantity);

    QTableView *statisticsTable() const { return m_statisticsView; }
    QStandardItemModel *statisticsModel() const { return m_statistics; }
    QTableView *pointsTable() const { return m_pointsView; }
    ParityPlot *plot() const { return m_plot; }
    QCheckBox *frictional() const { return m_frictional; }
    QComboBox *rank() const { return m_rank; }
    // The choice of points: "All points", then one entry per group.
    QComboBox *group() const { return m_group; }
    // The statistics the table shows now, in their ranking.
    const std::vector<MethodStatistics> &shownStatistics() const { return m_shown; }

    // What "Report…" does with the data file's path, its points and the
    // options of the comparison shown; without it the window shows no
    // "Report…". The button is enabled while a file of points is shown.
    using ReportFunction = std::function<void(QWidget *window, const QString &path, const MeasuredData &data,
                                              const MatchOptions &options)>;
    void setReport(ReportFunction report);
    // The data file shown (empty before one was read), and the options its
    // points are compared with.
    const QString &fileName() const { return m_fileName; }
    MatchOptions options() const;

    // The method of a statistics row as the table shows it now (sorted or
    // not): its index in kGradientMethods or kHoldupMethods.
    std::size_t methodOfRow(int row) const;
    // The statistics row that is highlighted as the best.
    std::optional<int> bestRow() const;

    // What "Use in Line Profile" of the Calibrate display does with the
    // calibration; without it the display shows no such button.
    void setUseCalibration(std::function<void(const profile::Calibration &)> use)
    {
        m_useCalibration = std::move(use);
    }

public slots:
    void Open_Click();
    void CopyStatistics_Click();
    void SaveStatistics_Click();
    void CopyPoints_Click();
    void SavePoints_Click();
    void SavePicture_Click();
    void Report_Click();
    // The methods' multipliers fitted to the measured gradients, shown in a
    // CalibrationDialog (matching/calibrationdialog.h).
    void Calibrate_Click();
    void showPoint(std::size_t row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    bool openTraverses(const QString &path, const std::string &text);
    void stationsAsPoints();
    void enableChoices();
    QString unit() const;
    void fitToScreen();
    void recompare();
    void rerank();
    void fillGroups();
    bool inGroup(std::size_t point) const;
    std::string statisticsText(TextForm form) const;
    void showComparison();
    void fillStatistics();
    void fillPoints();
    void fillPlot();
    void statisticsItemChanged(QStandardItem *item);

    ui::Dialogs &m_dialogs;
    MeasuredData m_data;
    Comparison m_comparison;
    std::vector<Traverse> m_traverses;  // empty unless a file of traverses is open
    TraverseComparison m_traverseComparison;
    QString m_fileName;

    QLabel *m_file = nullptr;
    QComboBox *m_quantity = nullptr;
    QCheckBox *m_frictional = nullptr;
    QComboBox *m_rank = nullptr;
    QComboBox *m_headHoldup = nullptr;
    QComboBox *m_acceleration = nullptr;
    QComboBox *m_group = nullptr;
    QLabel *m_note = nullptr;
    QStandardItemModel *m_statistics = nullptr;
    QTableView *m_statisticsView = nullptr;
    ParityPlot *m_plot = nullptr;
    QStandardItemModel *m_points = nullptr;
    QTableView *m_pointsView = nullptr;
    bool m_filling = false;  // the window itself is filling the statistics model
    bool m_fitted = false;   // fitted to the screen again once its frame was known
    // The groups of points of the gradients, and the Points box's entries
    // after "All points": a grouping and an index into its groups.
    std::vector<GroupStatistics> m_patternGroups;
    std::vector<GroupStatistics> m_inclinationGroups;
    std::vector<std::pair<GroupBy, std::size_t>> m_groupChoices;
    std::vector<MethodStatistics> m_shown;
    ReportFunction m_report;
    QPushButton *m_reportButton = nullptr;
    QPushButton *m_calibrateButton = nullptr;
    std::function<void(const profile::Calibration &)> m_useCalibration;
};

}  // namespace corvane::matching
