// The calculation report checked as a reader checks it: the example lines
// are typed into the window, calculated and saved as a project; the report
// of that project (written by "corvane report" and by File > Report…) is
// turned back into text by poppler's pdftotext, and every line name, every
// input and every result must be found there exactly as the window shows
// it. pdfinfo gives the page count and title, pdffonts the embedded fonts.
// The comparison with measurements is read back against the Compare with
// Measurements window's own table: every row, cell for cell.

#include <ctime>
#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardItemModel>
#include <QTextStream>

#include "app/calculationfailure.h"
#include "app/reportcommand.h"
#include "app/reportdialog.h"
#include "app/startup.h"
#include "matching/matchingwindow.h"
#include "profile/lineprofile.h"
#include "profile/profilewindow.h"
#include "profile/route.h"
#include "project/linefields.h"
#include "report/linesjson.h"
#include "sizing/linesizing.h"
#include "tests/app/mainwindowfixture.h"

namespace corvane::app::testing {
namespace {

struct ToolRun {
    int status = -1;
    QString out;
};

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

// The document's text with every run of blanks and line ends as one space;
// with `layout`, the cells of a table's row in one run, as they stand.
QString pdfText(const QString &pdf, bool layout = false)
{
    QStringList arguments{pdf, QStringLiteral("-")};
    if (layout)
        arguments.prepend(QStringLiteral("-layout"));
    const ToolRun run = runTool(QStringLiteral("pdftotext"), arguments);
    EXPECT_EQ(run.status, 0) << "pdftotext failed on " << pdf.toStdString();
    return run.out.simplified();
}

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The measured points of the examples.
const QString kData = QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/matching-synthetic.csv");

std::vector<report::JsonLine> exampleLines()
{
    std::vector<report::JsonLine> lines;
    for (const char *name : {"air-water.json", "gas-condensate.json"}) {
        const QString path = QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/") + QLatin1String(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const report::JsonLinesResult read = report::ReadJsonLines(file.readAll(), path);
        EXPECT_TRUE(read.ok) << read.message.toStdString();
        lines.insert(lines.end(), read.lines.begin(), read.lines.end());
    }
    return lines;
}

class ReportTest : public LineCommandsFixture {
public:
    void SetUp() override
    {
        // The dialog's remembered entries go to a settings folder of the test.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        LineCommandsFixture::SetUp();
    }

    // Types each example line into the window, calculates it, defines it
    // and keeps what the window shows for it; then saves the project.
    void defineExampleProject()
    {
        for (const report::JsonLine &line : exampleLines()) {
            for (int i = 0; i < kInputFieldCount; ++i)
                ASSERT_TRUE(window->inputField(i)
                                .setProperty(fields::kValorSI, line.inputs.*engine::kInputFields[i].member)
                                .ok());
            calculate();
            defineLine(line.name);
            names << line.name;
            QStringList texts;
            for (const project::LineField &row : project::kLineFields) {
                if (row.control == project::Control::Label) {
                    texts << caption(row.name.data());
                    continue;
                }
                if (row.magnitude.empty())
                    continue;
                fields::Field &field = row.control == project::Control::QuantBox1
                                           ? window->inputField(row.index)
                                           : window->resultField(row.index);
                QString text = valueBox(field)->text();
                if (row.unitBox)
                    text += QLatin1Char(' ') + unit(field);
                else if (row.result && engine::isFraction(*row.result))
                    text += QStringLiteral(" %");
                texts << text;
            }
            shown.push_back(texts);
        }
        dialogs.fileAnswers.push_back(path("examples.cvn"));
        window->SaveasT_Click();
        ASSERT_TRUE(QFile::exists(path("examples.cvn")));
    }

    // Every line name and every value the window showed, in the text.
    void expectEveryValue(const QString &text, std::size_t lines)
    {
        ASSERT_EQ(shown.size(), lines);
        for (std::size_t n = 0; n < lines; ++n) {
            EXPECT_TRUE(text.contains(names[qsizetype(n)])) << names[qsizetype(n)].toStdString();
            for (const QString &value : shown[n]) {
                ASSERT_FALSE(value.trimmed().isEmpty())
                    << "line " << n << ": the window shows an empty field";
                EXPECT_TRUE(text.contains(value)) << "line " << n << ": " << value.toStdString();
            }
        }
    }

    int runCommand(const QStringList &arguments, QString *errors = nullptr)
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int status =
            runReportCommand(arguments, QCoreApplication::applicationDirPath(), outStream, errStream);
        errStream.flush();
        if (errors)
            *errors = err;
        return status;
    }

    QStringList names;
    std::vector<QStringList> shown;
};

TEST_F(ReportTest, TheCommandsReportShowsEveryInputAndResultAsTheWindowDoes)
{
    defineExampleProject();
    const QString pdf = path("examples.pdf");
    QString errors;
    ASSERT_EQ(runCommand({path("examples.cvn"), QStringLiteral("--paper"), QStringLiteral("a4"),
                          QStringLiteral("--prepared-by"), QStringLiteral("A. Engineer"),
                          QStringLiteral("-o"), pdf},
                         &errors),
              kReportWritten)
        << errors.toStdString();
    const QString text = pdfText(pdf);
    expectEveryValue(text, 3);
    EXPECT_TRUE(text.contains(QStringLiteral("examples.cvn")));
    EXPECT_TRUE(text.contains(QStringLiteral("A. Engineer")));
    EXPECT_TRUE(text.contains(QStringLiteral("Corvane ") + QStringLiteral(CORVANE_VERSION)));
    // Two pages a line and the sources: "page N of M" on each.
    EXPECT_TRUE(text.contains(QStringLiteral("page 1 of 7")));
    EXPECT_TRUE(text.contains(QStringLiteral("page 7 of 7")));
    // The methods' sources as the guide cites them.
    EXPECT_TRUE(text.contains(QStringLiteral("H. D. Beggs, J. P. Brill")));

    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages: +7\n"))))
        << info.out.toStdString();
    EXPECT_TRUE(
        info.out.contains(QRegularExpression(QStringLiteral("Title: +Calculation report: examples.cvn\n"))))
        << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Page size: +595.* x 842.*"))))
        << info.out.toStdString();

    // Every font is embedded: column "emb" of pdffonts says "yes".
    const ToolRun fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    const QStringList rows = fonts.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty()) << fonts.out.toStdString();
    for (const QString &row : rows)
        EXPECT_TRUE(row.contains(QRegularExpression(QStringLiteral(" yes +(yes|no) +(yes|no) +\\d+ +\\d+$"))))
            << row.toStdString();
}

TEST_F(ReportTest, AFailedStepIsGivenInTheWindowsWords)
{
    // No gas: the Eaton step cannot be computed, as in data/examples/lines.csv.
    report::JsonLine line = exampleLines().front();
    line.inputs.gasMassFraction = 0;
    const report::ReportLine reported = calculatedLine(QStringLiteral("Water only"), line.inputs);
    ASSERT_TRUE(reported.results.failedStep);
    EXPECT_EQ(reported.failure, calculationFailureDetail(*reported.results.failedStep));

    report::ReportRequest request;
    request.looks = windowFieldLooks(*window);
    request.lines = {reported};
    request.sections = {true, false, false};
    const QString pdf = path("water.pdf");
    ASSERT_TRUE(report::WriteReport(request, pdf).ok);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(
        QStringLiteral("The calculation stopped at step %1").arg(*reported.results.failedStep)));
    EXPECT_TRUE(text.contains(reported.failure)) << reported.failure.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("unsaved")));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

TEST_F(ReportTest, FiftyLinesAreWrittenInUnderTwoSeconds)
{
    const std::vector<report::JsonLine> examples = exampleLines();
    report::ReportRequest request;
    request.title.program = QStringLiteral("Corvane");
    request.looks = windowFieldLooks(*window);
    for (int n = 0; n < 50; ++n) {
        const report::JsonLine &line = examples[std::size_t(n) % examples.size()];
        request.lines.push_back(calculatedLine(QStringLiteral("Line %1").arg(n + 1), line.inputs));
    }
    // The processor time of the writing is measured: the machines that run
    // the tests are shared, and their wall-clock time says more about the
    // other jobs than about the report.
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = processorSeconds();
    const report::ReportWriteResult written = report::WriteReport(request, path("fifty.pdf"));
    const double cpu = processorSeconds() - cpuStart;
    const qint64 wallMs = timer.elapsed();
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_EQ(written.pages, 101);
    RecordProperty("report_50_lines_cpu_ms", int(cpu * 1000));
    std::printf("report of 50 lines (101 pages): %.0f ms of processor time, %lld ms wall-clock\n", cpu * 1000,
                static_cast<long long>(wallMs));
    // A build with the address sanitizer runs several times slower; its time
    // says nothing about the report's.
    if (!kAddressSanitizer)
        EXPECT_LT(cpu, 2.0);
}

TEST_F(ReportTest, TheCommandRefusesWhatItCannotReportAndWritesNothing)
{
    defineExampleProject();
    const QString pdf = path("refused.pdf");
    const QString project = path("examples.cvn");
    const QString json = QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/air-water.json");
    writeFile(path("bad.json"), QByteArrayLiteral("[{\"name\": \"x\", \"massFlow\": \"two\"}]"));
    // clang-format off
    const std::vector<QStringList> cases = {
        {project, QStringLiteral("--line"), QStringLiteral("No such line"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--sections"), QStringLiteral("line,graphs"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--paper"), QStringLiteral("a3"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--max-gradient"), QStringLiteral("-5"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--sections"), QStringLiteral("line,profile"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--profile"), path("no-route.csv"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--profile"), path("bad.json"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--measurements"), path("no-data.csv"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--measurements"), path("bad.json"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--measurements"), dir.path(), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--measurements"), kData, QStringLiteral("--rank"), QStringLiteral("best"),
         QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--measurements"), kData, QStringLiteral("--head-holdup"),
         QStringLiteral("heavy"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--rank"), QStringLiteral("rpf"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--sections"), QStringLiteral("line,comparison"), QStringLiteral("-o"), pdf},
        {project, QStringLiteral("--no-such-option"), QStringLiteral("-o"), pdf},
        {project},
        {path("missing.cvn"), QStringLiteral("-o"), pdf},
        {dir.path(), QStringLiteral("-o"), pdf},
        {path("bad.json"), QStringLiteral("-o"), pdf},
        {project, json, QStringLiteral("-o"), pdf},
        {project, QStringLiteral("-o"), project},
    };
    // clang-format on
    const QByteArray projectBytes = bytesOf(project);
    for (const QStringList &arguments : cases) {
        QString errors;
        EXPECT_EQ(runCommand(arguments, &errors), kReportBadArguments) << arguments.join(' ').toStdString();
        EXPECT_TRUE(errors.startsWith(QStringLiteral("corvane report: "))) << errors.toStdString();
        EXPECT_FALSE(QFile::exists(pdf)) << arguments.join(' ').toStdString();
    }
    EXPECT_EQ(bytesOf(project), projectBytes);
}

TEST_F(ReportTest, ChosenLinesAndAJsonFileOfLines)
{
    defineExampleProject();
    const QString pdf = path("two.pdf");
    ASSERT_EQ(runCommand({path("examples.cvn"), QStringLiteral("--line"), names[2], QStringLiteral("--line"),
                          names[0], QStringLiteral("--sections=line"), QStringLiteral("-o"), pdf}),
              kReportWritten);
    QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(names[0]));
    EXPECT_TRUE(text.contains(names[2]));
    EXPECT_FALSE(text.contains(names[1]));
    EXPECT_TRUE(text.contains(QStringLiteral("page 2 of 2")));
    // The chosen order is the report's order.
    EXPECT_LT(text.indexOf(names[2]), text.indexOf(names[0]));

    ASSERT_EQ(runCommand({QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/air-water.json"),
                          QStringLiteral("-o"), pdf}),
              kReportWritten);
    text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("air-water.json")));
    for (qsizetype n = 0; n < 2; ++n)
        for (const QString &value : shown[std::size_t(n)])
            EXPECT_TRUE(text.contains(value)) << value.toStdString();
}

TEST_F(ReportTest, TheSizingSectionNamesThePipeTheSizingChooses)
{
    const report::JsonLine line = exampleLines().back();
    report::SizingSettings settings;
    QString error;
    const QString database = findReferenceDatabase(QCoreApplication::applicationDirPath(), &error);
    ASSERT_TRUE(loadSizingPipes(database, settings, &error)) << error.toStdString();
    // clang-format off
    const std::vector<std::optional<double>> limits = {std::nullopt, 200.0, 20.0};
    // clang-format on
    for (const std::optional<double> &limit : limits) {
        settings.criteria.maxGradient = limit;
        const std::vector<sizing::SizingRow> rows =
            sizing::SizeLine(line.inputs, settings.pipes, settings.erosionalC);
        const std::optional<std::size_t> smallest = sizing::SmallestMeeting(rows, settings.criteria);
        ASSERT_TRUE(smallest);
        QStringList arguments{QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/gas-condensate.json"),
                              QStringLiteral("--sections"), QStringLiteral("sizing"), QStringLiteral("-o"),
                              path("sizing.pdf")};
        if (limit)
            arguments << QStringLiteral("--max-gradient") << QString::number(*limit);
        QString errors;
        ASSERT_EQ(runCommand(arguments, &errors), kReportWritten) << errors.toStdString();
        const QString text = pdfText(path("sizing.pdf"));
        const sizing::Pipe &pipe = rows[*smallest].pipe;
        EXPECT_TRUE(
            text.contains(QStringLiteral("Smallest pipe that meets them: %1 %2,")
                              .arg(QString::fromStdString(pipe.nps), QString::fromStdString(pipe.schedule))))
            << pipe.nps << " " << pipe.schedule;
        EXPECT_EQ(text.count(QStringLiteral("yes, the smallest")), 1);
        EXPECT_EQ(text.contains(QStringLiteral("at most %1 Pa/m").arg(limit.value_or(0))), limit.has_value());
    }
}

TEST_F(ReportTest, TheProfileSectionGivesEachMethodsPressuresAsThePressureFieldShowsThem)
{
    const report::JsonLine line = exampleLines().back();
    const QString routePath = QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/hilly-route.csv");
    std::ifstream file(routePath.toStdString());
    const profile::RouteRead route = profile::ReadRouteCsv(file);
    ASSERT_FALSE(route.problem);
    const profile::LineProfile marched = profile::CalculateProfile(line.inputs, route.points, {});
    ASSERT_EQ(marched.methods.size(), engine::kGradients.size());

    QString errors;
    ASSERT_EQ(runCommand({QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/gas-condensate.json"),
                          QStringLiteral("--profile"), routePath, QStringLiteral("-o"), path("profile.pdf")},
                         &errors),
              kReportWritten)
        << errors.toStdString();
    const QString text = pdfText(path("profile.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Route hilly-route.csv: %1 points").arg(route.points.size())));
    // Each method's row: its inlet and outlet pressure as the window's
    // pressure field would show them.
    fields::Field &pressure = window->inputField(2);
    const auto shownPressure = [&](double pa) {
        EXPECT_TRUE(pressure.setProperty(fields::kValorSI, pa).ok());
        return valueBox(pressure)->text();
    };
    for (const profile::MethodProfile &method : marched.methods) {
        ASSERT_TRUE(method.inletGaugePressure && method.outletGaugePressure);
        const QString row = QString::fromUtf8(engine::resultInfo(method.method).caption.data())
                                .left(qsizetype(engine::resultInfo(method.method).caption.size())) +
                            QLatin1Char(' ') + shownPressure(*method.inletGaugePressure) + QLatin1Char(' ') +
                            shownPressure(*method.outletGaugePressure);
        EXPECT_TRUE(text.contains(row)) << row.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("page 4 of 4")));  // line, maps, profile, sources
}

TEST_F(ReportTest, TheLineProfilesReportButtonReportsTheLineWithItsProfile)
{
    enterAirWaterLine();
    nombre()->setEditText(QStringLiteral("Profiled line"));
    const QString pdf = path("profile-window.pdf");
    dialogs.fileAnswers.push_back(pdf);
    dialogs.onModal = [](QDialog &dialog) {
        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("Report"));
        EXPECT_NE(button, nullptr);
        if (button)
            button->click();
        return int(QDialog::Rejected);
    };
    window->LineProfile_Click();
    ASSERT_EQ(dialogs.informations.size(), 1u) << lastMessage().toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Line profile")));
    EXPECT_TRUE(text.contains(QStringLiteral("Profiled line")));
    EXPECT_TRUE(text.contains(QStringLiteral("Route (unnamed): 2 points, 1000 m long")));
    EXPECT_TRUE(text.contains(QStringLiteral("page 2 of 2")));  // the line and its profile
}

// The profile's settings say whether a calibration's multipliers were
// applied, and which.
TEST_F(ReportTest, TheProfileSettingsNameTheMultipliersApplied)
{
    const report::JsonLine line = exampleLines().front();
    report::ReportRequest request;
    request.lines.push_back({line.name, line.inputs, engine::CalculateCase(line.inputs), {}, std::nullopt});
    request.sections.profile = true;
    request.profile.route = {{0, 0}, {500, 5}, {1000, 0}};
    for (const bool calibrated : {false, true}) {
        if (calibrated)
            request.profile.options.multipliers[4] = profile::Multipliers{1.2, 0.8};  // Beggs-Brill
        const report::ReportPdf rendered = report::RenderReport(request);
        const QString pdf = path(calibrated ? "calibrated.pdf" : "uncalibrated.pdf");
        writeFile(pdf, rendered.bytes);
        const QString text = pdfText(pdf);
        EXPECT_EQ(text.contains(QStringLiteral("no calibration applied")), !calibrated);
        EXPECT_EQ(text.contains(QStringLiteral(
                      "calibrated, the friction and head multipliers: Beggs-Brill c_F 1.2, c_H 0.8")),
                  calibrated)
            << text.toStdString();
    }
}

TEST_F(ReportTest, FileReportWritesTheChosenLinesAndRemembersTheTitleBlock)
{
    defineExampleProject();
    const auto fill = [&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("ReportDialog"));
        dialog.findChild<QListWidget *>(QStringLiteral("ReportLines"))->item(1)->setCheckState(Qt::Checked);
        dialog.findChild<QListWidget *>(QStringLiteral("ReportLines"))->item(2)->setCheckState(Qt::Checked);
        EXPECT_TRUE(dialog.findChild<QRadioButton *>(QStringLiteral("ReportChosenLines"))->isChecked());
        dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionSources"))->setChecked(false);
        dialog.findChild<QLineEdit *>(QStringLiteral("ReportPreparedBy"))
            ->setText(QStringLiteral("P. Preparer"));
        dialog.findChild<QLineEdit *>(QStringLiteral("ReportCheckedBy"))
            ->setText(QStringLiteral("C. Checker"));
        dialog.findChild<QLineEdit *>(QStringLiteral("ReportNote"))
            ->setText(QStringLiteral("For the review."));
        return int(QDialog::Accepted);
    };
    dialogs.onModal = fill;
    const QString pdf = path("chosen.pdf");
    writeFile(pdf, QByteArrayLiteral("old"));
    dialogs.fileAnswers.push_back(pdf);
    dialogs.answers.push_back(ui::Answer::Replace);  // the file exists: asked before it is replaced
    window->Report_Click();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    ASSERT_EQ(dialogs.informations.size(), 1u) << lastMessage().toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("P. Preparer")));
    EXPECT_TRUE(text.contains(QStringLiteral("C. Checker")));
    EXPECT_TRUE(text.contains(QStringLiteral("For the review.")));
    EXPECT_TRUE(text.contains(QStringLiteral("page 4 of 4")));
    for (const std::size_t n : {std::size_t(1), std::size_t(2)})
        for (const QString &value : shown[n])
            EXPECT_TRUE(text.contains(value)) << value.toStdString();
    EXPECT_FALSE(text.contains(names[0]));

    // The next report's dialog starts with the same entries.
    dialogs.onModal = [](QDialog &dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("ReportPreparedBy"))->text(),
                  QStringLiteral("P. Preparer"));
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("ReportNote"))->text(),
                  QStringLiteral("For the review."));
        EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionSources"))->isChecked());
        return int(QDialog::Rejected);
    };
    window->Report_Click();
    EXPECT_EQ(dialogs.fileRequests.size(), 2u);  // the project's Save As and the first report only
}

TEST_F(ReportTest, AFailedWriteLeavesTheOldFileAndIsTold)
{
    dialogs.onModal = [](QDialog &) { return int(QDialog::Accepted); };
    const QString pdf = path("no-folder/report.pdf");
    dialogs.fileAnswers.push_back(pdf);
    window->Report_Click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("The report was not written.\r")))
        << lastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The statistics rows of the Compare with Measurements window as the
// report's two tables give them: each method, its rank, n, failed, the
// errors and differences and the factor; then each method, its rank, the
// RMS error, the shares within 10, 20 and 30 % and the fit factor. Cells in the
// window's order (kStatisticsColumns after the first four).
QStringList windowRows(const matching::MatchingWindow &compare)
{
    QStringList rows;
    const QStandardItemModel *model = compare.statisticsModel();
    const auto row = [&](int r, std::initializer_list<int> columns) {
        QStringList cells;
        for (const int c : columns)
            cells << model->item(r, c)->text();
        return cells.join(QLatin1Char(' '));
    };
    for (int r = 0; r < model->rowCount(); ++r)
        rows << row(r, {0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15});
    for (int r = 0; r < model->rowCount(); ++r)
        rows << row(r, {0, 1, 7, 8, 9, 10, 11});
    return rows;
}

TEST_F(ReportTest, TheComparisonSectionShowsTheStatisticsAsTheCompareWindowDoes)
{
    const auto indexOf = [](const auto &names, std::string_view name) {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].name == name)
                return int(i);
        ADD_FAILURE() << name;
        return 0;
    };
    struct Case {
        bool byFactor;
        const char *headHoldup;
        const char *acceleration;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {false, "beggs-brill", "homogeneous"},
        {true,  "no-slip",     "none"},
    };
    // clang-format on
    for (const Case &c : cases) {
        matching::MatchingWindow compare(dialogs, window.get());
        ASSERT_TRUE(compare.openFile(kData));
        compare.rank()->setCurrentIndex(c.byFactor ? 1 : 0);
        compare.findChild<QComboBox *>(QStringLiteral("HeadHoldup"))
            ->setCurrentIndex(indexOf(profile::kHeadHoldupNames, c.headHoldup));
        compare.findChild<QComboBox *>(QStringLiteral("Acceleration"))
            ->setCurrentIndex(indexOf(profile::kAccelerationNames, c.acceleration));
        compare.setQuantity(matching::MatchingWindow::Quantity::Gradient);
        const QStringList gradients = windowRows(compare);
        compare.setQuantity(matching::MatchingWindow::Quantity::Holdup);
        const QStringList holdups = windowRows(compare);
        ASSERT_EQ(gradients.size(), qsizetype(2 * matching::kGradientMethods.size()));
        ASSERT_EQ(holdups.size(), qsizetype(2 * matching::kHoldupMethods.size()));

        const QString pdf = path("comparison.pdf");
        QString errors;
        ASSERT_EQ(runCommand({QStringLiteral(CORVANE_SOURCE_DIR "/data/examples/air-water.json"),
                              QStringLiteral("--measurements"), kData, QStringLiteral("--rank"),
                              QLatin1String(c.byFactor ? "rpf" : "error"), QStringLiteral("--head-holdup"),
                              QLatin1String(c.headHoldup), QStringLiteral("--acceleration"),
                              QLatin1String(c.acceleration), QStringLiteral("-o"), pdf},
                             &errors),
                  kReportWritten)
            << errors.toStdString();
        const QString text = pdfText(pdf, true);
        EXPECT_TRUE(text.contains(QStringLiteral("Data file matching-synthetic.csv: ")));
        EXPECT_TRUE(text.contains(QStringLiteral("Ranked by: %1.")
                                      .arg(c.byFactor ? QStringLiteral("relative performance factor")
                                                      : QStringLiteral("mean absolute error"))));
        const auto caption = [](const auto &names, std::string_view name) {
            const auto &row = names[std::size_t(
                std::find_if(names.begin(), names.end(), [&](const auto &r) { return r.name == name; }) -
                names.begin())];
            return QString::fromUtf8(row.caption.data(), qsizetype(row.caption.size()));
        };
        EXPECT_TRUE(text.contains(QStringLiteral("head holdup: %1; acceleration: %2.")
                                      .arg(caption(profile::kHeadHoldupNames, c.headHoldup),
                                           caption(profile::kAccelerationNames, c.acceleration))));
        // Every method's row with the window's digits, in the window's order.
        qsizetype from = 0;
        for (const QString &row : gradients + holdups) {
            const qsizetype at = text.indexOf(row, from);
            EXPECT_GE(at, 0) << row.toStdString();
            if (at >= 0)
                from = at;
        }
        // The two lines and their maps, the gradients, the holdups and the sources.
        EXPECT_TRUE(text.contains(QStringLiteral("page 7 of 7")));
    }
}

TEST_F(ReportTest, TheCompareWindowsReportWritesItsComparisonAndFileReportOffersItAgain)
{
    const QString pdf = path("comparison.pdf");
    writeFile(pdf, QByteArrayLiteral("old"));
    dialogs.fileAnswers.push_back(pdf);
    dialogs.answers.push_back(ui::Answer::Replace);  // the file exists: asked before it is replaced
    dialogs.fileAnswers.push_back(path("no-folder/comparison.pdf"));
    dialogs.onModal = [&](QDialog &dialog) {
        auto *compare = qobject_cast<matching::MatchingWindow *>(&dialog);
        EXPECT_TRUE(compare);
        if (!compare)
            return int(QDialog::Rejected);
        auto *button = compare->findChild<QPushButton *>(QStringLiteral("Report"));
        EXPECT_TRUE(button && !button->isHidden() && !button->isEnabled());
        EXPECT_TRUE(compare->openFile(kData));
        EXPECT_TRUE(button && button->isEnabled());
        compare->rank()->setCurrentIndex(1);
        if (button) {
            button->click();  // written over the old file
            button->click();  // no such folder: not written
        }
        return int(QDialog::Rejected);
    };
    window->CompareMeasurements_Click();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    ASSERT_EQ(dialogs.informations.size(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("The report was not written.\r")))
        << lastMessage().toStdString();
    EXPECT_FALSE(QFile::exists(path("no-folder/comparison.pdf")));
    QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Comparison with measurements: pressure gradient")));
    EXPECT_TRUE(text.contains(QStringLiteral("Comparison with measurements: liquid holdup")));
    EXPECT_TRUE(text.contains(QStringLiteral("Data file matching-synthetic.csv: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ranked by: relative performance factor.")));
    EXPECT_TRUE(text.contains(QStringLiteral("page 2 of 2")));
    const ToolRun info = runTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.out.contains(
        QRegularExpression(QStringLiteral("Title: +Calculation report: matching-synthetic.csv\n"))))
        << info.out.toStdString();

    // File > Report… offers the comparison the window closed with; no
    // profile was set up.
    dialogs.onModal = [](QDialog &dialog) {
        auto *comparison = dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionComparison"));
        auto *profile = dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionProfile"));
        EXPECT_TRUE(comparison && profile);
        if (!comparison || !profile)
            return int(QDialog::Rejected);
        EXPECT_TRUE(comparison->isEnabled());
        EXPECT_TRUE(comparison->text().contains(QStringLiteral("matching-synthetic.csv")));
        EXPECT_FALSE(profile->isEnabled());
        for (const char *name : {"ReportSectionLine", "ReportSectionMaps", "ReportSectionSources"})
            dialog.findChild<QCheckBox *>(QLatin1String(name))->setChecked(false);
        comparison->setChecked(true);
        return int(QDialog::Accepted);
    };
    dialogs.fileAnswers.push_back(path("again.pdf"));
    window->Report_Click();
    ASSERT_EQ(dialogs.informations.size(), 2u) << lastMessage().toStdString();
    text = pdfText(path("again.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Ranked by: relative performance factor.")));
    EXPECT_TRUE(text.contains(QStringLiteral("page 2 of 2")));
}

TEST_F(ReportTest, FileReportGivesTheProfileSetUpForALine)
{
    enterAirWaterLine();
    nombre()->setEditText(QStringLiteral("Profiled line"));
    // Before the Line Profile window was opened there is no profile to give.
    dialogs.onModal = [](QDialog &dialog) {
        EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionProfile"))->isEnabled());
        EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionComparison"))->isEnabled());
        return int(QDialog::Rejected);
    };
    window->Report_Click();
    // A route typed into the Line Profile window is what the line keeps.
    dialogs.onModal = [](QDialog &dialog) {
        auto *profile = qobject_cast<profile::ProfileWindow *>(&dialog);
        EXPECT_TRUE(profile);
        if (profile)
            profile->routeModel().setRoute({{0, 0}, {800, 5}, {2500, 12}});
        return int(QDialog::Rejected);
    };
    window->LineProfile_Click();

    dialogs.onModal = [](QDialog &dialog) {
        auto *profile = dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionProfile"));
        EXPECT_TRUE(profile->isEnabled());
        EXPECT_TRUE(profile->text().contains(QStringLiteral("Profiled line")))
            << profile->text().toStdString();
        profile->setChecked(true);
        dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionLine"))->setChecked(true);
        dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionSizing"))->setChecked(false);
        dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionMaps"))->setChecked(false);
        dialog.findChild<QCheckBox *>(QStringLiteral("ReportSectionSources"))->setChecked(false);
        return int(QDialog::Accepted);
    };
    dialogs.fileAnswers.push_back(path("profiled.pdf"));
    window->Report_Click();
    ASSERT_EQ(dialogs.informations.size(), 1u) << lastMessage().toStdString();
    const QString text = pdfText(path("profiled.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Line profile")));
    EXPECT_TRUE(text.contains(QStringLiteral("Route (unnamed): 3 points, 2500 m long")));
    EXPECT_TRUE(text.contains(QStringLiteral("page 2 of 2")));  // the line and its profile
}

}  // namespace
}  // namespace corvane::app::testing
