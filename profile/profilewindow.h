#pragma once
// The "Line Profile" window: the pressure along the whole line the main
// window holds, over a route the user types, pastes or opens, by the six
// methods (profile/lineprofile.h), as a table of inlet and outlet pressures
// with the drop split into friction, elevation and acceleration, and as a
// plot of the six pressure profiles over the route's elevation with the flow
// patterns along the line.
//
// The window is modal and works on the line as it was when it opened; it
// changes nothing on the main window. What the user set up in it (the
// route, the direction, the outlet pressure, the model's choices, the units)
// is handed back when it closes, however it closes, and given to it again
// the next time it opens on the same line, so that closing it to change the
// line's flow loses nothing (the main window saves it with the project:
// ToSaved, FromSaved); the results are always marched anew on the line
// it opens with. Every edit of the route, the direction, the outlet pressure
// or a choice of the model marches the line again (some 10 ms); while the
// route is wrong the results are cleared, the buttons that would copy or
// save them are disabled, and the window says which row and why, keeping
// what was typed.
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
#include "profile/calibrationfile.h"
#include "profile/lineprofile.h"
#include "profile/profileresultsmodel.h"
#include "profile/route.h"
#include "profile/routetablemodel.h"
#include "profile/savedsetups.h"

class QComboBox;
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

// What the user sets up in the window, kept between its openings.
struct ProfileSetup {
    // The route's rows as the table held them, typed text and all, in the
    // distance and elevation units below; when empty, `route`.
    std::vector<RouteRow> routeRows;
    std::vector<RoutePoint> route{{0, 0}, {1000, 0}};  // SI
    bool backward = false;
    std::optional<double> outletGaugePressure;  // Pa; the line's own pressure when empty
    QString outletPressureUnit;                 // empty: the line's pressure unit
    QString distanceUnit = QStringLiteral("m");
    QString elevationUnit = QStringLiteral("m");
    GradientModel model;
};

// A set-up as the project saves it beside its lines, under the line's name,
// and back.
SavedSetup ToSaved(const ProfileSetup &setup, const QString &line);
ProfileSetup FromSaved(const SavedSetup &saved);

// What the window takes from the main window.
struct ProfileStart {
    engine::CaseInputs line;                      // the fourteen inputs, SI
    QString pressureUnit = QStringLiteral("Pa");  // the unit the line's pressure field shows
    ProfileSetup setup;                           // what the window shows first
    // A calibration to march with (the Compare with Measurements window's
    // "Use in Line Profile"): applied when the window's head holdup and
    // acceleration are those it was fitted with, and said so either way.
    std::optional<Calibration> calibration;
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
    ProfilePlot *plot() const { return m_plot; }
    // The line and units the window was opened with.
    const ProfileStart &start() const { return m_start; }

    // The options the last march ran with, and the text that says what is
    // wrong with the route or the line (empty when the march ran).
    const ProfileOptions &options() const { return m_options; }
    // "Report…": the calculation report of this profile, by start().report.
    void Report_Click();
    QString problem() const;

    // What the user set up, to give the window the next time it opens: the
    // route's rows as typed, wrong cells included.
    ProfileSetup setup() const;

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
    void showSpread(const LineProfile &profile);
    void enableOutputs(bool results, bool route);
    void fitToScreen();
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
    QLabel *m_spread = nullptr;
    QLabel *m_calibration = nullptr;  // what start().calibration does to the march
    QRadioButton *m_fromLine = nullptr;
    QRadioButton *m_toOutlet = nullptr;
    QComboBox *m_headHoldup = nullptr;
    QComboBox *m_acceleration = nullptr;
    ProfilePlot *m_plot = nullptr;

    ProfileOptions m_options;
    ProfileUnits m_units;
    QString m_problemText;
};

}  // namespace corvane::profile
