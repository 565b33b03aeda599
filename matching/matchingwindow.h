#pragma once
// The "Compare with Measurements" window: a file of measured points
// (matching/measureddata.h) against the six gradients or the holdups. A
// table of the error statistics per method (sortable, the best highlighted,
// each method shown or hidden in the plot by its check box), the parity plot
// of predicted against measured, and the table of points with each method's
// prediction and error; clicking a point in the plot selects its row.
// "Frictional gradient only" compares the measured gradient with G_f alone.
// Values are SI: Pa/m, liquid volume fractions, errors in per cent.
//
// The window changes nothing outside itself. A file that cannot be used is
// reported with its row and column, and what was shown stays. Every control
// carries a name ("Open", "Quantity", "Frictional", "Statistics", "Points",
// "ParityPlot"), so tests reach it by name.

#include <optional>

#include <QDialog>
#include <QString>

#include "matching/comparison.h"
#include "matching/measureddata.h"

class QCheckBox;
class QComboBox;
class QLabel;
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

    const MeasuredData &data() const { return m_data; }
    const Comparison &comparison() const { return m_comparison; }
    Quantity quantity() const;
    void setQuantity(Quantity quantity);

    QTableView *statisticsTable() const { return m_statisticsView; }
    QStandardItemModel *statisticsModel() const { return m_statistics; }
    QTableView *pointsTable() const { return m_pointsView; }
    ParityPlot *plot() const { return m_plot; }
    QCheckBox *frictional() const { return m_frictional; }

    // The method of a statistics row as the table shows it now (sorted or
    // not): its index in kGradientMethods or kHoldupMethods.
    std::size_t methodOfRow(int row) const;
    // The statistics row that is highlighted as the best.
    std::optional<int> bestRow() const;

public slots:
    void Open_Click();
    void CopyStatistics_Click();
    void SaveStatistics_Click();
    void CopyPoints_Click();
    void SavePoints_Click();
    void SavePicture_Click();
    void showPoint(std::size_t row);

private:
    void buildControls();
    void recompare();
    void showComparison();
    void fillStatistics();
    void fillPoints();
    void fillPlot();
    void statisticsItemChanged(QStandardItem *item);

    ui::Dialogs &m_dialogs;
    MeasuredData m_data;
    Comparison m_comparison;
    QString m_fileName;

    QLabel *m_file = nullptr;
    QComboBox *m_quantity = nullptr;
    QCheckBox *m_frictional = nullptr;
    QStandardItemModel *m_statistics = nullptr;
    QTableView *m_statisticsView = nullptr;
    ParityPlot *m_plot = nullptr;
    QStandardItemModel *m_points = nullptr;
    QTableView *m_pointsView = nullptr;
    bool m_filling = false;  // the window itself is filling the statistics model
};

}  // namespace corvane::matching
