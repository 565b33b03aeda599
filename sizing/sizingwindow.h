#pragma once
// The "Line Sizing" window: the line the main window holds, calculated in
// every standard pipe of the pipe-size table, with criteria that mark the
// pipes that will do and highlight the smallest; and the turndown of the
// selected pipe, its mass flow swept over a range, as a plot of the six
// gradients with the patterns along the sweep, and as a path across the
// Baker and Govier maps of the chart windows with the line's own point
// marked.
//
// The window opens fitted to the screen of its owner, the table and the
// turndown sharing its height by a splitter; the row of the line's present
// pipe is marked and scrolled to. "Copy Sweep" and "Save Sweep…" are
// enabled only while there is a sweep to copy or save.
//
// The window is modal: it works on the line as it was when it opened, so
// nothing in it can go stale while it is open. "Use this pipe" closes it
// with chosenPipe() set; the caller hands that pipe's internal diameter and
// wall thickness back to its fields. "Close" leaves chosenPipe() empty.
//
// Every control carries a name ("MaxGradient", "Method", "Table",
// "UsePipe"), so tests reach it by name.

#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include "engine/caserecords.h"
#include "sizing/linesizing.h"
#include "sizing/sizingtablemodel.h"
#include "sizing/turndown.h"
#include "ui/toolwindow.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace corvane::fields {
class Field;
class FieldFactory;
}  // namespace corvane::fields

namespace corvane::charts {
class ChartWindow;
}  // namespace corvane::charts

namespace corvane::ui {
class Dialogs;
}  // namespace corvane::ui

namespace corvane::sizing {

class GradientPlot;

using ui::FitToScreen;

// What the window takes from the main window.
struct SizingStart {
    engine::CaseInputs line;                     // the fourteen inputs, SI
    int gradientUnitPosition = 0;                // the main window's gradient unit, its list position
    QString diameterUnit = QStringLiteral("m");  // the unit "Int. Diameter" shows
    QString flowUnit = QStringLiteral("kg/s");   // the unit "Flow" shows
};

class SizingWindow : public QDialog {
    Q_OBJECT

public:
    // Creates the window, reads the pipe sizes from "Diámetros" of the
    // database at `databasePath` and calculates the table. Returns nullptr
    // with a message in *error when the table cannot be read or holds no
    // pipe, or a field cannot be created.
    static std::unique_ptr<SizingWindow> create(fields::FieldFactory &factory, const QString &databasePath,
                                                const SizingStart &start, ui::Dialogs &dialogs,
                                                QWidget *parent, QString *error);
    ~SizingWindow() override;

    fields::Field &maxGradientField() const { return *m_maxGradient; }
    fields::Field &minVelocityField() const { return *m_minVelocity; }
    const SizingTableModel &model() const { return *m_model; }
    QTableView *table() const { return m_table; }
    GradientPlot *plot() const { return m_plot; }
    // The Baker and Govier maps of the turndown: the sweep's path, and the
    // marker on the line's own point in the selected pipe.
    charts::ChartWindow *bakerMap() const { return m_bakerMap; }
    charts::ChartWindow *govierMap() const { return m_govierMap; }

    // The model row whose turndown is shown; empty when no row is selected.
    std::optional<int> selectedRow() const;
    // Selects a model row (as a click on it would).
    void selectRow(int modelRow);

    // The turndown of the selected pipe as last computed.
    const std::vector<TurndownPoint> &sweep() const;

    // The line and units the window was opened with.
    const SizingStart &start() const { return m_start; }

    // The pipe chosen with "Use this pipe"; empty otherwise.
    const std::optional<Pipe> &chosenPipe() const { return m_chosen; }

public slots:
    void UsePipe_Click();
    void CopyTable_Click();
    void SaveTable_Click();
    void CopySweep_Click();
    void SaveSweep_Click();
    void SavePicture_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    SizingWindow(const SizingStart &start, std::vector<Pipe> pipes, ui::Dialogs &dialogs, QWidget *parent);
    bool createFields(fields::FieldFactory &factory, QString *error);
    void buildControls();
    void fitToScreen();
    void scrollToPipes();
    // The parts of the window, top to bottom: the criteria, the table under
    // them with its buttons, and the turndown of the selected pipe.
    QGroupBox *buildCriteria();
    QWidget *buildTable(QGroupBox *criteria);
    QGroupBox *buildTurndown();
    void recalculate();
    void criteriaChanged();
    void unitsChanged();
    void selectionChanged();
    void updateTurndown();
    void showMapPaths();
    void updateSummary();
    Criteria readCriteria() const;
    DisplayUnits readUnits() const;
    std::vector<int> shownRows() const;

    SizingStart m_start;
    std::vector<Pipe> m_pipes;
    ui::Dialogs &m_dialogs;

    fields::Field *m_maxGradient = nullptr;
    fields::Field *m_minVelocity = nullptr;
    QComboBox *m_method = nullptr;
    QDoubleSpinBox *m_maxRatio = nullptr;
    QDoubleSpinBox *m_erosionalC = nullptr;
    QCheckBox *m_onlyMeeting = nullptr;
    QLabel *m_summary = nullptr;
    QTableView *m_table = nullptr;
    SizingTableModel *m_model = nullptr;
    SizingFilter *m_filter = nullptr;
    QPushButton *m_usePipe = nullptr;
    QGroupBox *m_turndown = nullptr;
    QDoubleSpinBox *m_from = nullptr;
    QDoubleSpinBox *m_to = nullptr;
    QSpinBox *m_points = nullptr;
    QLabel *m_rangeProblem = nullptr;
    QPushButton *m_copySweep = nullptr;
    QPushButton *m_saveSweep = nullptr;
    QTabWidget *m_tabs = nullptr;
    GradientPlot *m_plot = nullptr;
    charts::ChartWindow *m_bakerMap = nullptr;
    charts::ChartWindow *m_govierMap = nullptr;
    std::optional<engine::MapPoint> m_lineBakerPoint;  // the selected pipe at the line's own flow
    std::optional<engine::MapPoint> m_lineGovierPoint;

    double m_usedC = 0;         // the C the rows were calculated with
    bool m_userPicked = false;  // the user chose a row: the selection no longer follows the smallest
    bool m_selecting = false;   // the window itself is moving the selection
    bool m_scrolled = false;    // the table was scrolled to the line's and the selected pipe
    DisplayUnits m_units;
    std::optional<Pipe> m_chosen;
};

}  // namespace corvane::sizing
