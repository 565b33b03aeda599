// The line-sizing window with the real field libraries and the built
// reference database: the table as the core computes it in the units the
// fields show, the criteria as the user types them, the turndown of the
// selected pipe, and what is copied and saved.

#include "sizing/sizingwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "charts/chartwindow.h"
#include "engine/calculatecase.h"
#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "refdata/referencedb.h"
#include "sizing/gradientplot.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/sqlscratch.h"
#include "tests/support/tempdir.h"
#include "ui/shownnumber.h"
#include "units/unitconvert.h"

namespace corvane::sizing {
namespace {

using engine::CaseInputs;
using ui::ShownNumber;
using ui::TextForm;

// The air-water example line with 20 % gas by mass: the smaller pipes fail
// at the Hughmark step, the larger ones calculate.
constexpr CaseInputs kLine{2.0,    293.15, 500000.0, 101325.0, 998.0, 0.001,   0.072,
                           0.0779, 0.0055, 4.6e-05,  0.0,      7.0,   1.8e-05, 0.2};

// Finds the reference database starting from the test executable's folder; the last test expects
// "not found" when the path is empty.
QString DatabasePath()
{
    return QString::fromStdString(
        refdata::LocateReferenceDatabase(QCoreApplication::applicationDirPath().toStdString()));
}

// Opens the window before each test for the 20 % gas line, with diameters in inches and flows in
// kg/h, and waits until it is exposed so that focus and key events behave as they do for a user.
class SizingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SizingStart start;
        start.line = kLine;
        start.gradientUnitPosition = 1;  // kgf/cm2/km, as the main window starts
        start.diameterUnit = QStringLiteral("in");
        start.flowUnit = QStringLiteral("kg/h");
        QString error;
        // create returns null and fills error on failure; the ASSERT in SetUp keeps the test body
        // from running with a null window.
        window = SizingWindow::create(factory, DatabasePath(), start, dialogs, nullptr, &error);
        ASSERT_TRUE(window) << error.toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // findChild searches every descendant by object name and returns null when no child of that
    // type has the name.
    template <class T> T *find(const char *name) { return window->findChild<T *>(QLatin1String(name)); }

    // Types into a field's value box and leaves it, as a user does.
    void enter(fields::Field &field, const QString &text)
    {
        // "Texto" is the object name of the line edit inside a field's widget.
        auto *box = field.widget()->findChild<QLineEdit *>(QStringLiteral("Texto"));
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
        // Moving focus to the Method box ends the edit, which is when the test expects the window
        // to have read the typed criterion.
        find<QComboBox>("Method")->setFocus(Qt::MouseFocusReason);
    }

    // Returns the index in the model's own row vector, not the filtered view's; when the pipe is
    // absent it records a non-fatal failure and returns -1.
    int rowOf(const char *nps, const char *schedule)
    {
        const auto &rows = window->model().rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].pipe.nps == nps && rows[i].pipe.schedule == schedule)
                return int(i);
        ADD_FAILURE() << nps << " " << schedule << " not in the table";
        return -1;
    }

    QString cell(int row, int column)
    {
        // Reads the source model directly, so rows hidden by the "only meeting" filter can still
        // be read.
        return window->model().index(row, column).data(Qt::DisplayRole).toString();
    }

    ui::testing::ScriptedDialogs dialogs;
    // The factory loads field definitions from the executable's folder.
    fields::FieldFactory factory{QCoreApplication::applicationDirPath()};
    // Declared last, so it is destroyed first, before dialogs and factory.
    std::unique_ptr<SizingWindow> window;
};

TEST_F(SizingWindowTest, TableHoldsEveryPipeInTheUnitsOfTheFields)
{
    std::vector<refdata::PipeSize> table;
    std::string error;
    ASSERT_TRUE(refdata::ReadPipeSizes(DatabasePath().toStdString(), table, error));
    // The expected table is recomputed from the same database with the default erosional constant,
    // and the row counts must match.
    const std::vector<SizingRow> expected = SizeLine(kLine, StandardPipes(table), kDefaultErosionalC);
    const auto &rows = window->model().rows();
    ASSERT_EQ(rows.size(), expected.size());

    // The gradient unit comes from the main window; the velocity in m/s.
    EXPECT_EQ(window->maxGradientField().property(fields::kMagVal).toString(), QStringLiteral("kgf/cm2/km"));
    // The header holds the method name and, after a line break, the field's unit in parentheses;
    // the first gradient column is VDI horizontal.
    EXPECT_EQ(window->model().headerData(SizingTableModel::FirstGradient, Qt::Horizontal, Qt::DisplayRole),
              QStringLiteral("VDI - Horizontal\n(kgf/cm2/km)"));
    const int r = rowOf("4", "Sch40");
    const SizingRow &row = rows[std::size_t(r)];
    EXPECT_EQ(row.c.results.dpBeggsBrill, expected[std::size_t(r)].c.results.dpBeggsBrill);
    // The fifth gradient column holds Beggs-Brill, converted from Pa/m into the field's unit and
    // formatted as the table shows it.
    EXPECT_EQ(cell(r, SizingTableModel::FirstGradient + 4),
              ShownNumber(units::UnitConvert("kgf/cm2/km", *row.c.results.dpBeggsBrill, "D")));
    // The bore of 4 in Sch40 shown in inches.
    EXPECT_EQ(cell(r, SizingTableModel::InnerDiameter), QStringLiteral("4.026"));  // in
    EXPECT_EQ(cell(r, SizingTableModel::MixtureVelocity), ShownNumber(*row.c.mixtureVelocity));

    // A unit picked from the field's list (no property set) re-displays
    // the columns once the input has been handled.
    auto *units = window->maxGradientField().widget()->findChild<QComboBox *>();
    units->setFocus();
    // Down on the focused unit box moves the selection to the next entry.
    QTest::keyClick(units, Qt::Key_Down);  // psi/100ft
    // processEvents lets the field handle the change before the header and cells are compared.
    QCoreApplication::processEvents();
    ASSERT_EQ(window->maxGradientField().property(fields::kMagVal).toString(), QStringLiteral("psi/100ft"));
    EXPECT_EQ(window->model().headerData(SizingTableModel::FirstGradient, Qt::Horizontal, Qt::DisplayRole),
              QStringLiteral("VDI - Horizontal\n(psi/100ft)"));
    EXPECT_EQ(cell(r, SizingTableModel::FirstGradient + 4),
              ShownNumber(units::UnitConvert("psi/100ft", *row.c.results.dpBeggsBrill, "D")));

    // Setting index 3 of the velocity field's unit list re-shows the Vm column in ft/s, that is,
    // m/s divided by 0.3048.
    ASSERT_TRUE(window->minVelocityField().setProperty(fields::kMagDef, qint16(3)).ok());  // ft/s
    EXPECT_EQ(cell(r, SizingTableModel::MixtureVelocity), ShownNumber(*row.c.mixtureVelocity / 0.3048));
}

TEST_F(SizingWindowTest, FailedPipesAreMarkedWithTheMethodAndCannotBeUsed)
{
    const int r = rowOf("0.5", "XS");
    // 0.5 in XS fails at step 2, which the status column names as Hughmark.
    ASSERT_EQ(window->model().rows()[std::size_t(r)].c.results.failedStep, 2);
    EXPECT_EQ(cell(r, SizingTableModel::Status), QStringLiteral("Failed: Hughmark"));
    // A failed row has empty gradient cells and never meets the criteria.
    EXPECT_EQ(cell(r, SizingTableModel::FirstGradient), QString());
    EXPECT_FALSE(window->model().meets(r));
    window->selectRow(r);
    EXPECT_FALSE(find<QPushButton>("UsePipe")->isEnabled());
    window->selectRow(rowOf("6", "Sch40"));
    // UsePipe follows the selection: disabled on a failed row, enabled on a calculated 6 in Sch40.
    EXPECT_TRUE(find<QPushButton>("UsePipe")->isEnabled());
}

TEST_F(SizingWindowTest, TypedCriteriaPickTheSmallestBoreAndTheSelectionFollows)
{
    // Vm/Ve at most 1 alone: the smallest bore that calculates and is slow enough.
    const auto before = window->model().smallest();
    ASSERT_TRUE(before);

    // At most 0.5 kgf/cm2/km (49.03 Pa/m) by the largest of the six.
    enter(window->maxGradientField(), QStringLiteral("0.5"));
    const Criteria criteria = window->model().criteria();
    ASSERT_TRUE(criteria.maxGradient);
    // The criterion is stored in Pa/m: 0.5 times 98.0665 Pa/m per kgf/cm2/km gives 49.03325 Pa/m.
    EXPECT_DOUBLE_EQ(*criteria.maxGradient, 0.5 * 98.0665);
    const auto smallest = window->model().smallest();
    ASSERT_TRUE(smallest);
    // The model's choice equals SmallestMeeting on the same rows and criteria, so the window adds
    // no rule of its own.
    EXPECT_EQ(smallest, SmallestMeeting(window->model().rows(), criteria));
    const SizingRow &chosen = window->model().rows()[*smallest];
    // With no method given, the criterion gradient of the chosen row must be within the limit.
    EXPECT_LE(*CriterionGradient(chosen.c.results, std::nullopt), 0.5 * 98.0665);
    // The tighter gradient limit moves the choice to a larger bore than before.
    EXPECT_GT(chosen.pipe.innerDiameter, window->model().rows()[*before].pipe.innerDiameter);
    EXPECT_EQ(cell(int(*smallest), SizingTableModel::Status), QStringLiteral("Smallest that meets"));
    // The selection jumps to the new smallest row, and the summary names it as "nps in schedule".
    EXPECT_EQ(window->selectedRow(), int(*smallest));
    EXPECT_TRUE(find<QLabel>("Summary")->text().contains(
        QString::fromStdString(chosen.pipe.nps + " in " + chosen.pipe.schedule)));

    // Only the rows that meet them.
    find<QCheckBox>("OnlyMeeting")->setChecked(true);
    // The view shows the filter proxy, so its row count must equal the number of model rows that
    // meet the criteria.
    const int shown = window->table()->model()->rowCount();
    int meeting = 0;
    for (int r = 0; r < window->model().rowCount(); ++r)
        meeting += window->model().meets(r);
    EXPECT_EQ(shown, meeting);
    EXPECT_GT(shown, 0);

    // Limits nothing meets: at most 0.0001 kgf/cm2/km
    // and at least 5 m/s: the large bores whose gradient is that small run
    // slower than that.
    enter(window->maxGradientField(), QStringLiteral("0.0001"));
    // The tiny gradient limit alone still leaves a pipe; adding a minimum of 5 m/s leaves none,
    // and the filtered view becomes empty.
    EXPECT_TRUE(window->model().smallest());
    enter(window->minVelocityField(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(*window->model().criteria().minMixtureVelocity, 5);
    EXPECT_FALSE(window->model().smallest());
    EXPECT_EQ(window->table()->model()->rowCount(), 0);
    EXPECT_EQ(find<QLabel>("Summary")->text(), QStringLiteral("No pipe meets the criteria."));
}

TEST_F(SizingWindowTest, ErosionalConstantChangesTheRatio)
{
    const int r = rowOf("4", "Sch40");
    // Ve = C / sqrt(rho_m), so changing C from 100 to 150 scales Vm/Ve by 100/150 for the same
    // row.
    const double ratio100 = *window->model().rows()[std::size_t(r)].c.erosionalRatio;
    find<QDoubleSpinBox>("ErosionalC")->setValue(150);
    EXPECT_DOUBLE_EQ(*window->model().rows()[std::size_t(r)].c.erosionalRatio, ratio100 * 100 / 150);
}

TEST_F(SizingWindowTest, TurndownOfTheSelectedPipeEndsAtTheCalculationOfItsFlows)
{
    const int r = rowOf("4", "Sch40");
    window->selectRow(r);
    const std::vector<TurndownPoint> &sweep = window->sweep();
    // 100 points; the first is at 10 % and the last at 150 % of the line's flow.
    ASSERT_EQ(sweep.size(), 100u);
    // The line's inputs with the selected pipe's bore and wall put in.
    const CaseInputs inPipe = InPipe(kLine, window->model().rows()[std::size_t(r)].pipe);
    for (const auto &[point, fraction] : {std::pair{&sweep.front(), 0.10}, std::pair{&sweep.back(), 1.50}}) {
        CaseInputs in = inPipe;
        in.massFlow = kLine.massFlow * fraction;
        const engine::CaseResults expected = engine::CalculateCase(in);
        // Each end point must match a fresh calculation at that flow bit for bit, including the
        // Govier pattern.
        EXPECT_EQ(point->massFlow, in.massFlow);
        EXPECT_EQ(point->c.results.dpVdiHorizontal, expected.dpVdiHorizontal);
        EXPECT_EQ(point->c.results.dpLockhartMartinelli, expected.dpLockhartMartinelli);
        EXPECT_EQ(point->c.results.patternGovier, expected.patternGovier);
    }

    // A range that runs backwards is refused in words, and nothing is drawn.
    find<QDoubleSpinBox>("FlowFrom")->setValue(200);
    EXPECT_FALSE(find<QLabel>("RangeProblem")->text().isEmpty());
    EXPECT_TRUE(window->sweep().empty());
    find<QDoubleSpinBox>("FlowFrom")->setValue(50);
    EXPECT_TRUE(find<QLabel>("RangeProblem")->text().isEmpty());
    // After the range is mended, the sweep is rebuilt and starts at the new fraction, 0.5.
    EXPECT_EQ(window->sweep().front().flowFraction, 0.5);
}

TEST_F(SizingWindowTest, MapsShowTheSweepsPathAndTheLinesOwnPoint)
{
    const int r = rowOf("4", "Sch40");
    window->selectRow(r);
    const SizingRow &row = window->model().rows()[std::size_t(r)];
    // The pointer to member picks bakerPoint or govierPoint, so one loop checks both maps.
    for (const auto &[chart, point] : {std::pair{window->bakerMap(), &engine::CaseResults::bakerPoint},
                                       std::pair{window->govierMap(), &engine::CaseResults::govierPoint}}) {
        SCOPED_TRACE(chart->objectName().toStdString());
        const charts::MapPath &path = chart->path();
        // The path has one point per sweep point, each the map coordinates computed at that flow,
        // and every point must have them.
        ASSERT_EQ(path.points.size(), window->sweep().size());
        for (std::size_t i = 0; i < path.points.size(); ++i) {
            const auto &expected = window->sweep()[i].c.results.*point;
            ASSERT_TRUE(expected);
            EXPECT_EQ(path.points[i].x, expected->x);
            EXPECT_EQ(path.points[i].y, expected->y);
        }
        // The path ends are labelled with the first and last flow fractions of the default range.
        EXPECT_EQ(path.firstLabel, QStringLiteral("10 %"));
        EXPECT_EQ(path.lastLabel, QStringLiteral("150 %"));
        // The marker stands on the line in this pipe at its own flow.
        const auto place = chart->markerPlace();
        // The marker is placed from the row's own result at the line's flow, not from a sweep
        // point.
        const auto expected = charts::placeMarker(
            chart == window->bakerMap() ? charts::bakerMap() : charts::govierMap(), row.c.results.*point);
        ASSERT_TRUE(place && expected);
        EXPECT_EQ(place->left, expected->left);
        EXPECT_EQ(place->top, expected->top);
    }

    // "Save Picture…" on a map's tab saves that map.
    project::testing::TempDir folder;
    const QString png = QString::fromStdString(folder.path("baker.png"));
    // The saved PNG is expected to have the size of the Baker map's picture at factor 2, so tab 1
    // is the Baker map.
    find<QTabWidget>("TurndownTabs")->setCurrentIndex(1);
    dialogs.fileAnswers = {png};
    find<QPushButton>("SavePicture")->click();
    EXPECT_TRUE(dialogs.messages.empty());
    QImage saved(png);
    EXPECT_EQ(saved.size(), window->bakerMap()->pictureImage(2).size());
}

TEST_F(SizingWindowTest, CopiedTableIsTabSeparatedAndReadsBackAsShown)
{
    // The clipboard holds a header line and then one line per model row, with empty lines skipped.
    find<QPushButton>("CopyTable")->click();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), window->model().rowCount() + 1);
    const QStringList header = lines[0].split(QLatin1Char('\t'));
    ASSERT_EQ(header.size(), SizingTableModel::ColumnCount);
    // In the copy, the header's line break becomes a space.
    EXPECT_EQ(header[SizingTableModel::FirstGradient], QStringLiteral("VDI - Horizontal (kgf/cm2/km)"));

    // The table is sorted by size: line i + 1 is the i-th row.
    const int r = rowOf("4", "Sch40");
    // r + 1 skips the header line.
    const QStringList cells = lines[r + 1].split(QLatin1Char('\t'));
    ASSERT_EQ(cells.size(), SizingTableModel::ColumnCount);
    EXPECT_EQ(cells[SizingTableModel::Nps], QStringLiteral("4"));
    EXPECT_EQ(cells[SizingTableModel::Schedule], QStringLiteral("Sch40"));
    const SizingRow &row = window->model().rows()[std::size_t(r)];
    // The copied cell must read back exactly as the converted value, so the copy keeps enough
    // digits for that.
    EXPECT_EQ(cells[SizingTableModel::FirstGradient].toDouble(),
              units::UnitConvert("kgf/cm2/km", *row.c.results.dpVdiHorizontal, "D"));
    EXPECT_EQ(cells[SizingTableModel::ErosionalRatio].toDouble(), *row.c.erosionalRatio);
}

TEST_F(SizingWindowTest, SavesTablesAndPicturesAndSaysWhenItCannot)
{
    project::testing::TempDir folder;
    const QString csv = QString::fromStdString(folder.path("sizing.csv"));
    const QString sweep = QString::fromStdString(folder.path("turndown.csv"));
    // This path has no extension, so the picture is written with ".png" appended.
    const QString png = QString::fromStdString(folder.path("plot"));  // ".png" is added
    const QString svg = QString::fromStdString(folder.path("plot.svg"));
    window->selectRow(rowOf("4", "Sch40"));

    // The scripted file dialog answers the four clicks in order: table, sweep, PNG and SVG.
    dialogs.fileAnswers = {csv, sweep, png, svg};
    find<QPushButton>("SaveTable")->click();
    find<QPushButton>("SaveSweep")->click();
    find<QPushButton>("SavePicture")->click();
    find<QPushButton>("SavePicture")->click();
    EXPECT_TRUE(dialogs.messages.empty());

    QFile table(csv);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // One line per row plus the header.
    EXPECT_EQ(table.readAll().count('\n'), window->model().rowCount() + 1);
    QFile turndown(sweep);
    ASSERT_TRUE(turndown.open(QIODevice::ReadOnly));
    // 101 lines: the header plus the 100 sweep points.
    EXPECT_EQ(turndown.readAll().count('\n'), 101);
    QFile picture(png + QStringLiteral(".png"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // A PNG file starts with the byte 0x89 followed by "PNG".
    EXPECT_TRUE(picture.read(8).startsWith("\x89PNG"));
    QFile vector(svg);
    ASSERT_TRUE(vector.open(QIODevice::ReadOnly));
    EXPECT_TRUE(vector.readAll().contains("<svg"));

    // A folder that does not exist, and a picture type there is none of.
    dialogs.fileAnswers = {QString::fromStdString(folder.path("missing/sizing.csv")),
                           QString::fromStdString(folder.path("plot.gif"))};
    // Both failures must come back as messages: a missing folder for the table, and an unknown
    // picture type for the picture.
    find<QPushButton>("SaveTable")->click();
    find<QPushButton>("SavePicture")->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("The table could not be saved")));
    EXPECT_TRUE(dialogs.messages[1].text.contains(QStringLiteral("PNG (.png) or SVG (.svg)")));
    // The unknown type is refused before any file is written.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.path("plot.gif"))));
}

// Each of the window's saves asks before it replaces a file: Cancel brings
// the file dialog back and leaves the file as it was.
TEST_F(SizingWindowTest, EverySaveAsksBeforeReplacingAFile)
{
    project::testing::TempDir folder;
    window->selectRow(rowOf("4", "Sch40"));
    for (const char *button : {"SaveTable", "SaveSweep", "SavePicture"}) {
        SCOPED_TRACE(button);
        // The button's name doubles as the file name; the save adds the extension, so typed and
        // existing name the same file.
        const QString typed = QString::fromStdString(folder.path(button));  // the extension is added
        const QString existing =
            typed + (QLatin1String(button) == QLatin1String("SavePicture") ? QStringLiteral(".png")
                                                                           : QStringLiteral(".csv"));
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
        old.close();

        dialogs.questions.clear();
        // The Cancel answer to the replace question brings the file dialog back, and its second
        // answer, nullopt, ends the save without writing.
        dialogs.fileAnswers = {typed, std::nullopt};
        dialogs.answers = {ui::Answer::Cancel};
        find<QPushButton>(button)->click();
        // Exactly one replace question is asked per button.
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_TRUE(
            dialogs.questions[0].question.text.endsWith(QStringLiteral(" already exists.\rReplace it?")));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("kept"));
        old.close();

        // Giving the full name and answering Replace overwrites the file, so "kept" must be gone.
        dialogs.fileAnswers = {existing};
        dialogs.answers = {ui::Answer::Replace};
        find<QPushButton>(button)->click();
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_NE(old.readAll(), QByteArray("kept"));
        old.close();
    }
    EXPECT_TRUE(dialogs.messages.empty());
    // No dialog appeared beyond what the script expected.
    EXPECT_TRUE(dialogs.unexpected.empty());
}

TEST_F(SizingWindowTest, TheLinesPresentPipeIsMarkedAndInView)
{
    // 0.0779 m and 5.5 mm: 3 in Sch40 (3.068 in, 0.216 in wall), typed to
    // four digits.
    const SizingTableModel &model = window->model();
    // 0.0779 m and 0.0055 m from the start line are matched to a row of the table.
    ASSERT_TRUE(model.linePipe());
    const int line = int(*model.linePipe());
    EXPECT_EQ(model.rows()[std::size_t(line)].pipe.nps, "3");
    // The bore agrees to within 0.05 %.
    EXPECT_NEAR(model.rows()[std::size_t(line)].pipe.innerDiameter, 0.0779, 0.0779 * 5e-4);
    for (int r = 0; r < model.rowCount(); ++r) {
        const bool marked =
            model.index(r, SizingTableModel::Nps).data(SizingTableModel::kLinePipeRole).toBool();
        EXPECT_EQ(marked, r == line) << r;
        // Only the marked row's size text starts with the character 0x25BA.
        EXPECT_EQ(cell(r, SizingTableModel::Nps).startsWith(QChar(0x25BA)), r == line) << r;
    }
    // The copied table has the size alone.
    EXPECT_EQ(model.text(std::vector<int>{line}, TextForm::TabSeparated)
                  .split(QLatin1Char('\n'))[1]
                  .section(QLatin1Char('\t'), 0, 0),
              QStringLiteral("3"));
}

TEST(LinePipeRow, MatchesTheInnerDiameterToFourDigitsAndPrefersTheNearestWall)
{
    const auto row = [](const char *schedule, double inner, double wall) {
        SizingRow r;
        r.pipe.schedule = schedule;
        r.pipe.innerDiameter = inner;
        r.pipe.wallThickness = wall;
        return r;
    };
    // Sch40 and Std share bore and wall, and the earlier row, index 0, wins; XS differs from Sch80
    // only by a wall of 0.0076 against 0.00762 m.
    const std::vector<SizingRow> rows{row("Sch40", 0.0779272, 0.0054864), row("Std", 0.0779272, 0.0054864),
                                      row("Sch80", 0.0736600, 0.0076200), row("XS", 0.0736600, 0.0076)};
    EXPECT_EQ(LinePipeRow(rows, 0.0779272, 0.0054864), std::optional<std::size_t>(0));
    // 0.0779 is about 0.035 % from 0.0779272, inside the four-digit match.
    EXPECT_EQ(LinePipeRow(rows, 0.0779, 0.0055), std::optional<std::size_t>(0));  // typed to four digits
    // Both rows of the 0.07366 bore match it; the wall of 0.0076 equals XS exactly, so the nearest
    // wall picks row 3.
    EXPECT_EQ(LinePipeRow(rows, 0.07366, 0.0076), std::optional<std::size_t>(3));
    // 0.0775 against 0.0779272 is about 0.55 % off, so no row matches.
    EXPECT_EQ(LinePipeRow(rows, 0.0775, 0.0055), std::nullopt);  // 0.5 % off: no pipe of the table
    // Zero sizes and an empty table both give no row.
    EXPECT_EQ(LinePipeRow(rows, 0, 0), std::nullopt);
    EXPECT_EQ(LinePipeRow({}, 0.0779, 0.0055), std::nullopt);
}

TEST_F(SizingWindowTest, SweepActionsAreEnabledOnlyWhileThereIsASweep)
{
    auto *copy = find<QPushButton>("CopySweep");
    auto *save = find<QPushButton>("SaveSweep");
    ASSERT_FALSE(window->sweep().empty());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(save->isEnabled());

    // A range the sweep refuses: no sweep.
    find<QDoubleSpinBox>("FlowFrom")->setValue(200);
    ASSERT_TRUE(window->sweep().empty());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(save->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    // Calling the click handlers directly while there is no sweep must do nothing: the clipboard
    // keeps its text and no message appears.
    window->CopySweep_Click();
    window->SaveSweep_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    EXPECT_TRUE(dialogs.messages.empty());

    // A valid start of 10 % brings the sweep, and the buttons, back.
    find<QDoubleSpinBox>("FlowFrom")->setValue(10);
    EXPECT_TRUE(copy->isEnabled());

    // No pipe selected: no sweep.
    window->table()->clearSelection();
    ASSERT_TRUE(window->sweep().empty());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(save->isEnabled());
}

struct ScreenRow {
    const char *name;
    // The screen's free area, with panels removed, in desktop coordinates.
    QRect available;
};

// Lets gtest name each parameter by its screen description.
void PrintTo(const ScreenRow &row, std::ostream *os)
{
    *os << row.name;
}

class FitToScreenTest : public ::testing::TestWithParam<ScreenRow> {};

TEST_P(FitToScreenTest, TheFrameStaysOnTheFreeAreaAndKeepsWhatFits)
{
    const QRect available = GetParam().available;
    // The window's wish: every column and the design's height, with a frame.
    const QSize wanted(1300, 1010);
    // The frame must stay inside the free area, shrink only where the area is smaller, and be
    // centred to within one pixel, which allows for integer halving. On 1366x728 the size is
    // 1300x728.
    const QRect frame = FitToScreen(wanted, available);
    EXPECT_TRUE(available.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.size(), wanted.boundedTo(available.size()));
    EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Screens, FitToScreenTest, ::testing::Values(
    ScreenRow{"1366x768 with a 40-pixel panel below", QRect(0, 0, 1366, 728)},
    ScreenRow{"1024x768 with a 27-pixel panel above", QRect(0, 27, 1024, 741)},
    ScreenRow{"1280x1024 right of a 1920x1080 screen", QRect(1920, 0, 1280, 1024)},
    ScreenRow{"2560x1440", QRect(0, 0, 2560, 1440)}));
// clang-format on

// Run once per screen of the offscreen platform's configuration files
// (1366x768, 1024x768, 1280x1024): the window opened from a main window
// keeps its frame on the screen, and where the screen is wide enough shows
// every column without scrolling.
TEST(SizingWindowScreen, TheWindowFitsTheScreenOfItsOwner)
{
    QWidget owner;
    // The owner's position chooses the screen the sizing window should fit.
    owner.setGeometry(40, 60, 700, 500);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    fields::FieldFactory factory(QCoreApplication::applicationDirPath());
    ui::testing::ScriptedDialogs dialogs;
    SizingStart start;
    start.line = kLine;
    start.gradientUnitPosition = 1;
    start.diameterUnit = QStringLiteral("in");
    start.flowUnit = QStringLiteral("kg/h");
    QString error;
    const auto window = SizingWindow::create(factory, DatabasePath(), start, dialogs, &owner, &error);
    ASSERT_TRUE(window) << error.toStdString();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();

    // availableGeometry leaves out panels and docks.
    const QRect available = owner.screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame))
        << "screen " << available.width() << "x" << available.height() << ", frame " << frame.x() << ","
        << frame.y() << " " << frame.width() << "x" << frame.height();
    // The table and the turndown share the height.
    auto *splitter = window->findChild<QSplitter *>(QStringLiteral("Splitter"));
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->count(), 2);
    // Both panes of the splitter keep more than 150 pixels.
    for (int size : splitter->sizes())
        EXPECT_GT(size, 150);
    // The line's present pipe and the selected one are in view.
    QTableView *table = window->table();
    // A row counts as visible when its cell rectangle overlaps the viewport.
    const auto visible = [&](int modelRow) {
        const QModelIndex at = table->model()->index(modelRow, 0);
        return table->viewport()->rect().intersects(table->visualRect(at));
    };
    int shown = -1;
    // Scans the view's proxy rows, so the result is a view row; the last marked row is kept.
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (table->model()->index(r, 0).data(SizingTableModel::kLinePipeRole).toBool())
            shown = r;
    ASSERT_GE(shown, 0);
    EXPECT_TRUE(visible(shown)) << "line row " << shown << ", selected "
                                << (window->selectedRow() ? *window->selectedRow() : -1) << ", viewport "
                                << table->viewport()->height() << ", row height " << table->rowHeight(0);
    ASSERT_TRUE(window->selectedRow());
    const auto *filter = static_cast<const QSortFilterProxyModel *>(table->model());
    // The selected source row is mapped through the proxy before its visibility is checked.
    EXPECT_TRUE(visible(filter->mapFromSource(window->model().index(*window->selectedRow(), 0)).row()));
    // Only screens at least 1280 wide must show every column without a horizontal scroll bar.
    if (available.width() >= 1280) {
        EXPECT_FALSE(window->table()->horizontalScrollBar()->isVisible());
    }
}

TEST(SizingWindowCreate, AnEmptyLineOpensWithEveryPipeFailedAndNothingToUse)
{
    // A new main window holds zeros: the flow quantities cannot be computed.
    fields::FieldFactory factory(QCoreApplication::applicationDirPath());
    ui::testing::ScriptedDialogs dialogs;
    QString error;
    // A default SizingStart holds zeros, so the flow quantities cannot be computed for any pipe.
    const auto window =
        SizingWindow::create(factory, DatabasePath(), SizingStart{}, dialogs, nullptr, &error);
    ASSERT_TRUE(window) << error.toStdString();
    window->show();
    const SizingTableModel &model = window->model();
    ASSERT_GT(model.rowCount(), 0);
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_EQ(model.index(r, SizingTableModel::Status).data().toString(),
                  QStringLiteral("Failed: flow quantities"));
    EXPECT_FALSE(model.smallest());
    window->selectRow(0);
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("UsePipe"))->isEnabled());
    // The sweep of a zero flow fails at every point; the plot and maps draw nothing of it.
    ASSERT_EQ(window->sweep().size(), 100u);
    // The sweep still has its 100 points even though each of them fails.
    EXPECT_TRUE(window->sweep().front().c.results.failed());
    EXPECT_FALSE(window->bakerMap()->markerPlace());
    // With nothing to draw, the plot still renders a non-null image.
    EXPECT_FALSE(ui::DrawingImage(window->plot()->drawing(), 1).isNull());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(SizingWindowCreate, ADatabaseWithoutPipesIsOneMessageAndNoWindow)
{
    project::testing::TempDir folder;
    const std::string noTable = folder.path("notable.mdb");
    // A database without the "Diámetros" table is refused because the table cannot be read.
    project::testing::RunSql(noTable, "CREATE TABLE \"Longitud\" (\"Id\" INTEGER, \"Unidad\" TEXT);");
    const std::string noWalls = folder.path("nowalls.mdb");
    // The table exists with one size, but every wall is null, so it holds no pipe.
    project::testing::RunSql(
        noWalls,
        "CREATE TABLE \"Diámetros\" (\"DN\" REAL, \"DE\" REAL, \"Std\" REAL, \"XS\" REAL, \"XXS\" REAL, "
        "\"Sch10\" REAL, \"Sch20\" REAL, \"Sch30\" REAL, \"Sch40\" REAL, \"Sch60\" REAL, \"Sch80\" REAL, "
        "\"Sch100\" REAL, \"Sch120\" REAL, \"Sch140\" REAL, \"Sch160\" REAL);"
        "INSERT INTO \"Diámetros\" (\"DN\", \"DE\") VALUES (3, 3.5);");

    fields::FieldFactory factory(QCoreApplication::applicationDirPath());
    ui::testing::ScriptedDialogs dialogs;
    for (const auto &[path, expected] :
         {std::pair{QString::fromStdString(noTable),
                    QStringLiteral("cannot be read from table \"Diámetros\"")},
          std::pair{QString::fromStdString(noWalls), QStringLiteral("holds no pipe")},
          std::pair{QString(), QStringLiteral("not found")}}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        // With an empty path, the database is reported as not found; in every case create returns
        // no window and gives a single error text.
        EXPECT_FALSE(SizingWindow::create(factory, path, SizingStart{}, dialogs, nullptr, &error));
        EXPECT_TRUE(error.contains(expected)) << error.toStdString();
    }
}

}  // namespace
}  // namespace corvane::sizing
