#pragma once
// The calculation report from the program's command line and the window's
// side of it:
//
//   corvane report PROJECT.cvn|LINES.json [--line NAME]... [--sections LIST]
//                  [--max-gradient PA_PER_M] [--profile ROUTE.csv]
//                  [--measurements DATA.csv [--frictional] [--head-holdup NAME]
//                  [--acceleration NAME] [--rank error|rpf]] [--paper a4|letter]
//                  [--prepared-by TEXT] [--checked-by TEXT] [--note TEXT] -o FILE.pdf
//
// The command runs without a display: the program starts Qt on its
// "offscreen" platform, makes the main window unseen so that the report
// shows every value in the unit and with the digits of the window's fields,
// and writes the PDF through a temporary file renamed over FILE.pdf. It lives
// in the program rather than in corvane-calc because the report is drawn by
// the windows' own Qt code and corvane-calc stays free of Qt.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "engine/caserecords.h"
#include "matching/comparison.h"
#include "report/reportdocument.h"

class QTextStream;

namespace corvane::project {
class LineRecord;
}  // namespace corvane::project

namespace corvane::app {

class MainWindow;

// Exit statuses of "corvane report".
inline constexpr int kReportWritten = 0;
inline constexpr int kReportNotWritten = 1;    // the program could not start or the file not be written
inline constexpr int kReportBadArguments = 2;  // a wrong argument, an unknown line, an unreadable input

struct ReportArguments {
    bool ok = false;
    QString input;      // PROJECT.cvn or LINES.json
    QStringList lines;  // --line, in order; empty for every line
    report::Sections sections;
    std::optional<double> maxGradient;  // --max-gradient, Pa/m, for the sizing section
    QString route;                      // --profile ROUTE.csv: the route of the profile section
    QString measurements;               // --measurements DATA.csv: the points of the comparison section
    matching::MatchOptions match;       // --frictional, --head-holdup, --acceleration, --rank
    std::optional<QPageSize::PageSizeId> paper;  // empty: the locale's
    QString preparedBy;
    QString checkedBy;
    QString note;
    QString output;
    QString error;  // for !ok: what is wrong, for standard error
};

// Reads the arguments that follow "report".
ReportArguments parseReportArguments(const QStringList &arguments);

// The text printed by "corvane report --help".
QString reportHelp();

// How the window's fields show their values now, for the report.
report::FieldLooks windowFieldLooks(const MainWindow &window);

// A line calculated for the report: the results of engine::CalculateCase and,
// where it stopped, the window's words for the failed step.
report::ReportLine calculatedLine(const QString &name, const engine::CaseInputs &inputs);

// The inputs a stored line holds.
engine::CaseInputs storedInputs(const project::LineRecord &line);

// The standard pipes of the pipe-size table in the reference database
// `databasePath`, for the sizing section; false with `error` set when the
// table cannot be read or holds no pipe.
bool loadSizingPipes(const QString &databasePath, report::SizingSettings &settings, QString *error);

// Runs "corvane report" with the arguments after "report": writes messages
// to `err` and returns the exit status. Needs a QApplication; the main
// window is made from the field libraries beside `programDir`.
int runReportCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                     QTextStream &err);

}  // namespace corvane::app
