/*
 * A dialog that reads measured data (points from CSV or traverses from JSON), has each method
 * predict them, and shows the result three ways: a ranked statistics table, a table of points and
 * a parity plot. Loading fills m_data or m_traverses, recompare runs the comparison and the
 * grouping, and showComparison rebuilds both tables and then the plot. Traverses are first turned
 * into points by stationsAsPoints, so the same display code serves both kinds of data. Changing
 * the rank only reorders stored results, while the frictional and model choices compute them
 * again. The plot's visible series and the statistics table's check boxes mirror each other, and
 * Copy, Save, Report and Calibrate all read the stored comparison.
 */
#include "matching/matchingwindow.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/casefields.h"
#include "matching/calibration.h"
#include "matching/calibrationdialog.h"
#include "matching/comparisontext.h"
#include "matching/parityplot.h"
#include "matching/traversecalibration.h"
#include "profile/lineprofile.h"
#include "ui/dialogs.h"
#include "ui/methodstyle.h"
#include "ui/picture.h"
#include "ui/text.h"
#include "ui/toolwindow.h"

namespace corvane::matching {

namespace {

// Each caption is followed by its patterns, with '|' separating them; the first entry offers both
// kinds of file that openFile can read.
const QString kDataFilter = QStringLiteral(
    "Measurements (*.csv *.json)|*.csv;*.json|CSV Files (*.csv)|*.csv|Traverses (*.json)|*.json|All Files (*)|*");

constexpr int kMethodRole = Qt::UserRole + 1;  // on a statistics row's first cell: the method's index
constexpr int kSortRole = Qt::UserRole + 2;    // the number a column sorts by

// How the window names a method: the gradients as every tool window names
// them, the holdups by the results table's caption.
QString Caption(engine::ResultField method)
{
    if (engine::resultInfo(method).kind == engine::ResultKind::gradient)
        return ui::GradientCaption(method);
    const std::string_view caption = engine::resultInfo(method).caption;
    return QString::fromUtf8(caption.data(), qsizetype(caption.size()));
}

// The statistics table's columns after Method, Rank, n and Failed, in the
// order of kStatisticsColumns: the caption (two lines, so that the columns
// stay narrow; %1 the data's unit) and what the statistic means.
struct StatisticHeader {
    const char *caption;
    const char *meaning;
};
// Each caption's "%1" is replaced by the data's unit when the table is built, so a gradient shows
// Pa/m and a traverse shows Pa.
constexpr StatisticHeader kStatisticHeaders[] = {
    {"Mean\nerror (%)", "Average of the relative errors (predicted − measured)/measured: the bias, "
                        "positive when the method predicts too much."},
    {"Mean abs.\nerror (%)", "Average of the absolute relative errors: how far off the method is, in "
                             "per cent. The default ranking."},
    {"Std. dev.\n(%)", "Standard deviation of the relative errors: their scatter about the bias."},
    {"RMS\nerror (%)", "Root mean square of the relative errors."},
    {"Within\n10 %", "Share of the points predicted within ±10 %."},
    {"Within\n20 %", "Share of the points predicted within ±20 %."},
    {"Within\n30 %", "Share of the points predicted within ±30 %."},
    {"Fit\nfactor", "The multiplier of the method's result that fits the data best (least squares of "
                    "the relative errors)."},
    {"Mean diff.\n(%1)", "Average of predicted − measured, in the data's unit: the bias, not swollen by "
                         "measurements near zero."},
    {"Mean abs.\ndiff. (%1)", "Average of the absolute value of predicted − measured, in the data's unit."},
    {"Std. dev.\ndiff. (%1)", "Standard deviation of predicted − measured, in the data's unit."},
    {"Perf.\nfactor", "Relative performance factor (Ansari et al. 1994): the six statistics mean, mean "
                      "absolute and standard deviation of the relative errors and of the differences, "
                      "each scaled from 0 (the best method) to 1 (the worst) and summed: 0 best in all, "
                      "6 worst in all."},
};
// Checks the count only. The order must follow kStatisticsColumns by hand, since fillStatistics
// pairs the two by position.
static_assert(std::size(kStatisticHeaders) == std::size(kStatisticsColumns));

// A read-only cell showing `text` that sorts by `sortValue`.
QStandardItem *Cell(const QString &text, double sortValue)
{
    auto *item = new QStandardItem(text);
    // Both models sort by kSortRole, so a column sorts by this number rather than by its text: 9
    // comes before 10.
    item->setData(sortValue, kSortRole);
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A statistic to 3 significant digits; an empty one sorts last.
QStandardItem *StatisticCell(const std::optional<double> &v, int digits = 3)
{
    // An empty statistic shows a dash and sorts by infinity, which puts it last in an ascending
    // sort.
    return v ? Cell(QString::number(*v, 'g', digits), *v)
             : Cell(QStringLiteral("–"), std::numeric_limits<double>::infinity());
}

}  // namespace

MatchingWindow::MatchingWindow(ui::Dialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    ui::PrepareToolWindow(*this, QStringLiteral("CompareMeasurements"),
                          QStringLiteral("Compare with Measurements"), parent);
    // Order matters here. fillGroups puts "All points" into the group box, and showComparison
    // reads the controls built just before it, so the window opens with no data but with its
    // headers in place.
    buildControls();
    fillGroups();
    showComparison();
    fitToScreen();
}

void MatchingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is known now: a window that came out larger than the
    // screen is fitted again.
    if (!m_fitted) {
        // Set before fitting, so only the first showing can refit the window; later showings keep
        // the size the user gave it.
        m_fitted = true;
        if (const QScreen *screen = this->screen();
            screen && !screen->availableGeometry().contains(frameGeometry()))
            fitToScreen();
    }
}

void MatchingWindow::fitToScreen()
{
    // The size the window wants, no larger than the screen of its owner.
    ui::FitToolWindow(*this, QSize(1240, 820));
}

MatchingWindow::~MatchingWindow() = default;

void MatchingWindow::buildControls()
{
    auto *open = ui::PushButton(this, QStringLiteral("Open"), QStringLiteral("&Open Data…"));
    m_file = new QLabel(QStringLiteral("No data file open."), this);
    m_file->setObjectName(QStringLiteral("FileName"));
    m_quantity = new QComboBox(this);
    m_quantity->setObjectName(QStringLiteral("Quantity"));
    // The item order matters: quantity() reads index 1 as the holdup and any other index as the
    // gradient.
    m_quantity->addItem(QStringLiteral("Pressure gradient"));
    m_quantity->addItem(QStringLiteral("Liquid holdup"));
    m_frictional = new QCheckBox(QStringLiteral("Frictional gradient only"), this);
    m_frictional->setObjectName(QStringLiteral("Frictional"));
    m_frictional->setToolTip(QStringLiteral(
        "Compare the measured gradient with each method's frictional gradient G_f alone, for data that "
        "report friction only. Otherwise with the total gradient (G_f + ρm g sin θ)/(1 − E_k)."));
    m_rank = new QComboBox(this);
    m_rank->setObjectName(QStringLiteral("Rank"));
    // Index 1 means the relative performance factor in options, rerank and fillStatistics alike;
    // any other index means the mean absolute error.
    m_rank->addItem(QStringLiteral("Mean absolute error"));
    m_rank->addItem(QStringLiteral("Relative performance factor"));
    m_rank->setToolTip(QStringLiteral(
        "The mean absolute error ranks by the relative errors alone; the relative performance factor "
        "weighs the bias and the scatter of the relative errors and of the differences in the data's "
        "unit, which matters where measurements come near zero."));
    // The model of the total gradient, as the Line Profile chooses it.
    m_headHoldup = new QComboBox(this);
    m_headHoldup->setObjectName(QStringLiteral("HeadHoldup"));
    // The items follow kHeadHoldupNames, so options() can turn the current index straight back
    // into that table's value; the acceleration box works the same way.
    for (const auto &row : profile::kHeadHoldupNames)
        m_headHoldup->addItem(QString::fromUtf8(row.caption.data(), qsizetype(row.caption.size())));
    m_acceleration = new QComboBox(this);
    m_acceleration->setObjectName(QStringLiteral("Acceleration"));
    for (const auto &row : profile::kAccelerationNames)
        m_acceleration->addItem(QString::fromUtf8(row.caption.data(), qsizetype(row.caption.size())));
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("Group"));
    m_group->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_group->setToolTip(QStringLiteral("The gradients' statistics on all points, or on the points of one "
                                       "flow pattern (Taitel-Dukler) or one inclination class."));
    auto *top = new QHBoxLayout;
    top->addWidget(open);
    top->addWidget(m_file, 1);
    top->addWidget(new QLabel(QStringLiteral("Compare:"), this));
    top->addWidget(m_quantity);
    top->addWidget(m_frictional);
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("Rank by:"), this));
    choices->addWidget(m_rank);
    choices->addSpacing(16);
    choices->addWidget(new QLabel(QStringLiteral("Points:"), this));
    choices->addWidget(m_group);
    choices->addStretch();
    // The total gradient's terms on a line of their own, so the window stays
    // as narrow as a small screen needs.
    auto *model = new QHBoxLayout;
    model->addWidget(new QLabel(QStringLiteral("Head holdup:"), this));
    model->addWidget(m_headHoldup);
    model->addSpacing(16);
    model->addWidget(new QLabel(QStringLiteral("Acceleration:"), this));
    model->addWidget(m_acceleration);
    model->addStretch();

    m_statistics = new QStandardItemModel(this);
    // Sorting by kSortRole lets every column sort by the number each cell carries.
    m_statistics->setSortRole(kSortRole);
    m_statisticsView = new QTableView(this);
    m_statisticsView->setObjectName(QStringLiteral("Statistics"));
    m_statisticsView->setModel(m_statistics);
    // A click on a header sorts the model itself; fillStatistics undoes that with sortByColumn(-1)
    // after each rebuild.
    m_statisticsView->setSortingEnabled(true);
    // Rows cannot be selected; only the method cells' check boxes react, through itemChanged.
    m_statisticsView->setSelectionMode(QAbstractItemView::NoSelection);
    m_statisticsView->verticalHeader()->hide();
    m_statisticsView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_statisticsView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_statisticsView->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("Note"));
    m_note->setWordWrap(true);

    m_plot = new ParityPlot(this);
    m_points = new QStandardItemModel(this);
    m_points->setSortRole(kSortRole);
    m_pointsView = new QTableView(this);
    m_pointsView->setObjectName(QStringLiteral("Points"));
    m_pointsView->setModel(m_points);
    m_pointsView->setSortingEnabled(true);
    m_pointsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, so a row selected here or by showPoint always means a single point to
    // highlight.
    m_pointsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pointsView->verticalHeader()->hide();
    m_pointsView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_pointsView->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));

    auto *copyStatistics =
        ui::PushButton(this, QStringLiteral("CopyStatistics"), QStringLiteral("Copy Statistics"));
    auto *saveStatistics =
        ui::PushButton(this, QStringLiteral("SaveStatistics"), QStringLiteral("Save Statistics…"));
    auto *copyPoints = ui::PushButton(this, QStringLiteral("CopyPoints"), QStringLiteral("Copy Points"));
    auto *savePoints = ui::PushButton(this, QStringLiteral("SavePoints"), QStringLiteral("Save Points…"));
    auto *savePicture = ui::PushButton(this, QStringLiteral("SavePicture"), QStringLiteral("Save Picture…"));
    // Shown once the owner says what a report is (setReport).
    m_reportButton = ui::PushButton(this, QStringLiteral("Report"), QStringLiteral("Report…"));
    m_reportButton->hide();
    m_calibrateButton = ui::PushButton(this, QStringLiteral("Calibrate"), QStringLiteral("Calibrate…"));
    auto *calibrate = m_calibrateButton;
    auto *close = ui::PushButton(this, QStringLiteral("Close"), QStringLiteral("Close"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b :
         {copyStatistics, saveStatistics, copyPoints, savePoints, savePicture, calibrate, m_reportButton})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    // The statistics across the window, under them the plot beside the
    // points.
    auto *statistics = new QWidget(this);
    auto *statisticsLayout = new QVBoxLayout(statistics);
    statisticsLayout->setContentsMargins(0, 0, 0, 0);
    statisticsLayout->addWidget(m_statisticsView, 1);
    statisticsLayout->addWidget(m_note);
    auto *lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(m_plot);
    lower->addWidget(m_pointsView);
    lower->setStretchFactor(0, 1);
    lower->setStretchFactor(1, 1);
    lower->setSizes({560, 680});
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(statistics);
    split->addWidget(lower);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    split->setChildrenCollapsible(false);
    split->setSizes({210, 490});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(choices);
    layout->addLayout(model);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(open, &QPushButton::clicked, this, &MatchingWindow::Open_Click);
    connect(copyStatistics, &QPushButton::clicked, this, &MatchingWindow::CopyStatistics_Click);
    connect(saveStatistics, &QPushButton::clicked, this, &MatchingWindow::SaveStatistics_Click);
    connect(copyPoints, &QPushButton::clicked, this, &MatchingWindow::CopyPoints_Click);
    connect(savePoints, &QPushButton::clicked, this, &MatchingWindow::SavePoints_Click);
    connect(savePicture, &QPushButton::clicked, this, &MatchingWindow::SavePicture_Click);
    connect(m_reportButton, &QPushButton::clicked, this, &MatchingWindow::Report_Click);
    connect(calibrate, &QPushButton::clicked, this, &MatchingWindow::Calibrate_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The controls fall into three kinds. The quantity and the group only redisplay what is
    // stored, the frictional and model choices compute the comparison again, and the rank only
    // reorders it.
    connect(m_quantity, &QComboBox::currentIndexChanged, this, [this] { showComparison(); });
    connect(m_frictional, &QCheckBox::toggled, this, [this] { recompare(); });
    for (QComboBox *box : {m_headHoldup, m_acceleration})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { recompare(); });
    connect(m_rank, &QComboBox::currentIndexChanged, this, [this] { rerank(); });
    connect(m_group, &QComboBox::currentIndexChanged, this, [this] { showComparison(); });
    // Toggling a method's check box changes its item, which shows or hides that method's series in
    // the plot.
    connect(m_statistics, &QStandardItemModel::itemChanged, this, &MatchingWindow::statisticsItemChanged);
    // A point clicked in the plot selects its row in the points table.
    connect(m_plot, &ParityPlot::pointClicked, this, &MatchingWindow::showPoint);
    // A row chosen in the table rings its points in the plot.
    connect(m_pointsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!current.isValid())
                    return;
                // Column 0 carries the point's zero-based index as its sort value, which stays
                // correct after the user sorts the table.
                const auto row = std::size_t(m_points->item(current.row(), 0)->data(kSortRole).toDouble());
                // A highlight already on this row is kept, so the selection that showPoint makes
                // after a plot click does not replace the plot's own highlight.
                if (!m_plot->highlight() || m_plot->highlight()->row != row)
                    m_plot->setHighlight(ParityPlot::Highlight{std::nullopt, row});
            });
}

MatchingWindow::Quantity MatchingWindow::quantity() const
{
    return m_quantity->currentIndex() == 1 ? Quantity::Holdup : Quantity::Gradient;
}

void MatchingWindow::setQuantity(Quantity quantity)
{
    // When the index changes, currentIndexChanged is emitted and the comparison is redisplayed.
    m_quantity->setCurrentIndex(quantity == Quantity::Holdup ? 1 : 0);
}

bool MatchingWindow::openFile(const QString &path)
{
    const QString shown = ui::Quoted(QDir::toNativeSeparators(path));
    // A FIFO or a device would block or never end: only a regular file is read.
    if (!QFileInfo(path).isFile()) {
        m_dialogs.critical(
            this,
            QStringLiteral("The measured points could not be read from %1.\rIt is not a file.").arg(shown));
        return false;
    }
    // The whole file is read in binary, so the reader gets the bytes as they are, and is then
    // handed on as one string.
    std::ifstream file(ui::ToPath(path), std::ios::binary);
    if (!file) {
        m_dialogs.critical(this,
                           QStringLiteral("The measured points could not be read from %1.\rThe file cannot "
                                          "be opened.")
                               .arg(shown));
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The content, not the file's extension, decides whether it is read as traverses or as
    // measured points.
    if (IsTraversesText(text))
        return openTraverses(path, text);
    std::istringstream in(text);
    DataRead read = ReadMeasuredData(in);
    // On a problem, the message names the file and the data shown before stay in place.
    if (read.problem) {
        m_dialogs.critical(this, QStringLiteral("The measured points could not be read from %1.\r%2")
                                     .arg(shown, QString::fromStdString(DescribeProblem(*read.problem))));
        return false;
    }
    m_data = std::move(read.data);
    // Points replace any traverses from an earlier file, together with their comparison.
    m_traverses.clear();
    m_traverseComparison = {};
    m_fileName = path;
    // enableChoices runs after m_traverses is cleared, so the quantity box is enabled again and
    // labelled for gradients.
    enableChoices();
    m_file->setText(
        QStringLiteral("%1: %2 points").arg(QDir::toNativeSeparators(path)).arg(m_data.points.size()));
    // The comparison the file can make.
    if (!m_data.hasGradient)
        setQuantity(Quantity::Holdup);
    else if (!m_data.hasHoldup)
        setQuantity(Quantity::Gradient);
    // Computes the comparison even if setQuantity has already redisplayed, since only recompare
    // runs Compare on the new data. A file with both measurements keeps the quantity chosen
    // before.
    recompare();
    return true;
}

bool MatchingWindow::openTraverses(const QString &path, const std::string &text)
{
    std::istringstream in(text);
    TraversesRead read = ReadTraverses(in);
    // A failed read leaves the window's data as they were.
    if (read.problem) {
        m_dialogs.critical(this, QStringLiteral("The traverses could not be read from %1.\r%2")
                                     .arg(ui::Quoted(QDir::toNativeSeparators(path)),
                                          QString::fromStdString(DescribeProblem(*read.problem))));
        return false;
    }
    // m_data is not touched here; recompare replaces it through stationsAsPoints.
    m_traverses = std::move(read.traverses);
    m_fileName = path;
    std::size_t measured = 0;
    // Counts the stations that have a measured pressure; the count is used for the label only.
    for (const Traverse &t : m_traverses)
        for (const Station &station : t.stations)
            measured += station.measuredPressure.has_value();
    m_file->setText(QStringLiteral("%1: %2 traverse(s), %3 measured stations")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(m_traverses.size())
                        .arg(measured));
    // Traverses are shown in the gradient slot because their drops take the place of gradients;
    // enableChoices then locks the box there.
    setQuantity(Quantity::Gradient);
    enableChoices();
    recompare();
    return true;
}

void MatchingWindow::enableChoices()
{
    // A traverse compares pressure drops: no holdup, no frictional part.
    const bool traverses = showsTraverses();
    m_quantity->setItemText(0, traverses ? QStringLiteral("Pressure drop")
                                         : QStringLiteral("Pressure gradient"));
    // The quantity box and the frictional check box are locked for traverses, since a drop has no
    // holdup and no frictional part to compare.
    m_quantity->setEnabled(!traverses);
    m_frictional->setEnabled(!traverses);
}

QString MatchingWindow::unit() const
{
    // Traverses compare drops in Pa; points compare gradients in Pa/m or holdups as a fraction.
    if (showsTraverses())
        return QStringLiteral("Pa");
    return quantity() == Quantity::Gradient ? QStringLiteral("Pa/m") : QStringLiteral("fraction");
}

void MatchingWindow::stationsAsPoints()
{
    // One point per measured station after each traverse's first, so that
    // the tables, the plot and the ranking work on the drops as on gradients.
    m_data = MeasuredData{};
    // The drops go into the gradient fields, so the quantity stays Gradient and hasHoldup stays
    // false.
    m_data.hasGradient = true;
    m_data.hasNames = true;
    m_comparison = Comparison{};
    for (std::size_t t = 0; t < m_traverses.size() && t < m_traverseComparison.traverses.size(); ++t) {
        const TraverseDrops &drops = m_traverseComparison.traverses[t];
        for (std::size_t i = 0; i < drops.measured.size(); ++i) {
            // A station without a measured drop makes no point, so the points are not numbered by
            // their position in the traverse.
            if (!drops.measured[i])
                continue;
            MeasuredPoint point;
            // The name joins the traverse's name and the station's distance, so each point says
            // where it came from.
            point.name =
                m_traverses[t].name + " at " + profile::FormatDistance(m_traverses[t].stations[i].distance);
            point.inputs = m_traverses[t].line;
            point.gradient = drops.measured[i];
            m_data.points.push_back(std::move(point));
            PointPrediction prediction;
            // predictions[i] is pushed together with points[i], keeping the two lists aligned by
            // index, as the tables and the plot expect.
            prediction.gradients = drops.predicted[i];
            m_comparison.predictions.push_back(std::move(prediction));
        }
    }
    // The methods' statistics and their ranking come from the traverse comparison, whose drops are
    // already ranked.
    m_comparison.gradients = m_traverseComparison.drops;
}

void MatchingWindow::recompare()
{
    // The busy cursor lasts until the function returns, covering both the comparison and the
    // redisplay.
    ui::BusyCursor busy(m_dialogs);
    const MatchOptions options = this->options();
    const RankBy rank = options.rank;
    if (showsTraverses()) {
        m_traverseComparison = CompareTraverses(m_traverses, options);
        stationsAsPoints();
        // Traverses are not grouped. Clearing both lists leaves fillGroups with only "All points",
        // and showComparison then disables the box.
        m_patternGroups.clear();
        m_inclinationGroups.clear();
        fillGroups();
        showComparison();
        return;
    }
    // Compare predicts every point. The grouping uses those predictions, so it has to come after.
    m_comparison = Compare(m_data, options);
    m_patternGroups = GroupGradients(m_data, m_comparison.predictions, GroupBy::pattern, rank);
    m_inclinationGroups = GroupGradients(m_data, m_comparison.predictions, GroupBy::inclination, rank);
    // fillGroups runs before showComparison, so the chosen group is restored before the tables
    // read it.
    fillGroups();
    showComparison();
}

MatchOptions MatchingWindow::options() const
{
    MatchOptions options;
    options.frictional = m_frictional->isChecked();
    options.model.headHoldup = profile::kHeadHoldupNames[std::size_t(m_headHoldup->currentIndex())].value;
    options.model.acceleration =
        profile::kAccelerationNames[std::size_t(m_acceleration->currentIndex())].value;
    options.rank = m_rank->currentIndex() == 1 ? RankBy::relativePerformanceFactor : RankBy::meanAbsError;
    return options;
}

void MatchingWindow::rerank()
{
    // The same predictions in another order: nothing is calculated again.
    const RankBy rank =
        m_rank->currentIndex() == 1 ? RankBy::relativePerformanceFactor : RankBy::meanAbsError;
    if (showsTraverses()) {
        // The drops are ranked again from the per-traverse results, and the shared comparison
        // takes the new order.
        m_traverseComparison.drops = RankDrops(m_traverseComparison.traverses, rank);
        m_comparison.gradients = m_traverseComparison.drops;
        showComparison();
        return;
    }
    // Without measured gradients there is nothing to rank; the holdups are ranked each time
    // fillStatistics runs.
    if (m_data.hasGradient)
        m_comparison.gradients = RankGradients(m_data, m_comparison.predictions, rank);
    m_patternGroups = GroupGradients(m_data, m_comparison.predictions, GroupBy::pattern, rank);
    m_inclinationGroups = GroupGradients(m_data, m_comparison.predictions, GroupBy::inclination, rank);
    showComparison();
}

void MatchingWindow::fillGroups()
{
    // Blocks currentIndexChanged while the items are replaced, so clearing and refilling the box
    // does not redisplay the comparison halfway through.
    const QSignalBlocker blocker(m_group);
    const QString chosen = m_group->currentText();
    m_group->clear();
    // m_groupChoices[k] belongs to box item k + 1, since item 0 is "All points".
    m_groupChoices.clear();
    std::size_t measured = 0;
    // Counts the points that have a measured gradient, which gives the "of" in each group's label.
    for (const MeasuredPoint &point : m_data.points)
        measured += point.gradient.has_value();
    m_group->addItem(QStringLiteral("All points"));
    for (const GroupBy by : {GroupBy::pattern, GroupBy::inclination}) {
        const auto &groups = by == GroupBy::pattern ? m_patternGroups : m_inclinationGroups;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            m_group->addItem(QStringLiteral("%1 %2 (%3 of %4)")
                                 .arg(by == GroupBy::pattern ? QStringLiteral("Taitel-Dukler:")
                                                             : QStringLiteral("Inclination:"),
                                      QString::fromStdString(groups[g].group))
                                 .arg(groups[g].points)
                                 .arg(measured));
            m_groupChoices.emplace_back(by, g);
        }
    }
    // The same group of the next file or comparison, when it has one.
    const int again =
        m_group->findText(chosen.left(chosen.lastIndexOf(QLatin1Char('('))), Qt::MatchStartsWith);
    // Cutting at the last '(' drops the counts, so "Inclination: X (12 of 40)" is matched by its
    // start in the new list. "All points" has no '(' and keeps its whole text, and a name that is
    // not found gives -1, which becomes 0.
    m_group->setCurrentIndex(std::max(0, again));
}

bool MatchingWindow::inGroup(std::size_t point) const
{
    // Every point counts as in the group when the quantity is holdup, when "All points" is chosen,
    // or when an index is out of range.
    const int choice = m_group->currentIndex() - 1;
    if (quantity() != Quantity::Gradient || choice < 0 || std::size_t(choice) >= m_groupChoices.size() ||
        point >= m_data.points.size() || point >= m_comparison.predictions.size())
        return true;
    const auto &[by, g] = m_groupChoices[std::size_t(choice)];
    const auto &groups = by == GroupBy::pattern ? m_patternGroups : m_inclinationGroups;
    // The point's group is worked out from its data and its prediction, then compared by name with
    // the chosen group.
    return GroupOf(m_data.points[point], m_comparison.predictions[point], by) == groups[g].group;
}

void MatchingWindow::showComparison()
{
    // The report reads measured points; traverses are not in it.
    m_reportButton->setEnabled(!m_fileName.isEmpty() && !showsTraverses());
    // Calibrating needs a file, of points or of traverses.
    m_calibrateButton->setEnabled(!m_fileName.isEmpty());
    // The group box is usable only for gradients, and only when there are groups besides "All
    // points".
    m_group->setEnabled(quantity() == Quantity::Gradient && m_group->count() > 1);
    // The statistics table comes before the plot, because fillPlot reads from its check boxes
    // which methods are shown.
    fillStatistics();
    fillPoints();
    fillPlot();
}

std::size_t MatchingWindow::methodOfRow(int row) const
{
    // The method's index in kGradientMethods or kHoldupMethods, as stored by fillStatistics; the
    // row order follows the ranking, not that list.
    return m_statistics->item(row, 0)->data(kMethodRole).value<std::size_t>();
}

std::optional<int> MatchingWindow::bestRow() const
{
    // The best method is the only bold row. No bold row means nothing was compared.
    for (int row = 0; row < m_statistics->rowCount(); ++row)
        if (m_statistics->item(row, 0)->font().bold())
            return row;
    return std::nullopt;
}

void MatchingWindow::fillStatistics()
{
    // While this is set, statisticsItemChanged ignores item changes, so building the table does
    // not touch the plot.
    m_filling = true;
    m_statistics->clear();
    const bool gradient = quantity() == Quantity::Gradient;
    const bool traverses = showsTraverses();
    QStringList header{QStringLiteral("Method"), QStringLiteral("Rank"), QStringLiteral("n"),
                       QStringLiteral("Failed")};
    for (const StatisticHeader &h : kStatisticHeaders) {
        QString caption = QString::fromUtf8(h.caption);
        header << caption.replace(QStringLiteral("%1"), unit());
    }
    m_statistics->setHorizontalHeaderLabels(header);
    const QString meanings[] = {
        QStringLiteral("Click a method's box to show or hide it in the plot."),
        QStringLiteral("The place in the ranking chosen under Rank by."),
        traverses  ? QStringLiteral("The stations compared: those every method reaches.")
        : gradient ? QStringLiteral("The points compared: those every method predicts.")
                   : QStringLiteral("The points where the holdup was predicted."),
        traverses
            ? QStringLiteral("The measured stations the method's march did not reach (in red: not in "
                             "the statistics).")
            : QStringLiteral("The measured points where the method's calculation failed (in red: not in "
                             "the statistics)."),
    };
    // The first four columns take their tips from meanings, and the rest from kStatisticHeaders,
    // offset by those four.
    for (int c = 0; c < m_statistics->columnCount(); ++c)
        m_statistics->horizontalHeaderItem(c)->setToolTip(
            c < 4 ? meanings[c] : QString::fromUtf8(kStatisticHeaders[c - 4].meaning));

    const RankBy rank =
        m_rank->currentIndex() == 1 ? RankBy::relativePerformanceFactor : RankBy::meanAbsError;
    const int choice = m_group->currentIndex() - 1;
    if (!gradient) {
        // The holdups as the core lists them, ranked here.
        std::vector<Statistics> stats;
        for (const MethodStatistics &m : m_comparison.holdups)
            stats.push_back(m.stats);
        m_shown.clear();
        // Rank returns positions into stats, and so into m_comparison.holdups, best first.
        for (const std::size_t k : Rank(stats, rank))
            m_shown.push_back(m_comparison.holdups[k]);
    } else if (choice >= 0 && std::size_t(choice) < m_groupChoices.size()) {
        const auto &[by, g] = m_groupChoices[std::size_t(choice)];
        // A chosen group shows that group's gradients, ranked within the group.
        m_shown = (by == GroupBy::pattern ? m_patternGroups : m_inclinationGroups)[g].gradients;
    } else {
        m_shown = m_comparison.gradients;
    }

    const auto &list = gradient ? std::span<const engine::ResultField>(kGradientMethods)
                                : std::span<const engine::ResultField>(kHoldupMethods);
    std::size_t failedAnywhere = 0;
    for (std::size_t place = 0; place < m_shown.size(); ++place) {
        const MethodStatistics &m = m_shown[place];
        // The position in the shown quantity's method list: the same index that the plot's series
        // and kMethodRole use.
        const std::size_t index = std::size_t(std::find(list.begin(), list.end(), m.method) - list.begin());
        auto *method = new QStandardItem(Caption(m.method));
        method->setEditable(false);
        method->setCheckable(true);
        // The previous check state is carried over from the plot when its series count matches
        // this list; otherwise every method starts checked.
        method->setCheckState(m_plot->series().size() == list.size() && !m_plot->series()[index].shown
                                  ? Qt::Unchecked
                                  : Qt::Checked);
        method->setData(QVariant::fromValue(index), kMethodRole);
        // Sorting by the Method column orders the rows by the method list, not by name.
        method->setData(double(index), kSortRole);
        method->setData(ui::MethodColour(m.method), Qt::DecorationRole);
        method->setToolTip(QString::fromUtf8(engine::resultFieldName(m.method).data()));
        auto *failed = Cell(QString::number(m.stats.failed), double(m.stats.failed));
        // The Rank cell sorts by the zero-based place and shows it one higher.
        QList<QStandardItem *> row{method, Cell(QString::number(place + 1), double(place)),
                                   Cell(QString::number(m.stats.n), double(m.stats.n)), failed};
        // The fit factor gets four significant digits; the other statistics get three.
        for (const StatisticsColumn &column : kStatisticsColumns)
            row << StatisticCell(m.stats.*column.member, column.member == &Statistics::fitFactor ? 4 : 3);
        // The best: first in the ranking, when anything was compared.
        if (place == 0 && m.stats.n > 0)
            for (QStandardItem *cell : row) {
                QFont font = cell->font();
                font.setBold(true);
                cell->setFont(font);
                cell->setBackground(QColor(214, 238, 214));
            }
        // A method that could not predict somewhere: its name and its count
        // in red, what it means in their tips.
        if (m.stats.failed > 0) {
            ++failedAnywhere;
            const QString why =
                (traverses
                     ? QStringLiteral("%1 stopped before %2 measured station(s): its march did not reach "
                                      "them.")
                     : QStringLiteral(
                           "%1 failed at %2 measured point(s): its calculation could not predict there."))
                    .arg(Caption(m.method))
                    .arg(m.stats.failed);
            // Only the name and the failure count are coloured, and their tip explains the count.
            for (QStandardItem *cell : {method, failed}) {
                cell->setForeground(QColor(176, 0, 0));
                cell->setToolTip(why);
            }
            method->setText(Caption(m.method) + QStringLiteral(" (failed)"));
        }
        m_statistics->appendRow(row);
    }
    m_statisticsView->sortByColumn(-1, Qt::AscendingOrder);  // the ranking's order

    QString note;
    if (!m_shown.empty() && traverses) {
        // The first shown method's n stands for all of them, since every method is compared on the
        // same common stations. For example, 40 measured stations with n = 35 give a note on 5
        // left out.
        const std::size_t common = m_shown.front().stats.n;
        note = QStringLiteral("The six are compared on the %1 of %2 measured stations that every method "
                              "reaches, by the drop from the first measured station of each traverse.")
                   .arg(common)
                   .arg(m_data.points.size());
        if (m_data.points.size() > common)
            note +=
                QStringLiteral(" %1 method(s) stopped before a station (in red): the %2 station(s) one did "
                               "not reach are left out for all.")
                    .arg(failedAnywhere)
                    .arg(m_data.points.size() - common);
    } else if (!m_shown.empty() && gradient) {
        // Measured points are counted only inside the chosen group, so the note's "of" matches the
        // group's table.
        std::size_t measured = 0;
        for (std::size_t i = 0; i < m_data.points.size(); ++i)
            measured += m_data.points[i].gradient && inGroup(i);
        const std::size_t common = m_shown.front().stats.n;
        note =
            QStringLiteral("The six are compared on the %1 of %2 measured points that every method predicts.")
                .arg(common)
                .arg(measured);
        if (measured > common)
            note +=
                QStringLiteral(" %1 method(s) failed somewhere (in red): the %2 point(s) where one failed "
                               "are left out for all, so that no method is ranked on the easy points alone.")
                    .arg(failedAnywhere)
                    .arg(measured - common);
    } else if (!m_shown.empty()) {
        // Holdups are not limited to common points, so this note has no count to give.
        note = QStringLiteral("Each holdup is compared on the points where it was predicted.");
        if (failedAnywhere > 0)
            note += QStringLiteral(" %1 method(s) failed at some points (in red).").arg(failedAnywhere);
    }
    m_note->setText(note);
    // The note is hidden when empty, for instance before any data are loaded.
    m_note->setVisible(!note.isEmpty());
    m_filling = false;
}

void MatchingWindow::fillPoints()
{
    m_points->clear();
    const bool gradient = quantity() == Quantity::Gradient;
    // The header is built even without this measurement, so the table shows its columns empty.
    const bool measured = gradient ? m_data.hasGradient : m_data.hasHoldup;
    const bool traverses = showsTraverses();
    QStringList header{QStringLiteral("Row"), traverses ? QStringLiteral("Station") : QStringLiteral("Name")};
    const QString unit = this->unit();
    header
        << (traverses ? QStringLiteral("Measured drop\n(%1)") : QStringLiteral("Measured\n(%1)")).arg(unit);
    const std::size_t methods = gradient ? kGradientMethods.size() : kHoldupMethods.size();
    for (std::size_t m = 0; m < methods; ++m) {
        const QString caption = Caption(gradient ? kGradientMethods[m] : kHoldupMethods[m]);
        header << QStringLiteral("%1\n(%2)").arg(caption, unit)
               << QStringLiteral("%1\nerror (%)").arg(caption);
    }
    m_points->setHorizontalHeaderLabels(header);
    // Without the chosen measurement, only the header is shown.
    if (!measured)
        return;
    for (std::size_t i = 0; i < m_data.points.size() && i < m_comparison.predictions.size(); ++i) {
        const MeasuredPoint &point = m_data.points[i];
        const std::optional<double> &value = gradient ? point.gradient : point.holdup;
        auto *name = new QStandardItem(QString::fromStdString(point.name));
        name->setEditable(false);
        // Row sorts by the zero-based index. The measured value sorts by itself, and a missing one
        // sorts by infinity, last.
        QList<QStandardItem *> row{Cell(QString::number(i + 1), double(i)), name,
                                   value ? Cell(QString::number(*value, 'g', 6), *value)
                                         : Cell(QString(), std::numeric_limits<double>::infinity())};
        for (std::size_t m = 0; m < methods; ++m) {
            const std::optional<double> &p =
                gradient ? m_comparison.predictions[i].gradients[m] : m_comparison.predictions[i].holdups[m];
            // A failed prediction fills both the value cell and the error cell, so the columns
            // after it stay in place; both sort last.
            if (!p) {
                auto *failed = Cell(QStringLiteral("failed"), std::numeric_limits<double>::infinity());
                failed->setForeground(QColor(176, 0, 0));
                failed->setToolTip(traverses
                                       ? QStringLiteral("The method's march stopped before this station.")
                                       : QStringLiteral("The method's calculation failed at this point."));
                row << failed << Cell(QString(), std::numeric_limits<double>::infinity());
                continue;
            }
            row << Cell(QString::number(*p, 'g', 6), *p);
            if (value) {
                // The error is in per cent, shown to one decimal.
                const double e = 100 * RelativeError(*p, *value);
                row << Cell(QString::number(e, 'f', 1), e);
            } else {
                row << Cell(QString(), std::numeric_limits<double>::infinity());
            }
        }
        m_points->appendRow(row);
        // Rows outside the chosen group are hidden rather than left out, so every row keeps its
        // index and showPoint can still find it.
        m_pointsView->setRowHidden(m_points->rowCount() - 1, !inGroup(i));
    }
    // Undoes any header sort, so the rows appear in file order after each rebuild.
    m_pointsView->sortByColumn(-1, Qt::AscendingOrder);
    m_pointsView->resizeColumnsToContents();
}

void MatchingWindow::fillPlot()
{
    const bool gradient = quantity() == Quantity::Gradient;
    std::vector<std::optional<double>> measured;
    std::vector<QString> names;
    for (std::size_t i = 0; i < m_data.points.size(); ++i) {
        const MeasuredPoint &point = m_data.points[i];
        // A point outside the group gets no measured value, so the plot receives nothing to
        // compare for it. Its name is still added, so the indexes of the two lists line up.
        measured.push_back(!inGroup(i) ? std::nullopt : gradient ? point.gradient : point.holdup);
        names.push_back(QString::fromStdString(point.name));
    }
    std::vector<ParitySeries> series;
    const std::size_t methods = gradient ? kGradientMethods.size() : kHoldupMethods.size();
    for (std::size_t m = 0; m < methods; ++m) {
        const engine::ResultField method = gradient ? kGradientMethods[m] : kHoldupMethods[m];
        ParitySeries s;
        s.caption = Caption(method);
        s.colour = ui::MethodColour(method);
        // Each series holds one prediction per point, in point order, which is the same order as
        // measured.
        for (const PointPrediction &p : m_comparison.predictions)
            s.predicted.push_back(gradient ? p.gradients[m] : p.holdups[m]);
        series.push_back(std::move(s));
    }
    // The check boxes of the statistics table say what is shown.
    for (int row = 0; row < m_statistics->rowCount(); ++row) {
        // Rows are in ranking order, so each row's stored method index picks the series it
        // switches.
        const std::size_t m = methodOfRow(row);
        if (m < series.size())
            series[m].shown = m_statistics->item(row, 0)->checkState() == Qt::Checked;
    }
    QString title;
    // Traverses get their own axis label and title, with no group, since their points are not
    // grouped.
    if (showsTraverses()) {
        title = QStringLiteral("%1, pressure drop from the first measured station")
                    .arg(QFileInfo(m_fileName).fileName());
        m_plot->setData(std::move(measured), std::move(series), QStringLiteral("drop (Pa)"), title);
        m_plot->setPointNames(std::move(names), QStringLiteral("Pa"));
        return;
    }
    if (!m_fileName.isEmpty()) {
        title = QStringLiteral("%1, %2").arg(QFileInfo(m_fileName).fileName(),
                                             gradient ? (m_frictional->isChecked()
                                                             ? QStringLiteral("frictional gradient")
                                                             : QStringLiteral("total gradient"))
                                                      : QStringLiteral("liquid holdup"));
        // A chosen group is named in the title as the box shows it, with its counts.
        if (gradient && m_group->currentIndex() > 0)
            title += QStringLiteral(", ") + m_group->currentText();
    }
    m_plot->setData(std::move(measured), std::move(series),
                    gradient ? QStringLiteral("gradient (Pa/m)") : QStringLiteral("holdup (fraction)"),
                    title);
    m_plot->setPointNames(std::move(names), gradient ? QStringLiteral("Pa/m") : QString());
}

void MatchingWindow::statisticsItemChanged(QStandardItem *item)
{
    // Changes made while filling, and changes to other columns, are ignored; only the method cell
    // has a check box.
    if (m_filling || item->column() != 0)
        return;
    m_plot->setShown(item->data(kMethodRole).value<std::size_t>(), item->checkState() == Qt::Checked);
}

void MatchingWindow::showPoint(std::size_t row)
{
    // row is the point's zero-based index. It is found through column 0's sort value, since the
    // table may be sorted or have hidden rows.
    for (int r = 0; r < m_points->rowCount(); ++r)
        if (m_points->item(r, 0)->data(kSortRole).toDouble() == double(row)) {
            m_pointsView->selectRow(r);
            m_pointsView->scrollTo(m_points->index(r, 0));
            return;
        }
}

void MatchingWindow::Open_Click()
{
    const auto path =
        m_dialogs.askOpenFile(this, {QStringLiteral("Opening measurements"), kDataFilter, QString()});
    // A cancelled dialog leaves the window as it was.
    if (path)
        openFile(*path);
}

std::string MatchingWindow::statisticsText(TextForm form) const
{
    // With a group chosen, the statistics of every group of its kind.
    const int choice = m_group->currentIndex() - 1;
    // With a group chosen, every group of the same kind is written, not only the chosen one;
    // otherwise the whole comparison is written, holdups included.
    if (quantity() == Quantity::Gradient && choice >= 0 && std::size_t(choice) < m_groupChoices.size()) {
        const GroupBy by = m_groupChoices[std::size_t(choice)].first;
        return GroupStatisticsText(by, by == GroupBy::pattern ? m_patternGroups : m_inclinationGroups, form);
    }
    return StatisticsText(m_comparison, form);
}

void MatchingWindow::CopyStatistics_Click()
{
    // Tab-separated text, the form spreadsheets paste.
    QApplication::clipboard()->setText(QString::fromStdString(statisticsText(TextForm::TabSeparated)));
}

void MatchingWindow::CopyPoints_Click()
{
    // Traverses are written station by station with their distances; points are written row by
    // row.
    QApplication::clipboard()->setText(QString::fromStdString(
        showsTraverses() ? StationsText(m_traverses, m_traverseComparison, TextForm::TabSeparated)
                         : PointsText(m_data, m_comparison, TextForm::TabSeparated)));
}

void MatchingWindow::SaveStatistics_Click()
{
    const auto path = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving the statistics"), ui::kCsvFilter, QStringLiteral("statistics.csv")},
        QStringLiteral(".csv"));
    // SaveBytes is given a word for the kind of file, for use in its messages.
    if (path)
        ui::SaveBytes(m_dialogs, this, *path, QByteArray::fromStdString(statisticsText(TextForm::Csv)),
                      QStringLiteral("statistics"));
}

void MatchingWindow::SavePoints_Click()
{
    const auto path = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving the points"), ui::kCsvFilter, QStringLiteral("points.csv")},
        QStringLiteral(".csv"));
    if (path)
        ui::SaveBytes(m_dialogs, this, *path,
                      QByteArray::fromStdString(
                          showsTraverses() ? StationsText(m_traverses, m_traverseComparison, TextForm::Csv)
                                           : PointsText(m_data, m_comparison, TextForm::Csv)),
                      QStringLiteral("points"));
}

void MatchingWindow::SavePicture_Click()
{
    const auto path = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving the parity plot"), ui::kPictureFilter, QStringLiteral("parity.png")},
        QStringLiteral(".png"));
    // SVG for a name ending in ".svg", PNG for ".png" (added when there was
    // no extension); any other extension is refused.
    if (path)
        ui::SavePicture(m_dialogs, this, *path, m_plot->drawing());
}

void MatchingWindow::setReport(ReportFunction report)
{
    m_report = std::move(report);
    // The button shows only when a report function is given; an empty function hides it again.
    m_reportButton->setVisible(bool(m_report));
}

// A report needs the data file's name, and it is given the options as the controls stand now.
void MatchingWindow::Report_Click()
{
    // The comparison shown, as its options stand: what a report shows.
    if (m_report && !m_fileName.isEmpty())
        m_report(this, m_fileName, m_data, options());
}

}  // namespace corvane::matching

namespace corvane::matching {

void MatchingWindow::Calibrate_Click()
{
    if (m_fileName.isEmpty())
        return;  // the button is disabled then
    // Points without a measured gradient are refused here; traverses are not checked, and an empty
    // fit is caught further down.
    if (!showsTraverses() && !m_data.hasGradient) {
        m_dialogs.critical(this,
                           QStringLiteral("The data hold no measured gradient to calibrate the methods on."));
        return;
    }
    const MatchOptions options = this->options();
    std::vector<MethodCalibration> fits;
    std::vector<MethodStatistics> held;
    std::size_t fitted = 0;
    std::size_t folds = 0;
    {
        // The busy cursor covers only the calculations and ends with this block, before any dialog
        // opens.
        ui::BusyCursor busy(m_dialogs);
        if (showsTraverses()) {
            // The drops at the stations every method reaches, folds by traverse.
            fits = CalibrateTraverses(m_traverses, m_traverseComparison, options);
            // The number of stations in the fit is taken from the first method's n before
            // calibration, or zero when there is no fit.
            fitted = fits.empty() ? 0 : fits.front().before.n;
            // Cross-validation folds by traverse, so there is at most one fold per traverse with
            // common stations. With fewer than two folds there are no held-out statistics and held
            // stays empty.
            folds = std::min(kDisplayFolds, TraversesWithCommonStations(m_traverseComparison));
            if (folds >= 2)
                held = CrossValidateTraverses(m_traverses, m_traverseComparison, options, folds);
        } else {
            // Only points that every method predicts take part, and their count bounds the folds:
            // 3 such points allow at most 3.
            const CalibrationPoints points = CommonPointTerms(m_data, options);
            fits = Calibrate(points, options.rank);
            fitted = points.terms.size();
            folds = std::min(kDisplayFolds, fitted);
            if (folds >= 2)
                held = CrossValidate(points, folds, options.rank);
        }
    }
    // fitted is zero when no point or station is common to all methods, which leaves the dialog
    // nothing to show.
    if (fitted == 0) {
        m_dialogs.critical(this,
                           showsTraverses()
                               ? QStringLiteral("No station is reached by every method: there is nothing to "
                                                "calibrate the methods on.")
                               : QStringLiteral("No point is predicted by every method: there is nothing "
                                                "to calibrate the methods on."));
        return;
    }
    // What the Line Profile is given: the methods whose multipliers can be
    // used, with the data's name and date and the options of the fit.
    profile::Calibration calibration;
    const QFileInfo file(m_fileName);
    // The data's file name and its last change time, in UTC, let the calibration say what it was
    // fitted to.
    calibration.data = file.fileName().toStdString();
    calibration.dataModified =
        file.lastModified().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    calibration.created =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    calibration.frictional = options.frictional;
    calibration.model = options.model;
    calibration.points = fitted;
    // A method enters the calibration only when its fit succeeded and its multipliers raise no
    // problem. It is stored at its position in kGradientMethods; the other entries are not set
    // here.
    for (const MethodCalibration &m : fits)
        if (m.fit.ok() && profile::MultiplierProblem(m.fit.multipliers).empty())
            for (std::size_t k = 0; k < kGradientMethods.size(); ++k)
                if (kGradientMethods[k] == m.method)
                    calibration.methods[k] =
                        profile::MethodCalibration{m.fit.multipliers, m.fit.headDetermined};
    CalibrationDialog dialog(fits, held, folds, std::move(calibration),
                             showsTraverses() ? m_traverses.size() : 0, bool(m_useCalibration), this);
    // The calibration is passed on only when the dialog is accepted and a receiver was given.
    if (m_dialogs.execModal(dialog) == QDialog::Accepted && m_useCalibration)
        m_useCalibration(dialog.calibration());
}

}  // namespace corvane::matching
