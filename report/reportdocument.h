#pragma once
// The calculation report: a PDF of one or more lines for the design review
// and the project file. For each line a title block (project file, line,
// date and time, program, prepared by, checked by, note), every input in the
// unit the main window shows beside its SI value, every result in the unit
// shown, the step where the calculation stopped in the window's own words,
// and the Baker and Govier maps with the operating point, drawn by the code
// that draws the chart windows (vector, not a bitmap); then, when asked, the
// comparison of the methods with a file of measured points (its statistics
// as the Compare with Measurements window shows them and its parity plot,
// drawn by the window's code); then the sources of the methods as the user
// guide cites them. Every page carries the line's
// name in its running header and "page N of M" at its foot.
//
// The document is built in memory with Qt's own PDF output (QPdfWriter and
// QPainter, fonts embedded) and needs a QGuiApplication, which may run on
// the "offscreen" platform. Values are shown as the window's fields show
// them: converted to the field's unit and written with its display pattern
// (fields/valuetext.h), so the digits are the window's.

#include <array>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QPageSize>
#include <QString>

#include "engine/calculatecase.h"
#include "matching/comparison.h"
#include "matching/measureddata.h"
#include "profile/lineprofile.h"
#include "profile/route.h"
#include "project/unitpreset.h"
#include "sizing/linesizing.h"

namespace corvane::report {

// How a field of the main window shows its value: its caption, the unit
// symbol its unit box holds (the value is converted to it), whether that
// unit box is shown, and its display pattern ("######0.00", empty for the
// general form).
struct FieldLook {
    QString caption;
    QString unit;
    bool unitShown = true;
    QString pattern;
};

// In preset order: QuantBox1(0..13), then QuantBar1(0..14).
using FieldLooks = std::array<FieldLook, project::kPresetPositions>;

struct TitleBlock {
    QString projectFile;  // the project's file name; empty for an unsaved project
    QString program;      // "Corvane 1.1"
    QDateTime made;       // when the report was made, local time
    QString preparedBy;
    QString checkedBy;
    QString note;
};

// What the profile section needs: the route (it must pass
// profile::CheckRoute), where it came from, and the march's options.
struct ProfileSettings {
    std::vector<profile::RoutePoint> route;
    QString routeName;  // the route file's name, for the settings
    profile::ProfileOptions options;
};

// One line as the report shows it.
struct ReportLine {
    QString name;
    engine::CaseInputs inputs{};
    engine::CaseResults results;  // engine::CalculateCase(inputs)
    // Where the calculation stopped, in the words the main window uses for
    // it; empty when every step completed.
    QString failure;
    // The line's own profile (its route and options), which the profile
    // section shows instead of ReportRequest::profile.
    std::optional<ProfileSettings> profile;
};

// The parts of the report, each of which can be left out.
struct Sections {
    bool line = true;      // title block, inputs and results
    bool maps = true;      // the Baker and Govier maps with the operating point
    bool sources = true;   // the methods' sources, once at the end
    bool sizing = false;   // the line in every standard pipe, with the criteria
    bool profile = false;  // the pressure along a route by the six methods
    // The methods against measured points, once after the lines.
    bool comparison = false;

    friend bool operator==(const Sections &, const Sections &) = default;
};

// "line,maps,sizing,profile,comparison,sources" (any order, no repeats) as sections;
// empty for a list that names an unknown section or none.
std::optional<Sections> ParseSections(const QString &list);

// The page size the system's locale prints on: Letter where Letter is the
// custom (the United States, Canada, Mexico, ...), A4 elsewhere.
QPageSize::PageSizeId PageSizeFor(const QLocale &locale);

// What the sizing section needs: the standard pipes (sizing::StandardPipes
// of the pipe-size table), the criteria and the erosional constant, as the
// Line Sizing window starts with them.
struct SizingSettings {
    std::vector<sizing::Pipe> pipes;
    sizing::Criteria criteria;
    double erosionalC = sizing::kDefaultErosionalC;
};

// What the comparison section needs: the measured points, the name of
// their file, and the model and ranking they were compared with.
struct ComparisonSettings {
    QString dataName;  // the data file's name, for the settings
    matching::MeasuredData data;
    matching::MatchOptions options;
};

struct ReportRequest {
    TitleBlock title;
    // Used when sections.profile is set, for the lines without a profile of
    // their own; a line with neither (an empty route here) has no profile.
    ProfileSettings profile;
    ComparisonSettings comparison;  // used when sections.comparison is set
    SizingSettings sizing;          // used when sections.sizing is set
    FieldLooks looks;
    std::vector<ReportLine> lines;
    Sections sections;
    QPageSize::PageSizeId pageSize = QPageSize::A4;
};

// One row of a table of the line: what it is, and the value as shown and in SI.
struct ValueRow {
    QString caption;  // "Flow", "Gradient, Beggs-Brill"
    QString detail;   // "total mass flow, gas + liquid"
    QString shown;    // "7200.0 kg/h": the field's text and its unit
    QString si;       // "2 kg/s"
};

// The fourteen inputs and the fifteen numeric results followed by the three
// flow patterns, as the report writes them.
std::vector<ValueRow> InputRows(const ReportLine &line, const FieldLooks &looks);
std::vector<ValueRow> ResultRows(const ReportLine &line, const FieldLooks &looks);

// The document's title, which PDF readers show: "Calculation report: NAME",
// NAME the line's name for one line, the data file's for a comparison
// without lines, else the project file's (or "unsaved project").
QString ReportTitle(const ReportRequest &request);

struct ReportPdf {
    QByteArray bytes;
    int pages = 0;
};

// The whole document in memory.
ReportPdf RenderReport(const ReportRequest &request);

inline constexpr const char *kNotWritten = "The report was not written.\r";

struct ReportWriteResult {
    bool ok = false;
    int pages = 0;
    // For a failure: "The report was not written.\r" and why, naming the file.
    QString message;
};

// Renders the report and writes it to `path` through a temporary file
// renamed over it, so a failure leaves an existing file as it was.
[[nodiscard]] ReportWriteResult WriteReport(const ReportRequest &request, const QString &path);

}  // namespace corvane::report
