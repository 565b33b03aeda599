// The "Compare with Measurements" window, offscreen: it loads a file and
// shows the core's ranking, the parity plot draws each point where its
// numbers say, a click on a point shows its row, a bad file leaves what was
// shown, and what is saved is the core's text.

#include "matching/matchingwindow.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include "engine/casefields.h"
#include "matching/calibration.h"
#include "matching/comparisontext.h"
#include "matching/parityplot.h"
#include "matching/traversecalibration.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/tempdir.h"
#include "ui/methodstyle.h"

namespace corvane::matching {
namespace {

// The example file opened by every fixture; CORVANE_EXAMPLES is a string literal that the adjacent
// literal is joined to at compile time.
const QString kData = QStringLiteral(CORVANE_EXAMPLES "/matching-synthetic.csv");

// The core's own comparison of the example file, with only `frictional` set and every other option
// at its default; the window's tables are checked against this. EXPECT_FALSE is non-fatal, so a
// read problem is reported and the comparison is still returned.
Comparison Expected(bool frictional)
{
    // Opened in binary so the reader gets the file's line endings as they stand.
    std::ifstream file(kData.toStdString(), std::ios::binary);
    const DataRead read = ReadMeasuredData(file);
    EXPECT_FALSE(read.problem);
    return Compare(read.data, {frictional});
}

// Each test gets a fresh window, shown and with the example file already opened through
// Open_Click, so every test starts from the ranking of that file.
class MatchingWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The scripted dialogs answer file choices and questions from their queues instead of
        // waiting on a person.
        window = std::make_unique<MatchingWindow>(dialogs, nullptr);
        window->show();
        // Waiting until the window is exposed gives it real sizes, which the plot positions, the
        // clicks and the layout checks depend on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The file answer has to be queued before Open_Click, which takes it when it asks for a
        // file.
        dialogs.fileAnswers.push_back(kData);
        window->Open_Click();
        // front() is only streamed when the assertion fails, that is when messages is not empty,
        // so it never reads an empty list.
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text.toStdString();
    }
    // A dialog that no test scripted lands in `unexpected`; every test must end with none.
    void TearDown() override { EXPECT_TRUE(dialogs.unexpected.empty()); }

    // The statistics row of a method (an index into kGradientMethods).
    int rowOf(std::size_t method) const
    {
        // Rows are searched because sorting moves them; the row of a method is not its index. -1
        // means no row shows the method.
        for (int row = 0; row < window->statisticsModel()->rowCount(); ++row)
            if (window->methodOfRow(row) == method)
                return row;
        return -1;
    }

    // Declared before `window`, so it is destroyed after the window is.
    ui::testing::ScriptedDialogs dialogs;
    std::unique_ptr<MatchingWindow> window;
};

TEST_F(MatchingWindowTest, ShowsTheRankingOfTheCoreWithTheBestHighlighted)
{
    // Default options rank by the core's default; the window's rows are compared with this list in
    // order, so the window must show the core's ranking before any sort.
    const Comparison expected = Expected(false);
    QStandardItemModel *model = window->statisticsModel();
    ASSERT_EQ(model->rowCount(), int(kGradientMethods.size()));
    for (int row = 0; row < model->rowCount(); ++row) {
        const MethodStatistics &e = expected.gradients[std::size_t(row)];
        EXPECT_EQ(kGradientMethods[window->methodOfRow(row)], e.method);
        // Column 1 is the 1-based rank.
        EXPECT_EQ(model->item(row, 1)->text(), QString::number(row + 1));
        EXPECT_EQ(model->item(row, 2)->text(), QString::number(e.stats.n));
        // Column 5 is the mean absolute error to three significant digits, e.g. 12.3456 is shown
        // as "12.3".
        EXPECT_EQ(model->item(row, 5)->text(), QString::number(*e.stats.meanAbsError, 'g', 3));
    }
    // Pins the best method of this data, so the sort below checks that the highlight follows that
    // method and not row 0.
    EXPECT_EQ(expected.gradients.front().method, engine::ResultField::dpBeggsBrill);
    EXPECT_EQ(window->bestRow(), 0);

    // Sorted by another column, the best stays highlighted.
    window->statisticsTable()->sortByColumn(11, Qt::DescendingOrder);
    // bestRow() is an optional, so this checks that a best row exists, not that it is non-zero.
    ASSERT_TRUE(window->bestRow());
    EXPECT_EQ(kGradientMethods[window->methodOfRow(*window->bestRow())], engine::ResultField::dpBeggsBrill);
}

// With one method shown, each of its points is drawn in its colour at the
// place its numbers give: the distances between points are in the ratios of
// their values (of their logarithms on logarithmic axes; this data spans
// more than a decade, but two methods predict a rising pressure downhill,
// so its axes are linear).
TEST_F(MatchingWindowTest, DrawsEachPointWhereItsNumbersSay)
{
    // Index 4 of kGradientMethods is Beggs-Brill, as the colour test asserts.
    constexpr std::size_t kBeggsBrill = 4;
    // Column 0 holds each method's check box; leaving one checked draws one series.
    for (std::size_t m = 0; m < kGradientMethods.size(); ++m)
        window->statisticsModel()
            ->item(rowOf(m), 0)
            ->setCheckState(m == kBeggsBrill ? Qt::Checked : Qt::Unchecked);
    ParityPlot *plot = window->plot();
    EXPECT_FALSE(plot->logarithmic());
    // Maps a value onto the axis scale, so the same ratio checks hold on linear and logarithmic
    // axes.
    const auto scaled = [&](double v) { return plot->logarithmic() ? std::log(v) : v; };
    const QImage image = ui::DrawingImage(plot->drawing(), 1);
    // Series are indexed by method, not by table row.
    const QColor colour = plot->series()[kBeggsBrill].colour;

    const Comparison c = Expected(false);
    const MeasuredData &data = window->data();
    std::vector<std::size_t> drawn;
    // A point is drawn exactly when its row has a measured gradient, and never for a method that
    // is unchecked.
    for (std::size_t row = 0; row < data.points.size(); ++row) {
        const auto at = plot->pointPosition(kBeggsBrill, row);
        EXPECT_EQ(at.has_value(), data.points[row].gradient.has_value()) << row;
        EXPECT_FALSE(plot->pointPosition(0, row)) << "a hidden method is not drawn";
        if (!at)
            continue;
        drawn.push_back(row);
    }
    // The centre of a point that no other point overlaps has its colour.
    int alone = 0;
    for (const std::size_t row : drawn) {
        const QPointF at = *plot->pointPosition(kBeggsBrill, row);
        const bool overlapped = std::any_of(drawn.begin(), drawn.end(), [&](std::size_t other) {
            const QPointF o = *plot->pointPosition(kBeggsBrill, other);
            return other != row && std::hypot(o.x() - at.x(), o.y() - at.y()) < 9;
        });
        if (overlapped)
            continue;
        ++alone;
        EXPECT_EQ(image.pixelColor(at.toPoint()).rgb(), colour.rgb()) << row;
    }
    // At least five points must have been checked, so the colour check cannot pass on no points at
    // all.
    EXPECT_GE(alone, 5);
    ASSERT_GE(drawn.size(), 3u);
    // The first three drawn rows; b's place between a and d is compared with its value's place.
    // E.g. measured 100, 150 and 300 on linear axes give (150 - 100) / (300 - 100) = 0.25, so x(b)
    // lies a quarter of the way from x(a) to x(d).
    const std::size_t a = drawn[0], b = drawn[1], d = drawn[2];
    const auto x = [&](std::size_t row) { return plot->pointPosition(kBeggsBrill, row)->x(); };
    const auto y = [&](std::size_t row) { return plot->pointPosition(kBeggsBrill, row)->y(); };
    const auto m = [&](std::size_t row) { return *data.points[row].gradient; };
    const auto p = [&](std::size_t row) { return *c.predictions[row].gradients[kBeggsBrill]; };
    const auto ratio = [&](auto value, std::size_t r) {
        return (scaled(value(r)) - scaled(value(a))) / (scaled(value(d)) - scaled(value(a)));
    };
    EXPECT_NEAR((x(b) - x(a)) / (x(d) - x(a)), ratio(m, b), 1e-9);
    // The vertical axis carries the predictions, so y is checked against the predicted ratio.
    EXPECT_NEAR((y(b) - y(a)) / (y(d) - y(a)), ratio(p, b), 1e-9);
    // Both axes have one scale: a pixel right is a pixel up for the same value.
    EXPECT_NEAR((x(b) - x(a)) / (y(a) - y(b)), (scaled(m(b)) - scaled(m(a))) / (scaled(p(b)) - scaled(p(a))),
                1e-9);
}

TEST_F(MatchingWindowTest, ClickingAPointShowsItsRow)
{
    // Row 9 is shown in the table as "10", its 1-based number.
    constexpr std::size_t kRow = 9;
    // Only the last method stays checked, so the click can only hit that method's point.
    for (std::size_t m = 0; m + 1 < kGradientMethods.size(); ++m)
        window->statisticsModel()->item(rowOf(m), 0)->setCheckState(Qt::Unchecked);
    const auto at = window->plot()->pointPosition(kGradientMethods.size() - 1, kRow);
    ASSERT_TRUE(at);
    // The click lands on the pixel the plot reports for the point.
    QTest::mouseClick(window->plot(), Qt::LeftButton, {}, at->toPoint());
    const QModelIndexList selected = window->pointsTable()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    const auto *model = static_cast<QStandardItemModel *>(window->pointsTable()->model());
    // Column 0 shows the 1-based row number and column 1 the point's name.
    EXPECT_EQ(model->item(selected.front().row(), 0)->text(), QString::number(kRow + 1));
    EXPECT_EQ(model->item(selected.front().row(), 1)->text(),
              QString::fromStdString(window->data().points[kRow].name));
}

TEST_F(MatchingWindowTest, ShowsAFailedPredictionAsFailed)
{
    project::testing::TempDir dir;
    // A pipe without a bore: every method fails there.
    const std::string path = dir.path("nobore.csv");
    // One point with an inner diameter of 0, which every method fails on.
    std::ofstream(path, std::ios::binary)
        << "name,massFlow,temperature,gaugePressure,atmosphericPressure,liquidDensity,liquidViscosity,"
           "surfaceTension,innerDiameter,wallThickness,roughness,inclination,gasDensity,gasViscosity,"
           "gasMassFraction,measuredGradient\n"
           "no bore,2,293.15,500000,101325,998,0.001,0.072,0,0.0055,4.6e-5,0,7,1.8e-5,0.03,900\n";
    // openFile returns whether the file was read and shown.
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    const auto *model = static_cast<QStandardItemModel *>(window->pointsTable()->model());
    ASSERT_EQ(model->rowCount(), 1);
    // Column 3 of the point's row, a prediction, reads "failed" instead of a number.
    EXPECT_EQ(model->item(0, 3)->text(), QStringLiteral("failed"));
    // Column 3 of the statistics table is the count of failed predictions.
    EXPECT_EQ(window->statisticsModel()->item(0, 3)->text(), QStringLiteral("1"));
    // With no point compared there is no error to rank by, so no row is best.
    EXPECT_FALSE(window->bestRow());  // nothing compared, nothing best
    // Every method failed there: each is marked.
    for (int row = 0; row < window->statisticsModel()->rowCount(); ++row) {
        const QStandardItem *method = window->statisticsModel()->item(row, 0);
        EXPECT_TRUE(method->text().endsWith(QStringLiteral("(failed)"))) << method->text().toStdString();
        // A method that failed everywhere is written in dark red besides its "(failed)" suffix.
        EXPECT_EQ(method->foreground().color(), QColor(176, 0, 0));
    }
}

TEST_F(MatchingWindowTest, ABadFileIsReportedWithItsRowAndLeavesWhatWasShown)
{
    project::testing::TempDir dir;
    const std::string path = dir.path("bad.csv");
    std::ofstream(path, std::ios::binary)
        << "massFlow,temperature,gaugePressure,atmosphericPressure,liquidDensity,liquidViscosity,"
           "surfaceTension,innerDiameter,wallThickness,roughness,inclination,gasDensity,gasViscosity,"
           "gasMassFraction,measuredHoldup\n"
           "2,293.15,500000,101325,998,0.001,0.072,0.0779,0.0055,4.6e-5,0,7,1.8e-5,0.03,0.4\n"
           "2,293.15,500000,101325,998,0.001,0.072,0.0779,0.0055,4.6e-5,0,7,1.8e-5,0.03,0\n";
    // The number of points shown before the bad file, to check it is kept.
    const std::size_t points = window->data().points.size();
    EXPECT_FALSE(window->openFile(QString::fromStdString(path)));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains(
        QStringLiteral("row 2 (line 3), column 'measuredHoldup': a measurement of zero")))
        << dialogs.messages.front().text.toStdString();
    EXPECT_EQ(window->data().points.size(), points);
    // The earlier gradient comparison is still shown, one row per gradient method.
    EXPECT_EQ(window->statisticsModel()->rowCount(), int(kGradientMethods.size()));
}

TEST_F(MatchingWindowTest, FrictionalAndHoldupComparisonsFollowTheControls)
{
    // Checking the box recompares at once, without reopening the file.
    window->frictional()->setChecked(true);
    const Comparison frictional = Expected(true);
    EXPECT_EQ(kGradientMethods[window->methodOfRow(0)], frictional.gradients.front().method);
    EXPECT_EQ(window->statisticsModel()->item(0, 5)->text(),
              QString::number(*frictional.gradients.front().stats.meanAbsError, 'g', 3));

    // Switching to holdups replaces the rows and the plot series with the holdup methods.
    window->setQuantity(MatchingWindow::Quantity::Holdup);
    ASSERT_EQ(window->statisticsModel()->rowCount(), int(kHoldupMethods.size()));
    EXPECT_EQ(window->plot()->series().size(), kHoldupMethods.size());
    // The holdups do not depend on the frictional flag, which only changes the gradients.
    const Comparison holdups = Expected(true);
    // Holdups are not ranked, so the core's list is indexed by the method the row shows.
    const Statistics &first = holdups.holdups[window->methodOfRow(0)].stats;
    EXPECT_EQ(window->statisticsModel()->item(0, 2)->text(), QString::number(first.n));
    EXPECT_EQ(window->statisticsModel()->item(0, 5)->text(), QString::number(*first.meanAbsError, 'g', 3));
}

TEST_F(MatchingWindowTest, SavesTheCoresTextAndAsksBeforeReplacing)
{
    project::testing::TempDir dir;
    const QString path = QString::fromStdString(dir.path("statistics.csv"));
    // The file already exists, so saving must ask before overwriting it; the queued answer is
    // Replace.
    std::ofstream(path.toStdString()) << "old";
    dialogs.fileAnswers.push_back(path);
    dialogs.answers.push_back(ui::Answer::Replace);
    window->SaveStatistics_Click();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // What is saved is byte for byte the core's CSV of the statistics shown.
    EXPECT_EQ(file.readAll().toStdString(), StatisticsText(window->comparison(), TextForm::Csv));

    // Given without an extension; the saved picture gets ".png" appended.
    const QString picture = QString::fromStdString(dir.path("parity"));
    dialogs.fileAnswers.push_back(picture);
    window->SavePicture_Click();
    QImage saved;
    EXPECT_TRUE(saved.load(picture + QStringLiteral(".png")));
}

TEST_F(MatchingWindowTest, OpensTraversesAndShowsTheDropsAndTheStations)
{
    const QString path = QStringLiteral(CORVANE_EXAMPLES "/traverses-synthetic.json");
    std::ifstream file(path.toStdString(), std::ios::binary);
    // The traverses are read here as well, so the window can be checked against the core.
    const TraversesRead read = ReadTraverses(file);
    ASSERT_FALSE(read.problem);
    // Holdups and the frictional box are set first, to show that opening traverses goes back to
    // gradients and ignores the box.
    window->setQuantity(MatchingWindow::Quantity::Holdup);
    window->frictional()->setChecked(true);
    dialogs.fileAnswers.push_back(path);
    window->Open_Click();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text.toStdString();
    ASSERT_TRUE(window->showsTraverses());

    // The drops as the core ranks them, under the frictional box left
    // checked (it does not apply) and the other ranking too.
    for (const RankBy rank : {RankBy::meanAbsError, RankBy::relativePerformanceFactor}) {
        // Index 0 of the ranking box is the mean absolute error, index 1 the relative performance
        // factor.
        window->rank()->setCurrentIndex(rank == RankBy::meanAbsError ? 0 : 1);
        MatchOptions options;
        options.rank = rank;
        // The core's comparison of the drops under the same ranking.
        const TraverseComparison expected = CompareTraverses(read.traverses, options);
        QStandardItemModel *model = window->statisticsModel();
        ASSERT_EQ(model->rowCount(), int(kGradientMethods.size()));
        for (int row = 0; row < model->rowCount(); ++row) {
            const MethodStatistics &e = expected.drops[std::size_t(row)];
            EXPECT_EQ(kGradientMethods[window->methodOfRow(row)], e.method);
            EXPECT_EQ(model->item(row, 2)->text(), QString::number(e.stats.n));
            EXPECT_EQ(model->item(row, 5)->text(), QString::number(*e.stats.meanAbsError, 'g', 3));
        }
        // Column 12 is the mean difference; on traverses it is a drop, given in Pa.
        EXPECT_TRUE(model->horizontalHeaderItem(12)->text().contains(QStringLiteral("(Pa)")));
    }
    EXPECT_EQ(window->bestRow(), 0);
    // The report reads measured points: not offered for traverses.
    window->setReport([](QWidget *, const QString &, const MeasuredData &, const MatchOptions &) {});
    EXPECT_FALSE(window->findChild<QPushButton *>(QStringLiteral("Report"))->isEnabled());
    EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("Calibrate"))->isEnabled());
    EXPECT_FALSE(window->frictional()->isEnabled());
    EXPECT_FALSE(window->group()->isEnabled());
    EXPECT_EQ(window->quantity(), MatchingWindow::Quantity::Gradient);

    // One row and one plotted point per measured station after the first.
    std::size_t stations = 0;
    // A row is made for each station after the first that has a measured pressure.
    for (const Traverse &t : read.traverses)
        for (std::size_t i = 1; i < t.stations.size(); ++i)
            stations += t.stations[i].measuredPressure.has_value();
    auto *points = qobject_cast<QStandardItemModel *>(window->pointsTable()->model());
    ASSERT_EQ(points->rowCount(), int(stations));
    // The first row's name and measured value as the example file gives them.
    EXPECT_EQ(points->item(0, 1)->text(), QStringLiteral("Flowline A, 3 in air-water at 450 m"));
    EXPECT_EQ(points->item(0, 2)->text(), QStringLiteral("50100"));
    EXPECT_EQ(window->data().points.size(), stations);

    // Saved, the stations are the core's text.
    project::testing::TempDir dir;
    const QString saved = QString::fromStdString(dir.path("stations.csv"));
    dialogs.fileAnswers.push_back(saved);
    // SavePoints writes the stations as the core's text, not the points table.
    window->SavePoints_Click();
    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll().toStdString(),
              StationsText(read.traverses, window->traverseComparison(), TextForm::Csv));

    // A bad file of traverses leaves them shown; a file of points ends them.
    const std::string bad = dir.path("bad.json");
    // A file of traverses with an empty list, which the reader rejects.
    std::ofstream(bad, std::ios::binary) << R"({"traverses": []})";
    EXPECT_FALSE(window->openFile(QString::fromStdString(bad)));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        dialogs.messages.front().text.startsWith(QStringLiteral("The traverses could not be read from")));
    EXPECT_TRUE(dialogs.messages.front().text.endsWith(QStringLiteral("the list \"traverses\" is empty")))
        << dialogs.messages.front().text.toStdString();
    // The failed read leaves the traverses shown.
    EXPECT_TRUE(window->showsTraverses());
    // Reading a file of points ends the traverse view and enables again what it disabled.
    ASSERT_TRUE(window->openFile(kData));
    EXPECT_FALSE(window->showsTraverses());
    EXPECT_TRUE(window->findChild<QPushButton *>(QStringLiteral("Report"))->isEnabled());
    EXPECT_TRUE(window->frictional()->isEnabled());
    // The example file again, so its point count matches the core's comparison of it.
    EXPECT_EQ(window->data().points.size(), Expected(true).predictions.size());
}

// On the screen it opens on: the window within its available area, every
// button inside the window, and no column's header cut.
TEST_F(MatchingWindowTest, FitsTheScreenWithItsButtonsAndHeadersInView)
{
    // The screen's area without task bars and panels.
    const QRect available = window->screen()->availableGeometry();
    EXPECT_LE(window->frameGeometry().width(), available.width());
    EXPECT_LE(window->frameGeometry().height(), available.height());
    // What it needs at least fits a 1366 x 768 screen under a title bar and
    // a panel.
    EXPECT_LE(window->minimumSizeHint().width(), 1366);
    // 700 is 768 less room for a title bar and a panel.
    EXPECT_LE(window->minimumSizeHint().height(), 700);
    for (const char *name :
         {"CopyStatistics", "SaveStatistics", "CopyPoints", "SavePoints", "SavePicture", "Close"}) {
        const auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_TRUE(button) << name;
        // Each button's rectangle, mapped into window coordinates, must lie within the window.
        EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size())))
            << name;
    }
    for (const QTableView *table : {window->statisticsTable(), window->pointsTable()}) {
        const QHeaderView *header = table->horizontalHeader();
        // A column narrower than its size hint would cut its header text.
        for (int c = 0; c < header->count(); ++c)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << table->objectName().toStdString() << " column " << c;
    }
}

// "Report…" is the owner's: shown once the owner gives it, enabled while a
// file is shown, and handing over the file, its points and the options the
// controls say.
TEST_F(MatchingWindowTest, ReportHandsTheComparisonShownToItsOwner)
{
    // The button exists from the start but stays hidden until an owner gives a report callback.
    auto *button = window->findChild<QPushButton *>(QStringLiteral("Report"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isHidden());
    int calls = 0;
    QString path;
    std::size_t points = 0;
    MatchOptions options;
    const auto report = [&](QWidget *owner, const QString &file, const MeasuredData &data,
                            const MatchOptions &given) {
        EXPECT_EQ(owner, window.get());
        ++calls;
        path = file;
        points = data.points.size();
        options = given;
    };
    window->setReport(report);
    EXPECT_FALSE(button->isHidden());
    EXPECT_TRUE(button->isEnabled());
    // Index 1 ranks by the relative performance factor; both settings should reach the callback.
    window->rank()->setCurrentIndex(1);
    window->frictional()->setChecked(true);
    button->click();
    ASSERT_EQ(calls, 1);
    // The path handed over is the file as opened.
    EXPECT_EQ(path, kData);
    EXPECT_EQ(points, window->data().points.size());
    EXPECT_TRUE(options.frictional);
    EXPECT_EQ(options.rank, RankBy::relativePerformanceFactor);

    // Nothing to report before a file is read.
    MatchingWindow empty(dialogs, nullptr);
    empty.setReport(report);
    auto *none = empty.findChild<QPushButton *>(QStringLiteral("Report"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->isEnabled());
    // A click on a disabled button does nothing, so the count stays at 1.
    none->click();
    EXPECT_EQ(calls, 1);
}

// A method has one colour for the gradients and the holdups, and the tool
// windows' one spelling.
TEST_F(MatchingWindowTest, AMethodKeepsItsColourAndItsName)
{
    // The Beggs-Brill positions in the gradient and holdup lists; the asserts below keep them
    // honest.
    constexpr std::size_t kBeggsBrill = 4, kBeggsBrillHoldup = 2;
    ASSERT_EQ(kGradientMethods[kBeggsBrill], engine::ResultField::dpBeggsBrill);
    ASSERT_EQ(kHoldupMethods[kBeggsBrillHoldup], engine::ResultField::holdupBeggsBrill);
    const QColor gradient = window->plot()->series()[kBeggsBrill].colour;
    std::vector<QColor> colours;
    // Colours of the gradient series, pooled with those of the holdup series below.
    for (const ParitySeries &s : window->plot()->series())
        colours.push_back(s.colour);
    // The row's text uses the same caption as the other tool windows.
    EXPECT_EQ(window->statisticsModel()->item(rowOf(2), 0)->text(), QStringLiteral("Dukler no slip"));
    EXPECT_EQ(ui::GradientCaption(engine::ResultField::dpDuklerNoSlip), QStringLiteral("Dukler no slip"));

    window->setQuantity(MatchingWindow::Quantity::Holdup);
    EXPECT_EQ(window->plot()->series()[kBeggsBrillHoldup].colour, gradient);
    for (const ParitySeries &s : window->plot()->series())
        colours.push_back(s.colour);
    // Ten series, nine methods: only Beggs-Brill and Lockhart-Martinelli repeat.
    std::sort(colours.begin(), colours.end(),
              [](const QColor &a, const QColor &b) { return a.rgb() < b.rgb(); });
    // std::unique removes only adjacent repeats, hence the sort by rgb before it; what remains is
    // the count of distinct colours.
    EXPECT_EQ(std::unique(colours.begin(), colours.end()) - colours.begin(), 9);
}

TEST_F(MatchingWindowTest, AClickedPointIsRingedAndNamed)
{
    constexpr std::size_t kRow = 4, kBeggsBrill = 4;
    for (std::size_t m = 0; m < kGradientMethods.size(); ++m)
        window->statisticsModel()
            ->item(rowOf(m), 0)
            ->setCheckState(m == kBeggsBrill ? Qt::Checked : Qt::Unchecked);
    ParityPlot *plot = window->plot();
    // Only Beggs-Brill is checked, so the click below can only select its point.
    const auto at = plot->pointPosition(kBeggsBrill, kRow);
    ASSERT_TRUE(at);
    // The drawing before the click, to compare pixels after it.
    const QImage before = ui::DrawingImage(plot->drawing(), 1);
    QTest::mouseClick(plot, Qt::LeftButton, {}, at->toPoint());
    ASSERT_TRUE(plot->highlight());
    EXPECT_EQ(plot->highlight()->series, kBeggsBrill);
    EXPECT_EQ(plot->highlight()->row, kRow);
    // The ring is drawn: pixels around the point change.
    const QImage after = ui::DrawingImage(plot->drawing(), 1);
    int changed = 0;
    // A 21 by 21 square around the point, 441 pixels; more than 20 must change for the ring to
    // count as drawn.
    for (int dx = -10; dx <= 10; ++dx)
        for (int dy = -10; dy <= 10; ++dy) {
            const QPoint p = at->toPoint() + QPoint(dx, dy);
            changed += before.pixel(p) != after.pixel(p);
        }
    EXPECT_GT(changed, 20);

    const MeasuredPoint &point = window->data().points[kRow];
    const double predicted = *window->comparison().predictions[kRow].gradients[kBeggsBrill];
    const QString text = plot->pointText(kBeggsBrill, kRow);
    // Values are given to six significant digits.
    for (const QString &part :
         {QStringLiteral("Point %1: %2").arg(kRow + 1).arg(QString::fromStdString(point.name)),
          QStringLiteral("Beggs-Brill"),
          QStringLiteral("Measured: %1 Pa/m").arg(QString::number(*point.gradient, 'g', 6)),
          QStringLiteral("Predicted: %1 Pa/m").arg(QString::number(predicted, 'g', 6))})
        EXPECT_TRUE(text.contains(part)) << text.toStdString() << " lacks " << part.toStdString();
    // The tooltip appears after the click is handled, so it is waited for, up to 1000 ms.
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
    EXPECT_EQ(QToolTip::text(), text);
}

TEST_F(MatchingWindowTest, RanksByTheChosenStatisticAndNarrowsToAGroup)
{
    // Ranking by the relative performance factor; the rows must follow the core's order for that
    // ranking.
    window->rank()->setCurrentIndex(1);
    const MeasuredData &data = window->data();
    const Comparison rpf = Compare(data, {false, {}, RankBy::relativePerformanceFactor});
    for (int row = 0; row < window->statisticsModel()->rowCount(); ++row)
        EXPECT_EQ(kGradientMethods[window->methodOfRow(row)], rpf.gradients[std::size_t(row)].method);
    // Column 15 is the relative performance factor.
    EXPECT_EQ(window->statisticsModel()->item(0, 15)->text(),
              QString::number(*rpf.gradients.front().stats.relativePerformanceFactor, 'g', 3));

    // The first inclination group: its statistics, its points only in the
    // plot and the table.
    const auto groups =
        GroupGradients(data, rpf.predictions, GroupBy::inclination, RankBy::relativePerformanceFactor);
    ASSERT_FALSE(groups.empty());
    // Group entries begin with "Inclination: " and the class name and may carry more, hence the
    // match on the start.
    const int index = window->group()->findText(
        QStringLiteral("Inclination: %1").arg(QString::fromStdString(groups[0].group)), Qt::MatchStartsWith);
    // Index 0 is not this group, so a found entry is at 1 or above.
    ASSERT_GT(index, 0);
    window->group()->setCurrentIndex(index);
    ASSERT_EQ(window->shownStatistics().size(), kGradientMethods.size());
    for (std::size_t i = 0; i < groups[0].gradients.size(); ++i) {
        EXPECT_EQ(window->shownStatistics()[i].method, groups[0].gradients[i].method);
        EXPECT_EQ(window->shownStatistics()[i].stats.n, groups[0].gradients[i].stats.n);
    }
    std::size_t drawn = 0, shownRows = 0;
    for (std::size_t row = 0; row < data.points.size(); ++row) {
        const bool in = InclinationClass(data.points[row].inputs.inclination) == groups[0].group;
        // The last method stays checked, so its points show which rows are drawn.
        if (window->plot()->pointPosition(kGradientMethods.size() - 1, row)) {
            EXPECT_TRUE(in) << row;
            ++drawn;
        }
        shownRows += !window->pointsTable()->isRowHidden(int(row));
        // A row of the points table is hidden exactly when its point is outside the group.
        EXPECT_EQ(window->pointsTable()->isRowHidden(int(row)), !in) << row;
    }
    EXPECT_GT(drawn, 0u);
    // Some rows are hidden, so the group narrows the table.
    EXPECT_LT(shownRows, data.points.size());
}

// Logarithmic axes when every value is positive and they span more than a
// decade; there the distances are in the ratios of the logarithms.
TEST(ParityPlotAxes, AreLogarithmicOverMoreThanADecadeOfPositiveValues)
{
    // A plot on its own, with a size so positions exist without a window.
    ParityPlot plot;
    plot.resize(640, 480);
    // Three positive measurements from 10 to 1000, more than a decade, so the axes are
    // logarithmic.
    plot.setData({10.0, 100.0, 1000.0}, {{QStringLiteral("a"), Qt::red, true, {12.0, 90.0, 1100.0}}},
                 QStringLiteral("gradient (Pa/m)"), QString());
    ASSERT_TRUE(plot.logarithmic());
    const auto x = [&](std::size_t row) { return plot.pointPosition(0, row)->x(); };
    const auto y = [&](std::size_t row) { return plot.pointPosition(0, row)->y(); };
    // log 10, log 100 and log 1000 are equally spaced, so the middle point sits halfway: 0.5.
    EXPECT_NEAR((x(1) - x(0)) / (x(2) - x(0)), 0.5, 1e-9);  // 10, 100, 1000: one decade each
    EXPECT_NEAR((y(1) - y(0)) / (y(2) - y(0)), std::log(90.0 / 12) / std::log(1100.0 / 12), 1e-9);

    // 10 to 50 is less than a decade, so the axes are linear.
    plot.setData({10.0, 50.0}, {{QStringLiteral("a"), Qt::red, true, {12.0, 45.0}}}, QString(), QString());
    EXPECT_FALSE(plot.logarithmic());

    // A negative prediction (a downhill point's total gradient) has no
    // logarithm: the axes stay linear and it is drawn below zero.
    plot.setData({10.0, 1000.0}, {{QStringLiteral("a"), Qt::red, true, {-5.0, 1100.0}}}, QString(),
                 QString());
    EXPECT_FALSE(plot.logarithmic());
    ASSERT_TRUE(plot.pointPosition(0, 0));
    // Screen y grows downward, so a value below zero is drawn lower, at a larger y.
    EXPECT_GT(plot.pointPosition(0, 0)->y(), plot.pointPosition(0, 1)->y());
}

// "Calibrate…" shows each method's multipliers fitted on the common points
// and hands them, with the data's name, to whoever asked for them.
TEST_F(MatchingWindowTest, CalibrateShowsTheFitsAndHandsThemOver)
{
    int rows = 0;
    bool useShown = true;
    // The scripted dialogs run this instead of showing the calibration dialog; it records the
    // table and the Use button and accepts.
    dialogs.onModal = [&](QDialog &dialog) {
        auto *table = dialog.findChild<QTableView *>(QStringLiteral("Calibration"));
        // -1 marks a dialog without the calibration table.
        rows = table ? table->model()->rowCount() : -1;
        useShown = !dialog.findChild<QPushButton *>(QStringLiteral("Use"))->isHidden();
        return int(QDialog::Accepted);
    };
    window->Calibrate_Click();
    EXPECT_EQ(rows, int(kGradientMethods.size()));
    // Without a callback there is nobody to hand a calibration to, so Use is hidden.
    EXPECT_FALSE(useShown);  // nobody to hand the calibration to

    std::optional<profile::Calibration> handed;
    window->setUseCalibration([&](const profile::Calibration &c) { handed = c; });
    window->Calibrate_Click();
    EXPECT_TRUE(useShown);
    ASSERT_TRUE(handed);
    // The data is named by the file's name without its directory.
    EXPECT_EQ(handed->data, "matching-synthetic.csv");
    std::ifstream file(kData.toStdString(), std::ios::binary);
    const DataRead read = ReadMeasuredData(file);
    // The points every method predicts, from which the core fits its multipliers.
    const CalibrationPoints points = CommonPointTerms(read.data, {});
    EXPECT_EQ(handed->points, points.terms.size());
    for (const MethodCalibration &m : Calibrate(points, RankBy::meanAbsError))
        for (std::size_t k = 0; k < kGradientMethods.size(); ++k)
            if (kGradientMethods[k] == m.method && handed->methods[k]) {
                EXPECT_EQ(handed->methods[k]->multipliers.friction, m.fit.multipliers.friction);
                EXPECT_EQ(handed->methods[k]->multipliers.head, m.fit.multipliers.head);
            }
    EXPECT_TRUE(dialogs.messages.empty());
}

// On traverses, "Calibrate…" fits the drops at the common stations, folds
// by traverse, and hands over the core's multipliers.
TEST_F(MatchingWindowTest, CalibratesOnTraverses)
{
    const QString path = QStringLiteral(CORVANE_EXAMPLES "/traverses-synthetic.json");
    std::ifstream file(path.toStdString(), std::ios::binary);
    const TraversesRead read = ReadTraverses(file);
    ASSERT_FALSE(read.problem);
    dialogs.fileAnswers.push_back(path);
    window->Open_Click();
    ASSERT_TRUE(window->showsTraverses());

    QString note;
    // Only the note is needed here; accepting hands the calibration to the callback.
    dialogs.onModal = [&](QDialog &dialog) {
        note = dialog.findChild<QLabel *>(QStringLiteral("CalibrationNote"))->text();
        return int(QDialog::Accepted);
    };
    std::optional<profile::Calibration> handed;
    window->setUseCalibration([&](const profile::Calibration &c) { handed = c; });
    window->Calibrate_Click();
    ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text.toStdString();
    ASSERT_TRUE(handed);
    // The drops compared under default options; the first method's n is the number of stations
    // every method predicts.
    const TraverseComparison published = CompareTraverses(read.traverses, {});
    const std::size_t stations = published.drops.front().stats.n;
    EXPECT_EQ(handed->points, stations);
    EXPECT_EQ(handed->data, "traverses-synthetic.json");
    EXPECT_TRUE(note.startsWith(
        QStringLiteral("Fitted on the drops at the %1 common stations of 3 traverses").arg(stations)))
        << note.toStdString();
    // The fit is checked by leaving out each of the three traverses in turn.
    EXPECT_TRUE(note.contains(QStringLiteral("3-fold cross-validation by traverse")));
    for (const MethodCalibration &m : CalibrateTraverses(read.traverses, published, {}))
        for (std::size_t k = 0; k < kGradientMethods.size(); ++k)
            if (kGradientMethods[k] == m.method && handed->methods[k]) {
                // The friction multipliers match the core's fit on the same traverses.
                EXPECT_EQ(handed->methods[k]->multipliers.friction, m.fit.multipliers.friction);
            }
}

}  // namespace
}  // namespace corvane::matching
