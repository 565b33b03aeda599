#pragma once
// The main window: fourteen input fields, fifteen result fields, three
// flow-pattern labels, the line-name box, eight buttons and three menus.
// Every control carries its design name as its objectName ("Command1",
// "QuantBox1(7)", "Label18"), so tests and other windows reach it by name.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QMainWindow>
#include <QString>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "export/exportar.h"
#include "matching/comparison.h"
#include "matching/measureddata.h"
#include "profile/profilewindow.h"
#include "project/linetable.h"
#include "project/projectstate.h"
#include "project/unitpreset.h"

class QAction;
class QCloseEvent;
class QComboBox;
class QLabel;
class QPushButton;

namespace corvane::fields {
class Field;
class FieldFactory;
struct FieldStatus;
}  // namespace corvane::fields

namespace corvane::charts {
class ChartWindows;
}  // namespace corvane::charts

namespace corvane::diameter {
struct PipeSelection;
}  // namespace corvane::diameter

namespace corvane::ui {
class Dialogs;
}  // namespace corvane::ui

namespace corvane::profile {
struct RoutePoint;
struct ProfileOptions;
}  // namespace corvane::profile

namespace corvane::report {
struct ReportRequest;
}  // namespace corvane::report

namespace corvane::app {

class HelpKeys;

// One input field QuantBox1(i) per engine input, one result field
// QuantBar1(i) per numeric result.
inline constexpr int kInputFieldCount = static_cast<int>(engine::kInputFields.size());
inline constexpr int kResultFieldCount = engine::kNumericResultCount;

// The font the window's design was drawn for: a narrow sans-serif at 8 points
// (11 pixels at 96 dots per inch), the same family on every machine that has
// the shipped fonts, with look-alikes after it.
QFont designFont();

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and its input and result fields from the field libraries and
    // restores their stored design settings. Returns nullptr and fills
    // `error` when a field cannot be created (library or database missing).
    static std::unique_ptr<MainWindow> create(fields::FieldFactory &factory, ui::Dialogs &dialogs,
                                              QString *error);
    ~MainWindow() override;

    fields::Field &inputField(int index) const { return *m_quantBox1.at(index); }
    fields::Field &resultField(int index) const { return *m_quantBar1.at(index); }

    // The operating points of the last calculation that reached the Baker
    // and Govier steps; empty until then.
    std::optional<engine::MapPoint> bakerPoint() const { return m_bakerPoint; }
    std::optional<engine::MapPoint> govierPoint() const { return m_govierPoint; }
    double storedWallThickness() const { return m_storedWallThickness; }
    double selectedInnerDiameter() const { return m_selectedInnerDiameter; }
    const project::LineTable &lineTable() const { return m_lineTable; }
    QString currentFileName() const;
    const exporting::ExportOptions &exportOptions() const { return m_exportOptions; }
    // Lines defined, changed or removed since the project was last saved,
    // opened or created.
    bool hasUnsavedChanges() const;

    // F1, Shift+F1 and the user guide, for this window and every other.
    HelpKeys &help() const { return *m_help; }

    // Opens the project file `path` as "Open" does once a file is chosen:
    // its lines replace the list and the first is shown; a file that does not
    // exist opens as an empty project of that name; a damaged file shows its
    // message.
    void openProject(const QString &path);

public slots:
    void Command1_Click();         // "Calculate"
    void Command2_Click();         // "Diameter Sel."
    void Command3_Click();         // "Define Line"
    void Command4_Click();         // "New Line"
    void Command5_Click();         // "Remove Line"
    void Command6_Click();         // "Print": the export; File -> Print too
    void Report_Click();           // File -> Report…: the calculation report as a PDF
    void Command7_Click();         // "Baker Graph"
    void Command8_Click();         // "Govier Graph"
    void Nombre_Click(int index);  // a line picked from the list
    void NewT_Click();
    void OpenT_Click();
    void SaveT_Click();
    void SaveasT_Click();
    void confSI_Click();
    void confeng_Click();
    void confSU_Click();
    void confOU_Click();
    void LineSizing_Click();           // "Tools" > "Line Sizing…"
    void LineProfile_Click();          // "Tools" > "Line Profile…"
    void CompareMeasurements_Click();  // "Tools" > "Compare with Measurements…"
    void Abban_Click();                // "Help" > "About"
    void UserGuide_Click();            // "Help" > "User Guide": the guide's contents
    void ExitT_Click();                // "Exit"

    // Hands a chosen pipe back to "Int. Diameter" and "Thickness" and keeps
    // it as SelectedInnerDiameter and StoredWallThickness: what the diameter
    // selection's O.K. and the line sizing's "Use this pipe" both do.
    void acceptPipe(const diameter::PipeSelection &pipe);

protected:
    // Exit and the title bar's close button: unsaved lines are offered for
    // saving first, and Cancel keeps the window open; otherwise the chart
    // windows close with the main window, so the program ends with it.
    void closeEvent(QCloseEvent *event) override;

private:
    // Shows `name` in the line name box with its start in view; when the box
    // has the focus, the name is selected, so typing replaces it.
    void setLineName(const QString &name);

    MainWindow(fields::FieldFactory &factory, ui::Dialogs &dialogs);
    bool createFields(fields::FieldFactory &factory, QString *error);
    // The labels, with the line name box and the buttons at their places
    // among them.
    void buildControls();
    void buildLineNameBox();
    void buildButtons();
    void buildMenus();
    void arrangeTabOrder();
    // Tool tips and What's This texts of the fields, labels and buttons,
    // from their sections of the user guide.
    void applyHelpTexts();
    // Shows the unit boxes of the dimensional fields; false, with the reason
    // in *error, when a field refuses.
    bool Form_Load(QString *error);
    void commitPendingEdit();
    // The fourteen inputs on screen, SI; empty, with the wrong-data message
    // shown, when a field does not hold a number.
    std::optional<engine::CaseInputs> readInputs();
    // The fourteen values the input fields hold, SI, without a message.
    engine::CaseInputs inputsOnScreen() const;
    // False when a field refused its result; the failure has been shown.
    bool writeResults(const engine::CaseResults &results);
    // Writes what `results` holds for the outputs of step `step` (1..14):
    // empty where it holds nothing. False when a field refused.
    bool writeStepResults(int step, const engine::CaseResults &results);

    // Results belong to the inputs they were calculated from. An input
    // field's committed value changed (typed, a pipe handed back): the
    // outputs of every step that works from a changed input are cleared,
    // and the status bar says why. The window's own setting of the inputs
    // (a line shown, New Line) is not a change of this kind.
    void inputsChanged();
    // Why the charts show no operating point.
    enum class NoPoint { notYet, inputsChanged, notReached, lineShown };
    static QString noPointText(NoPoint why);
    // Clears every result, pattern and map point; `pointReason` says why the
    // charts show no point.
    void clearResults(const QString &pointReason);
    // The inputs on screen differ from every stored line and from what the
    // window last showed itself: a typed line that was never defined.
    bool hasUndefinedLine() const;
    // The window sets only properties its fields have, with values of their
    // types, so a failure is a fault of the program and never of the user's
    // data. It is shown (true when there was none), and the command that met
    // it ends rather than leave fields showing stale values unnoticed.
    bool fieldSetSucceeded(const fields::FieldStatus &status);
    void showMessage(const QString &text);
    void updateTitle();
    void clearLines();
    bool writeProject(const QString &path);
    // The Line Profile set-ups of the project's lines, in line order, as
    // they are saved.
    std::vector<profile::SavedSetup> savedSetups() const;
    // Open: the routes saved beside the project at `projectPath`, if any;
    // a file that does not read is reported and left as it is.
    void readSavedSetups(const QString &projectPath);
    // The calibration file's text of m_calibration; empty without one.
    std::string calibrationText() const;
    // Save: the routes beside the project just written to `projectPath`;
    // false, with a message, when they could not be written.
    bool writeSavedSetups(const QString &projectPath);
    // The Line Profile window's "Report…": the line on screen with the
    // profile over `route`, titled with the entries last given to File >
    // Report…, to a file asked for over `owner`.
    void reportProfile(QWidget *owner, const engine::CaseInputs &line,
                       const std::vector<profile::RoutePoint> &route, const profile::ProfileOptions &options);
    // The Compare with Measurements window's "Report…": the comparison of
    // the points of `path` with `options`, to a file asked for over `owner`.
    void reportComparison(QWidget *owner, const QString &path, const matching::MeasuredData &data,
                          const matching::MatchOptions &options);
    // Asks for the report's file, offering `offered`, writes `request` there
    // and tells the outcome over `owner`.
    void writeReport(QWidget *owner, const report::ReportRequest &request, const QString &offered);
    // Save and Save As; true when the lines are stored.
    bool saveProject();
    bool saveProjectAs();
    // Asks "save changes?" when there are unsaved lines; true when the caller
    // may go on (saved, discarded, or nothing to save).
    bool maybeSaveChanges();
    // When a line name cannot be stored as it is, says how it will read and
    // lets the user cancel; true to go on saving.
    bool confirmTextChanges();
    // Where file dialogs start: the current project's folder, else the folder
    // the program was started from.
    QString dialogFolder() const;
    void applyPreset(const QString &path);
    project::UnitPositions currentUnitPositions() const;
    QLabel *patternLabel(engine::ResultField pattern) const;
    static int patternSlot(engine::ResultField pattern);
    // The field of an engine input, of a numeric result (by the line fields).
    fields::Field &inputFieldOf(double engine::CaseInputs::*input) const;
    fields::Field &resultFieldOf(engine::ResultField result) const;

    fields::FieldFactory &m_factory;  // also creates the diameter window's fields
    ui::Dialogs &m_dialogs;
    QWidget *m_client = nullptr;

    std::array<fields::Field *, kInputFieldCount> m_quantBox1{};
    std::array<fields::Field *, kResultFieldCount> m_quantBar1{};
    QLabel *m_label18 = nullptr;  // Baker pattern
    QLabel *m_label19 = nullptr;  // Govier pattern
    QLabel *m_label20 = nullptr;  // Taitel-Dukler pattern
    QComboBox *m_nombre = nullptr;
    QPushButton *m_command1 = nullptr;

    // What the user set up in the Line Profile window for each line (by
    // its name), so that closing the window to change the line loses no
    // typed route; saved with the project beside its file
    // (profile/savedsetups.h). m_savedSetups are those last opened or
    // saved, which tell unsaved changes; m_unreadSetupsPath the
    // routes file that was there at Open but could not be read, which Save
    // leaves alone until there are routes to write over it.
    std::map<QString, profile::ProfileSetup> m_profileSetups;
    std::vector<profile::SavedSetup> m_savedSetups;
    QString m_unreadSetupsPath;
    // The last comparison with measurements of the session, as the Compare
    // with Measurements window closed with it, for File > Report….
    struct LastComparison {
        QString path;
        matching::MeasuredData data;
        matching::MatchOptions options;
    };
    std::optional<LastComparison> m_lastComparison;
    // The calibration "Use in Line Profile" of Compare with Measurements
    // handed over, for every Line Profile opened after it; saved with the
    // project beside the routes. m_savedCalibration is the text of the one
    // last opened or saved (empty for none), which tells unsaved changes.
    std::optional<profile::Calibration> m_calibration;
    std::string m_savedCalibration;

    // The line list: the rows behind the entries of Nombre, the entry the
    // user last picked (-1 once the box text is typed or nothing was picked),
    // and the source of made-up line names.
    project::LineTable m_lineTable;
    int m_selectedLine = -1;
    project::LineNameRandom m_random;
    // The file of the project, and the lines as last saved, opened or
    // created, which tell unsaved changes.
    project::ProjectState m_project;
    // The folder the program was started from.
    QString m_startFolder;
    // Flow-pattern labels 18, 19, 20 that the last calculation did not reach
    // (or that a shown line holds empty): Define Line stores them empty.
    std::array<bool, 3> m_patternEmpty{};

    // The inputs the results on screen were calculated from (or stored
    // with); empty while no result belongs to any inputs (at start, after
    // New Line).
    std::optional<engine::CaseInputs> m_resultsInputs;
    // The inputs as the window last set or showed them itself (start, New
    // Line, a line shown or defined): typed work differs from them.
    engine::CaseInputs m_shownInputs{};
    // True while the window itself sets the input fields.
    bool m_settingInputs = false;
    // Why the charts show no operating point, for their tool tips.
    QString m_noPointReason;

    // Program-wide state kept for the chart and diameter windows.
    std::optional<engine::MapPoint> m_bakerPoint;
    std::optional<engine::MapPoint> m_govierPoint;
    double m_storedWallThickness = 0.0;    // m
    double m_selectedInnerDiameter = 0.0;  // m

    // The Baker and Govier chart windows, created on first use.
    std::unique_ptr<charts::ChartWindows> m_charts;
    std::unique_ptr<HelpKeys> m_help;
    // ExportAnswer and ExportJobName, kept from one export to the next.
    exporting::ExportOptions m_exportOptions;
};

}  // namespace corvane::app
