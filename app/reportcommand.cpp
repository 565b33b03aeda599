/*
 * Implements the command-line "report" command, which writes a calculation report as a PDF without
 * showing any window. runReportCommand drives it in order: parseReportArguments checks the
 * options, readLines loads and calculates the lines, and the optional route and measured points
 * are read. The requested lines are then picked, and the reference database and a hidden
 * MainWindow are set up. Finally a report::ReportRequest is filled and handed to
 * report::WriteReport. Every check on the user's input runs before anything is written and returns
 * kReportBadArguments; a missing program file or a failed write returns kReportNotWritten.
 */
#include "app/reportcommand.h"

#include <cmath>
#include <fstream>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include "app/calculationfailure.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "engine/calculatecase.h"
#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/fieldproperties.h"
#include "matching/measureddata.h"
#include "profile/route.h"
#include "project/linefields.h"
#include "project/projectfile.h"
#include "refdata/referencedb.h"
#include "report/linesjson.h"
#include "sizing/linesizing.h"
#include "ui/dialogs.h"
#include "ui/text.h"
#include "units/numbertext.h"

namespace corvane::app {

namespace {

// Builds a result that carries only the message; `ok` is not set here, unlike the success path at
// the end of parseReportArguments.
ReportArguments failure(const QString &message)
{
    ReportArguments arguments;
    arguments.error = message;
    return arguments;
}

// The options that take a value, and where it goes.
QString *valueSlot(ReportArguments &arguments, const QString &option)
{
    if (option == QLatin1String("-o") || option == QLatin1String("--output"))
        return &arguments.output;
    if (option == QLatin1String("--prepared-by"))
        return &arguments.preparedBy;
    if (option == QLatin1String("--checked-by"))
        return &arguments.checkedBy;
    if (option == QLatin1String("--note"))
        return &arguments.note;
    if (option == QLatin1String("--profile"))
        return &arguments.route;
    if (option == QLatin1String("--measurements"))
        return &arguments.measurements;
    return nullptr;
}

// A path ending in ".json" in any case counts as JSON. So does a file whose first 64 bytes, with
// leading white space trimmed, begin with '{' or '['. For example, "lines.JSON" is read as JSON,
// and so is a file named "plant.cvn" whose text starts with "  [". Anything else is decoded as a
// project file.
bool isJsonInput(const QString &path, const QByteArray &bytes)
{
    if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        return true;
    const QByteArray start = bytes.left(64).trimmed();
    return start.startsWith('{') || start.startsWith('[');
}

// `ok` is true only when at least one line was read; otherwise `message` says why.
struct LinesRead {
    bool ok = false;
    std::vector<report::ReportLine> lines;
    QString message;
};

// Calculates every line as soon as it is read, through calculatedLine. A line whose calculation
// fails is kept with its failure detail rather than ending the command, so only an unreadable or
// empty input is refused.
LinesRead readLines(const QString &path)
{
    LinesRead read;
    const QFileInfo info(path);
    QFile file(path);
    // The conditions short-circuit, so a missing path or a directory is reported without trying to
    // open it, and `why` names the first check that failed.
    if (!info.exists() || !info.isFile() || !file.open(QIODevice::ReadOnly)) {
        const QString why = !info.exists()   ? QStringLiteral("no such file")
                            : !info.isFile() ? QStringLiteral("not a file")
                                             : file.errorString();
        read.message = QStringLiteral("cannot read \"%1\": %2").arg(path, why);
        return read;
    }
    const QByteArray bytes = file.readAll();
    if (isJsonInput(path, bytes)) {
        const report::JsonLinesResult json = report::ReadJsonLines(bytes, path);
        if (!json.ok) {
            read.message = json.message;
            return read;
        }
        for (const report::JsonLine &line : json.lines)
            read.lines.push_back(calculatedLine(line.name, line.inputs));
    } else {
        const project::ProjectReadResult project =
            project::DecodeProject(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        // Any damaged record refuses the whole file and names that record's number; no partial set
        // of lines is reported.
        if (project.damage) {
            read.message = QStringLiteral("\"%1\" is not a whole project file: record %2 is damaged")
                               .arg(path)
                               .arg(project.damage->record);
            return read;
        }
        for (const project::LineRecord &line : project.lines)
            read.lines.push_back(calculatedLine(QString::fromStdString(line.name()), storedInputs(line)));
    }
    // A readable file with no lines is refused as well, so a report never has an empty line list.
    if (read.lines.empty()) {
        read.message = QStringLiteral("\"%1\" holds no line").arg(path);
        return read;
    }
    read.ok = true;
    return read;
}

}  // namespace

// Arguments that do not start with '-', a lone "-", and everything after "--" are input files. A
// long option written as "--name=value" is split at its first '=', so "--note=a=b" gives the note
// "a=b". Any other option that takes a value takes the next argument, even one that starts with
// '-'. The first wrong argument ends parsing with its message.
ReportArguments parseReportArguments(const QStringList &arguments)
{
    ReportArguments parsed;
    QStringList files;
    bool onlyFiles = false;
    bool sectionsGiven = false;
    bool modelGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (onlyFiles || argument == QLatin1String("-") || !argument.startsWith(QLatin1Char('-'))) {
            files.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        QString option = argument;
        std::optional<QString> value;
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))) {
            option = argument.section(QLatin1Char('='), 0, 0);
            value = argument.section(QLatin1Char('='), 1);
        }
        // Each of the four comparison-model options is recorded as given before its value is
        // checked. Any one of them then requires --measurements at the end.
        const bool modelOption =
            option == QLatin1String("--frictional") || option == QLatin1String("--head-holdup") ||
            option == QLatin1String("--acceleration") || option == QLatin1String("--rank");
        modelGiven = modelGiven || modelOption;
        // --frictional is a plain switch. Written as "--frictional=yes", it falls through to the
        // takesValue test, which does not list it, and is refused as an unknown option.
        if (option == QLatin1String("--frictional") && !value) {
            parsed.match.frictional = true;
            continue;
        }
        const bool takesValue =
            valueSlot(parsed, option) || option == QLatin1String("--line") ||
            option == QLatin1String("--sections") || option == QLatin1String("--paper") ||
            option == QLatin1String("--max-gradient") || option == QLatin1String("--head-holdup") ||
            option == QLatin1String("--acceleration") || option == QLatin1String("--rank");
        if (!takesValue)
            return failure(QStringLiteral("unknown option \"%1\"").arg(argument));
        // When the option is the last argument there is no value to take, so parsing fails instead
        // of reading past the end.
        if (!value) {
            if (i + 1 >= arguments.size())
                return failure(QStringLiteral("%1 needs a value").arg(option));
            value = arguments[++i];
        }
        if (option == QLatin1String("--line")) {
            parsed.lines.append(*value);
        } else if (option == QLatin1String("--sections")) {
            const std::optional<report::Sections> sections = report::ParseSections(*value);
            if (!sections)
                return failure(
                    QStringLiteral("--sections: \"%1\" is not a list of line, maps, sizing, profile, "
                                   "comparison and sources separated by commas")
                        .arg(*value));
            parsed.sections = *sections;
            sectionsGiven = true;
        } else if (option == QLatin1String("--max-gradient")) {
            const std::optional<double> gradient = units::ParseNumber(value->toStdString());
            // `!(x > 0)` also rejects NaN, and isfinite rejects infinity, so only a positive
            // finite gradient is kept.
            if (!gradient || !(*gradient > 0) || !std::isfinite(*gradient))
                return failure(
                    QStringLiteral("--max-gradient: \"%1\" is not a gradient in Pa/m above 0").arg(*value));
            parsed.maxGradient = gradient;
        } else if (option == QLatin1String("--head-holdup") || option == QLatin1String("--acceleration")) {
            // The names corvane-calc match takes.
            const bool head = option == QLatin1String("--head-holdup");
            const std::string name = value->toStdString();
            // Both name tables are searched, but only the one for the given option decides whether
            // the name is accepted and which member is set.
            const auto holdup = profile::OptionByName(profile::kHeadHoldupNames, name);
            const auto acceleration = profile::OptionByName(profile::kAccelerationNames, name);
            if (head ? !holdup : !acceleration)
                return failure(QStringLiteral("%1 takes one of: %2, not \"%3\"")
                                   .arg(option,
                                        QString::fromStdString(
                                            head ? profile::AcceptedNames(profile::kHeadHoldupNames)
                                                 : profile::AcceptedNames(profile::kAccelerationNames)),
                                        *value));
            if (head)
                parsed.match.model.headHoldup = *holdup;
            else
                parsed.match.model.acceleration = *acceleration;
        } else if (option == QLatin1String("--rank")) {
            if (*value == QLatin1String("error"))
                parsed.match.rank = matching::RankBy::meanAbsError;
            else if (*value == QLatin1String("rpf"))
                parsed.match.rank = matching::RankBy::relativePerformanceFactor;
            else
                return failure(QStringLiteral("--rank: \"%1\" is neither error nor rpf").arg(*value));
        } else if (option == QLatin1String("--paper")) {
            if (value->compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
                parsed.paper = QPageSize::A4;
            else if (value->compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
                parsed.paper = QPageSize::Letter;
            else
                return failure(QStringLiteral("--paper: \"%1\" is neither a4 nor letter").arg(*value));
        } else {
            *valueSlot(parsed, option) = *value;
        }
    }
    // Exactly one input file is accepted: none and two or more give different messages.
    if (files.size() != 1)
        return failure(files.isEmpty() ? QStringLiteral("a project file or a JSON file of lines is needed")
                                       : QStringLiteral("one input file, not %1").arg(files.size()));
    if (parsed.output.isEmpty())
        return failure(QStringLiteral("-o FILE.pdf is needed"));
    // --profile switches on the profile section only when --sections was not given. An explicit
    // list without "profile" keeps the section off even with a route. A list that names profile
    // without --profile is refused on the next line.
    if (!sectionsGiven && !parsed.route.isEmpty())
        parsed.sections.profile = true;
    if (parsed.sections.profile && parsed.route.isEmpty())
        return failure(QStringLiteral("the profile section needs a route: --profile ROUTE.csv"));
    if (modelGiven && parsed.measurements.isEmpty())
        return failure(QStringLiteral("--frictional, --head-holdup, --acceleration and --rank are the "
                                      "comparison's: they need --measurements DATA.csv"));
    // The comparison section follows the same rule with --measurements. It is applied after the
    // model-option check, so a model option without measurements is refused first.
    if (!sectionsGiven && !parsed.measurements.isEmpty())
        parsed.sections.comparison = true;
    if (parsed.sections.comparison && parsed.measurements.isEmpty())
        return failure(
            QStringLiteral("the comparison section needs measured points: --measurements DATA.csv"));
    parsed.input = files.front();
    parsed.ok = true;
    return parsed;
}

// The usage text printed for --help or -h; it lists the exit statuses the constants returned by
// runReportCommand stand for.
QString reportHelp()
{
    return QStringLiteral(
        "Usage: corvane report PROJECT.cvn|LINES.json [--line NAME]... [--sections LIST]\n"
        "                      [--max-gradient PA_PER_M] [--profile ROUTE.csv]\n"
        "                      [--measurements DATA.csv [--frictional] [--head-holdup NAME]\n"
        "                      [--acceleration NAME] [--rank error|rpf]] [--paper a4|letter]\n"
        "                      [--prepared-by TEXT] [--checked-by TEXT] [--note TEXT] -o FILE.pdf\n"
        "\n"
        "Writes the calculation report of the lines of a project file, or of lines\n"
        "given as JSON (as corvane-calc calc reads them), as a PDF. No display is\n"
        "needed.\n"
        "\n"
        "  --line NAME          only this line (repeat for more); every line by default\n"
        "  --sections LIST      of line, maps, sizing, profile, comparison, sources,\n"
        "                       separated by commas; line,maps,sources by default\n"
        "                       (and profile with --profile, comparison with\n"
        "                       --measurements)\n"
        "  --max-gradient PA_PER_M   the sizing's limit on the largest gradient, Pa/m;\n"
        "                       by default only the erosional velocity limits it\n"
        "  --profile ROUTE.csv  the route (distance, elevation) of the profile section\n"
        "  --measurements DATA.csv   measured points (as corvane-calc match reads them)\n"
        "                       for the comparison with measurements; its model as\n"
        "                       corvane-calc match takes it: --frictional,\n"
        "                       --head-holdup NAME, --acceleration NAME,\n"
        "                       --rank error|rpf\n"
        "  --paper a4|letter    the paper; by default the one of the system's locale\n"
        "  --prepared-by TEXT, --checked-by TEXT, --note TEXT   the title block's entries\n"
        "  -o, --output FILE    the PDF written; an existing file is replaced only by\n"
        "                       a whole new one\n"
        "\n"
        "Exit status: 0 when the report was written, 1 when it could not be written\n"
        "or the program's files are missing, 2 for a wrong argument, an unknown line\n"
        "or an input that cannot be read (nothing is written then).\n");
}

// Walks project::kLineFields, skipping rows without a magnitude, and reads each remaining field's
// caption, unit and decimal pattern from the window. `n` counts only the kept rows, so entry n is
// the n-th dimensional field, not the n-th row. For example, if the first row has no magnitude,
// the second row fills looks[0].
report::FieldLooks windowFieldLooks(const MainWindow &window)
{
    report::FieldLooks looks;
    std::size_t n = 0;
    for (const project::LineField &row : project::kLineFields) {
        if (row.magnitude.empty())
            continue;
        const fields::Field &field = row.control == project::Control::QuantBox1
                                         ? window.inputField(row.index)
                                         : window.resultField(row.index);
        looks[n].caption = field.property(fields::kTitulo).toString();
        looks[n].unit = field.property(fields::kMagVal).toString();
        looks[n].unitShown = row.unitBox;
        looks[n].pattern = field.property(fields::kDecimales).toString();
        ++n;
    }
    return looks;
}

// The results are kept even when a step fails; `failure` is then filled from the failed step, so
// the report can show how far the calculation got.
report::ReportLine calculatedLine(const QString &name, const engine::CaseInputs &inputs)
{
    report::ReportLine line;
    line.name = name;
    line.inputs = inputs;
    line.results = engine::CalculateCase(inputs);
    if (line.results.failedStep)
        line.failure = calculationFailureDetail(*line.results.failedStep);
    return line;
}

// Input i comes from record field kFirstInputField + i and is stored through the member pointer of
// engine::kInputFields[i]. The record's field order must therefore match that table.
engine::CaseInputs storedInputs(const project::LineRecord &line)
{
    engine::CaseInputs inputs;
    for (std::size_t i = 0; i < engine::kInputFields.size(); ++i)
        inputs.*engine::kInputFields[i].member = line.field(project::kFirstInputField + int(i)).doubleValue();
    return inputs;
}

// Fails when the pipe sizes cannot be read or when sizing::StandardPipes keeps none of them, with
// a message naming the database. The message uses '\r' as a line break, which runReportCommand
// turns into a space.
bool loadSizingPipes(const QString &databasePath, report::SizingSettings &settings, QString *error)
{
    std::vector<refdata::PipeSize> rows;
    std::string readError;
    if (!refdata::ReadPipeSizes(ui::ToPath(databasePath), rows, readError)) {
        *error = QStringLiteral("The pipe sizes cannot be read from %1.\r%2")
                     .arg(ui::Quoted(databasePath), QString::fromStdString(readError));
        return false;
    }
    settings.pipes = sizing::StandardPipes(rows);
    if (settings.pipes.empty()) {
        *error = QStringLiteral("%1 holds no pipe with a wall thickness.").arg(ui::Quoted(databasePath));
        return false;
    }
    return true;
}

// Returns the exit status described in reportHelp. Messages go to `err`; only the help text and
// the final page count go to `out`.
int runReportCommand(const QStringList &arguments, const QString &programDir, QTextStream &out,
                     QTextStream &err)
{
    // -h or --help anywhere in the arguments shows the help before parsing, even where it would be
    // an option's value, as in "--note -h".
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        out << reportHelp();
        return kReportWritten;
    }
    const ReportArguments parsed = parseReportArguments(arguments);
    if (!parsed.ok) {
        err << "corvane report: " << parsed.error << "\nTry 'corvane report --help'.\n";
        return kReportBadArguments;
    }
    // The lines are read and calculated before the route, measurements and line names are checked,
    // so an unreadable input is reported first.
    LinesRead read = readLines(parsed.input);
    if (!read.ok) {
        err << "corvane report: " << read.message << '\n';
        return kReportBadArguments;
    }
    // The report never replaces the file it reports on.
    const QFileInfo input(parsed.input);
    const QFileInfo output(parsed.output);
    // The output is compared only when it already exists, since a canonical path needs an existing
    // file. Resolving links catches a different spelling of the same file.
    if (output.exists() && output.canonicalFilePath() == input.canonicalFilePath()) {
        err << "corvane report: the output \"" << parsed.output << "\" is the input file\n";
        return kReportBadArguments;
    }

    report::ProfileSettings profile;
    if (!parsed.route.isEmpty()) {
        std::ifstream file(ui::ToPath(parsed.route), std::ios::binary);
        const QFileInfo info(parsed.route);
        if (!info.isFile() || !file) {
            err << "corvane report: cannot read the route \"" << parsed.route << "\": "
                << (!info.exists() ? QStringLiteral("no such file") : QStringLiteral("not a readable file"))
                << '\n';
            return kReportBadArguments;
        }
        // A route that ReadRouteCsv reports a problem with is refused with its description; only
        // the file name, not the full path, is kept for the report.
        const profile::RouteRead route = profile::ReadRouteCsv(file);
        if (route.problem) {
            err << "corvane report: the route \"" << parsed.route
                << "\" is refused: " << QString::fromStdString(profile::DescribeProblem(route)) << '\n';
            return kReportBadArguments;
        }
        profile.route = route.points;
        profile.routeName = info.fileName();
    }

    report::ComparisonSettings comparison;
    if (!parsed.measurements.isEmpty()) {
        // Only a regular file is read: a FIFO or a device would block.
        const QFileInfo info(parsed.measurements);
        std::ifstream file(ui::ToPath(parsed.measurements), std::ios::binary);
        if (!info.isFile() || !file) {
            err << "corvane report: cannot read the measured points \"" << parsed.measurements << "\": "
                << (!info.exists() ? QStringLiteral("no such file") : QStringLiteral("not a readable file"))
                << '\n';
            return kReportBadArguments;
        }
        // Measured points with a problem are refused with its description. The parsed model
        // options go with the data into the comparison settings.
        matching::DataRead data = matching::ReadMeasuredData(file);
        if (data.problem) {
            err << "corvane report: the measured points \"" << parsed.measurements
                << "\" are refused: " << QString::fromStdString(matching::DescribeProblem(*data.problem))
                << '\n';
            return kReportBadArguments;
        }
        comparison = {info.fileName(), std::move(data.data), parsed.match};
    }

    // Without --line every line is reported in file order. Otherwise lines follow the order of the
    // --line options, a repeated name gives a repeated line, and a name held by several lines
    // picks the first of them. An unknown name lists all the file's line names.
    std::vector<report::ReportLine> chosen;
    if (parsed.lines.isEmpty()) {
        chosen = std::move(read.lines);
    } else {
        for (const QString &name : parsed.lines) {
            const auto found =
                std::find_if(read.lines.begin(), read.lines.end(),
                             [&name](const report::ReportLine &line) { return line.name == name; });
            if (found == read.lines.end()) {
                QStringList names;
                for (const report::ReportLine &line : read.lines)
                    names.append(QLatin1Char('"') + line.name + QLatin1Char('"'));
                err << "corvane report: no line \"" << name << "\" in \"" << parsed.input
                    << "\"; its lines are " << names.join(QStringLiteral(", ")) << '\n';
                return kReportBadArguments;
            }
            chosen.push_back(*found);
        }
    }

    QString error;
    // The reference database is looked up only once all input checks have passed, so a missing
    // database returns kReportNotWritten rather than a bad-argument status.
    const QString databasePath = findReferenceDatabase(programDir, &error);
    if (databasePath.isEmpty()) {
        err << "corvane report: " << error.replace(QLatin1Char('\r'), QLatin1Char(' ')) << '\n';
        return kReportNotWritten;
    }
    // The window, never shown, tells how each value is shown.
    fields::FieldFactory factory(programDir);
    ui::QtDialogs dialogs;
    // Creating the window restores the fields' stored design settings, which windowFieldLooks
    // reads below; if a field library or database is missing, no report is written.
    const std::unique_ptr<MainWindow> window = MainWindow::create(factory, dialogs, &error);
    if (!window) {
        err << "corvane report: " << error.replace(QLatin1Char('\r'), QLatin1Char(' ')) << '\n';
        return kReportNotWritten;
    }

    report::ReportRequest request;
    // Pipe sizes are loaded only when the sizing section is requested. An empty maxGradient leaves
    // the sizing limited only by the erosional velocity, as the help text says.
    if (parsed.sections.sizing) {
        if (!loadSizingPipes(databasePath, request.sizing, &error)) {
            error = QString::fromUtf8(report::kNotWritten) + error;
            err << "corvane report: " << error.replace(QLatin1Char('\r'), QLatin1Char(' ')) << '\n';
            return kReportNotWritten;
        }
        request.sizing.criteria.maxGradient = parsed.maxGradient;
    }
    request.profile = std::move(profile);
    request.comparison = std::move(comparison);
    request.title.projectFile = input.fileName();
    request.title.program = QStringLiteral("Corvane ") + programVersion();
    request.title.made = QDateTime::currentDateTime();
    request.title.preparedBy = parsed.preparedBy;
    request.title.checkedBy = parsed.checkedBy;
    request.title.note = parsed.note;
    request.looks = windowFieldLooks(*window);
    request.lines = std::move(chosen);
    request.sections = parsed.sections;
    // Without --paper, the page size follows the system locale.
    request.pageSize = parsed.paper.value_or(report::PageSizeFor(QLocale::system()));
    // The report is written only at this point, and the count of pages written is printed on
    // success.
    const report::ReportWriteResult written = report::WriteReport(request, parsed.output);
    if (!written.ok) {
        QString message = written.message;
        err << "corvane report: " << message.replace(QLatin1Char('\r'), QLatin1Char(' ')) << '\n';
        return kReportNotWritten;
    }
    out << "corvane report: " << written.pages << " pages written to \"" << parsed.output << "\"\n";
    return kReportWritten;
}

}  // namespace corvane::app
