#pragma once
// The "Line Profile" window: the pressure along the whole line the main
// window holds, over a route the user types, pastes or opens, by the six
// methods (profile/lineprofile.h), as a table of inlet and outlet pressures
// with the drop split into friction, elevation and acceleration, and as a
// plot of the six pressure profiles over the route's elevation with the flow
// patterns along the line.
//
// The window is modal and works on the line as it was when it opened; it
// changes nothing on the main window. Every edit of the route, the direction,
// the outlet pressure or the acceleration switch marches the line again
// (some 20 ms); while the route is wrong the results are cleared and the
// window says which row and why, keeping what was typed.
//
// Every control carries a name ("Route", "Results", "ToOutlet",
// "Acceleration", "OpenRoute", ...), so tests reach it by name.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QString>

#include "engine/caserecords.h"
#include "profile/lineprofile.h"
#include "profile/profileresultsmodel.h"
#include "profile/route.h"
#include "profile/routetablemodel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace corvane::fields {
class Field;
class FieldFactory;
}  // namespace corvane::fields

namespace corvane::ui {
class Dialogs;
}  // namespace corvane::ui

namespace corvane::profile {

class ProfilePlot;

// What the window takes from the main window.
struct ProfileStart {
    engine::CaseInputs line;                           // the fourteen inputs, SI
    QString pressureUnit = QStringLiteral("Pa");       // the unit the line's pressure field shows
    std::vector<RoutePoint> route{{0, 0}, {1000, 0}};  // the route shown first, SI
    // What "Report…" does with the line, the route in the table (SI) and the
    // options of the last march; the window shows no "Report…" without it.
    std::function<void(QWidget *window, const engine::CaseInputs &line, const std::vector<RoutePoint> &route,
                       const ProfileOptions &options)>
        report;
};

class ProfileWindow : public QDialog {
    Q_OBJECT

public:
    // Creates the window and marches the line over the start route. Returns
    // nullptr with a message in *error when a field cannot be created.
    static std::unique_ptr<ProfileWindow> create(fields::FieldFactory &factory, const ProfileStart &start,
                                                 ui::Dialogs &dialogs, QWidget *parent, QString *error);
    ~ProfileWindow() override;

    fields::Field &lengthField() const { return *m_length; }
    fields::Field &riseField() const { return *m_rise; }
    fields::Field &outletPressureField() const { return *m_outletPressure; }
    RouteTableModel &routeModel() const { return *m_routeModel; }
    const ProfileResultsModel &resultsModel() const { return *m_resultsModel; }
    QTableView *routeTable() const { return m_routeTable; }
    QTableView *resultsTable() const { return m_resultsTable; }
    ProfilePlot *plot() const { return m_plot; }
    // The line and units the window was opened with.
    const ProfileStart &start() const { return m_start; }

    // The options the last march ran with, and the text that says what is
    // wrong with the route or the line (empty when the march ran).
    const ProfileOptions &options() const { return m_options; }
    // "Report…": the calculation report of this profile, by start().report.
    void Report_Click();
    QString problem() const;

public slots:
    void AddRow_Click();
    void RemoveRows_Click();
    void PasteRoute_Click();
    void OpenRoute_Click();
    void SaveRoute_Click();
    void CopyResults_Click();
    void SaveResults_Click();
    void CopyProfiles_Click();
    void SaveProfiles_Click();
    void SavePicture_Click();

protected:
    // Ctrl+V in the route table pastes a spreadsheet's rows.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProfileWindow(const ProfileStart &start, ui::Dialogs &dialogs, QWidget *parent);
    bool createFields(fields::FieldFactory &factory, QString *error);
    void buildControls();
    QWidget *buildRoutePanel();
    // A push button named `name` that calls `slot` when clicked.
    QPushButton *actionButton(QWidget *parent, const char *name, const QString &text,
                              void (ProfileWindow::*slot)());
    QWidget *buildResultsPanel();
    void recalculate();
    void showProblem(const QString &text);
    void checkUnits();
    ProfileUnits readUnits() const;
    std::optional<QString> askSaveFile(const QString &title, const QString &filter, const QString &name,
                                       const QString &extension);

    ProfileStart m_start;
    ui::Dialogs &m_dialogs;

    fields::Field *m_length = nullptr;
    fields::Field *m_rise = nullptr;
    fields::Field *m_outletPressure = nullptr;
    RouteTableModel *m_routeModel = nullptr;
    ProfileResultsModel *m_resultsModel = nullptr;
    QTableView *m_routeTable = nullptr;
    QTableView *m_resultsTable = nullptr;
    QLabel *m_problem = nullptr;
    QRadioButton *m_fromLine = nullptr;
    QRadioButton *m_toOutlet = nullptr;
    QCheckBox *m_acceleration = nullptr;
    ProfilePlot *m_plot = nullptr;

    ProfileOptions m_options;
    ProfileUnits m_units;
    QString m_problemText;
};

}  // namespace corvane::profile
