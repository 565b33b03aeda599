#include "matching/matchingwindow.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/casefields.h"
#include "matching/comparisontext.h"
#include "matching/parityplot.h"
#include "ui/dialogs.h"
#include "ui/picture.h"
#include "ui/text.h"
#include "ui/toolwindow.h"

namespace corvane::matching {

namespace {

const QString kDataFilter = QStringLiteral("CSV Files (*.csv)|*.csv|All Files (*)|*");

// One colour per method, by its place in kGradientMethods or kHoldupMethods.
const std::array<QColor, 6> kColours = {
    QColor(31, 119, 180), QColor(255, 127, 14),  QColor(44, 160, 44),
    QColor(214, 39, 40),  QColor(148, 103, 189), QColor(140, 86, 75),
};
static_assert(kColours.size() >= kGradientMethods.size() && kColours.size() >= kHoldupMethods.size());

constexpr int kMethodRole = Qt::UserRole + 1;  // on a statistics row's first cell: the method's index
constexpr int kSortRole = Qt::UserRole + 2;    // the number a column sorts by

// How the window names a method: the results table's caption.
QString Caption(engine::ResultField method)
{
    const std::string_view caption = engine::resultInfo(method).caption;
    return QString::fromUtf8(caption.data(), qsizetype(caption.size()));
}

// A read-only cell showing `text` that sorts by `sortValue`.
QStandardItem *Cell(const QString &text, double sortValue)
{
    auto *item = new QStandardItem(text);
    item->setData(sortValue, kSortRole);
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A statistic to 3 significant digits; an empty one sorts last.
QStandardItem *StatisticCell(const std::optional<double> &v, int digits = 3)
{
    return v ? Cell(QString::number(*v, 'g', digits), *v)
             : Cell(QStringLiteral("–"), std::numeric_limits<double>::infinity());
}

}  // namespace

MatchingWindow::MatchingWindow(ui::Dialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    ui::PrepareToolWindow(*this, QStringLiteral("CompareMeasurements"),
                          QStringLiteral("Compare with Measurements"), parent);
    buildControls();
    showComparison();
}

MatchingWindow::~MatchingWindow() = default;

void MatchingWindow::buildControls()
{
    auto *open = ui::PushButton(this, QStringLiteral("Open"), QStringLiteral("&Open Data…"));
    m_file = new QLabel(QStringLiteral("No data file open."), this);
    m_file->setObjectName(QStringLiteral("FileName"));
    m_quantity = new QComboBox(this);
    m_quantity->setObjectName(QStringLiteral("Quantity"));
    m_quantity->addItem(QStringLiteral("Pressure gradient"));
    m_quantity->addItem(QStringLiteral("Liquid holdup"));
    m_frictional = new QCheckBox(QStringLiteral("Frictional gradient only"), this);
    m_frictional->setObjectName(QStringLiteral("Frictional"));
    m_frictional->setToolTip(QStringLiteral(
        "Compare the measured gradient with each method's frictional gradient G_f alone, for data that "
        "report friction only. Otherwise with the total gradient (G_f + ρm g sin θ)/(1 − E_k)."));
    auto *top = new QHBoxLayout;
    top->addWidget(open);
    top->addWidget(m_file, 1);
    top->addWidget(new QLabel(QStringLiteral("Compare:"), this));
    top->addWidget(m_quantity);
    top->addWidget(m_frictional);

    m_statistics = new QStandardItemModel(this);
    m_statistics->setSortRole(kSortRole);
    m_statisticsView = new QTableView(this);
    m_statisticsView->setObjectName(QStringLiteral("Statistics"));
    m_statisticsView->setModel(m_statistics);
    m_statisticsView->setSortingEnabled(true);
    m_statisticsView->setSelectionMode(QAbstractItemView::NoSelection);
    m_statisticsView->verticalHeader()->hide();
    m_statisticsView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    m_plot = new ParityPlot(this);
    m_points = new QStandardItemModel(this);
    m_points->setSortRole(kSortRole);
    m_pointsView = new QTableView(this);
    m_pointsView->setObjectName(QStringLiteral("Points"));
    m_pointsView->setModel(m_points);
    m_pointsView->setSortingEnabled(true);
    m_pointsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pointsView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pointsView->verticalHeader()->hide();

    auto *copyStatistics =
        ui::PushButton(this, QStringLiteral("CopyStatistics"), QStringLiteral("Copy Statistics"));
    auto *saveStatistics =
        ui::PushButton(this, QStringLiteral("SaveStatistics"), QStringLiteral("Save Statistics…"));
    auto *copyPoints = ui::PushButton(this, QStringLiteral("CopyPoints"), QStringLiteral("Copy Points"));
    auto *savePoints = ui::PushButton(this, QStringLiteral("SavePoints"), QStringLiteral("Save Points…"));
    auto *savePicture = ui::PushButton(this, QStringLiteral("SavePicture"), QStringLiteral("Save Picture…"));
    auto *close = ui::PushButton(this, QStringLiteral("Close"), QStringLiteral("Close"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {copyStatistics, saveStatistics, copyPoints, savePoints, savePicture})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *upper = new QSplitter(Qt::Horizontal, this);
    upper->addWidget(m_statisticsView);
    upper->addWidget(m_plot);
    upper->setStretchFactor(0, 1);
    upper->setStretchFactor(1, 1);
    upper->setSizes({560, 600});
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(upper);
    split->addWidget(m_pointsView);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(1180, 820);

    connect(open, &QPushButton::clicked, this, &MatchingWindow::Open_Click);
    connect(copyStatistics, &QPushButton::clicked, this, &MatchingWindow::CopyStatistics_Click);
    connect(saveStatistics, &QPushButton::clicked, this, &MatchingWindow::SaveStatistics_Click);
    connect(copyPoints, &QPushButton::clicked, this, &MatchingWindow::CopyPoints_Click);
    connect(savePoints, &QPushButton::clicked, this, &MatchingWindow::SavePoints_Click);
    connect(savePicture, &QPushButton::clicked, this, &MatchingWindow::SavePicture_Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_quantity, &QComboBox::currentIndexChanged, this, [this] { showComparison(); });
    connect(m_frictional, &QCheckBox::toggled, this, [this] { recompare(); });
    connect(m_statistics, &QStandardItemModel::itemChanged, this, &MatchingWindow::statisticsItemChanged);
    connect(m_plot, &ParityPlot::pointClicked, this, &MatchingWindow::showPoint);
}

MatchingWindow::Quantity MatchingWindow::quantity() const
{
    return m_quantity->currentIndex() == 1 ? Quantity::Holdup : Quantity::Gradient;
}

void MatchingWindow::setQuantity(Quantity quantity)
{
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
    std::ifstream in(ui::ToPath(path), std::ios::binary);
    if (!in) {
        m_dialogs.critical(this,
                           QStringLiteral("The measured points could not be read from %1.\rThe file cannot "
                                          "be opened.")
                               .arg(shown));
        return false;
    }
    DataRead read = ReadMeasuredData(in);
    if (read.problem) {
        m_dialogs.critical(this, QStringLiteral("The measured points could not be read from %1.\r%2")
                                     .arg(shown, QString::fromStdString(DescribeProblem(*read.problem))));
        return false;
    }
    m_data = std::move(read.data);
    m_fileName = path;
    m_file->setText(
        QStringLiteral("%1: %2 points").arg(QDir::toNativeSeparators(path)).arg(m_data.points.size()));
    // The comparison the file can make.
    if (!m_data.hasGradient)
        setQuantity(Quantity::Holdup);
    else if (!m_data.hasHoldup)
        setQuantity(Quantity::Gradient);
    recompare();
    return true;
}

void MatchingWindow::recompare()
{
    ui::BusyCursor busy(m_dialogs);
    m_comparison = Compare(m_data, MatchOptions{m_frictional->isChecked()});
    showComparison();
}

void MatchingWindow::showComparison()
{
    fillStatistics();
    fillPoints();
    fillPlot();
}

std::size_t MatchingWindow::methodOfRow(int row) const
{
    return m_statistics->item(row, 0)->data(kMethodRole).value<std::size_t>();
}

std::optional<int> MatchingWindow::bestRow() const
{
    for (int row = 0; row < m_statistics->rowCount(); ++row)
        if (m_statistics->item(row, 0)->font().bold())
            return row;
    return std::nullopt;
}

void MatchingWindow::fillStatistics()
{
    m_filling = true;
    m_statistics->clear();
    m_statistics->setHorizontalHeaderLabels(
        {QStringLiteral("Method"), QStringLiteral("Rank"), QStringLiteral("n"), QStringLiteral("Failed"),
         QStringLiteral("Mean error (%)"), QStringLiteral("Mean abs. error (%)"),
         QStringLiteral("Std. dev. (%)"), QStringLiteral("RMS error (%)"), QStringLiteral("Within 10 %"),
         QStringLiteral("Within 20 %"), QStringLiteral("Within 30 %"), QStringLiteral("Fit factor")});
    const bool gradient = quantity() == Quantity::Gradient;
    const std::vector<MethodStatistics> &methods = gradient ? m_comparison.gradients : m_comparison.holdups;
    std::vector<Statistics> stats;
    for (const MethodStatistics &m : methods)
        stats.push_back(m.stats);
    const std::vector<std::size_t> ranking = RankByError(stats);
    for (std::size_t place = 0; place < ranking.size(); ++place) {
        const MethodStatistics &m = methods[ranking[place]];
        const auto &list = gradient ? std::span<const engine::ResultField>(kGradientMethods)
                                    : std::span<const engine::ResultField>(kHoldupMethods);
        const std::size_t index = std::size_t(std::find(list.begin(), list.end(), m.method) - list.begin());
        auto *method = new QStandardItem(Caption(m.method));
        method->setEditable(false);
        method->setCheckable(true);
        method->setCheckState(m_plot->series().size() == list.size() && !m_plot->series()[index].shown
                                  ? Qt::Unchecked
                                  : Qt::Checked);
        method->setData(QVariant::fromValue(index), kMethodRole);
        method->setData(double(index), kSortRole);
        method->setData(kColours[index], Qt::DecorationRole);
        method->setToolTip(QString::fromUtf8(engine::resultFieldName(m.method).data()));
        QList<QStandardItem *> row{method, Cell(QString::number(place + 1), double(place)),
                                   Cell(QString::number(m.stats.n), double(m.stats.n)),
                                   Cell(QString::number(m.stats.failed), double(m.stats.failed))};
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
        m_statistics->appendRow(row);
    }
    m_statisticsView->sortByColumn(-1, Qt::AscendingOrder);  // the ranking's order
    m_filling = false;
}

void MatchingWindow::fillPoints()
{
    m_points->clear();
    const bool gradient = quantity() == Quantity::Gradient;
    const bool measured = gradient ? m_data.hasGradient : m_data.hasHoldup;
    QStringList header{QStringLiteral("Row"), QStringLiteral("Name")};
    const QString unit = gradient ? QStringLiteral("Pa/m") : QStringLiteral("fraction");
    header << QStringLiteral("Measured (%1)").arg(unit);
    const std::size_t methods = gradient ? kGradientMethods.size() : kHoldupMethods.size();
    for (std::size_t m = 0; m < methods; ++m) {
        const QString caption = Caption(gradient ? kGradientMethods[m] : kHoldupMethods[m]);
        header << QStringLiteral("%1 (%2)").arg(caption, unit) << QStringLiteral("%1 error (%)").arg(caption);
    }
    m_points->setHorizontalHeaderLabels(header);
    if (!measured)
        return;
    for (std::size_t i = 0; i < m_data.points.size() && i < m_comparison.predictions.size(); ++i) {
        const MeasuredPoint &point = m_data.points[i];
        const std::optional<double> &value = gradient ? point.gradient : point.holdup;
        auto *name = new QStandardItem(QString::fromStdString(point.name));
        name->setEditable(false);
        QList<QStandardItem *> row{Cell(QString::number(i + 1), double(i)), name,
                                   value ? Cell(QString::number(*value, 'g', 6), *value)
                                         : Cell(QString(), std::numeric_limits<double>::infinity())};
        for (std::size_t m = 0; m < methods; ++m) {
            const std::optional<double> &p =
                gradient ? m_comparison.predictions[i].gradients[m] : m_comparison.predictions[i].holdups[m];
            if (!p) {
                auto *failed = Cell(QStringLiteral("failed"), std::numeric_limits<double>::infinity());
                failed->setForeground(QColor(176, 0, 0));
                failed->setToolTip(QStringLiteral("The method's calculation failed at this point."));
                row << failed << Cell(QString(), std::numeric_limits<double>::infinity());
                continue;
            }
            row << Cell(QString::number(*p, 'g', 6), *p);
            if (value) {
                const double e = 100 * RelativeError(*p, *value);
                row << Cell(QString::number(e, 'f', 1), e);
            } else {
                row << Cell(QString(), std::numeric_limits<double>::infinity());
            }
        }
        m_points->appendRow(row);
    }
    m_pointsView->sortByColumn(-1, Qt::AscendingOrder);
    m_pointsView->resizeColumnsToContents();
}

void MatchingWindow::fillPlot()
{
    const bool gradient = quantity() == Quantity::Gradient;
    std::vector<std::optional<double>> measured;
    for (const MeasuredPoint &point : m_data.points)
        measured.push_back(gradient ? point.gradient : point.holdup);
    std::vector<ParitySeries> series;
    const std::size_t methods = gradient ? kGradientMethods.size() : kHoldupMethods.size();
    for (std::size_t m = 0; m < methods; ++m) {
        ParitySeries s;
        s.caption = Caption(gradient ? kGradientMethods[m] : kHoldupMethods[m]);
        s.colour = kColours[m];
        for (const PointPrediction &p : m_comparison.predictions)
            s.predicted.push_back(gradient ? p.gradients[m] : p.holdups[m]);
        series.push_back(std::move(s));
    }
    // The check boxes of the statistics table say what is shown.
    for (int row = 0; row < m_statistics->rowCount(); ++row) {
        const std::size_t m = methodOfRow(row);
        if (m < series.size())
            series[m].shown = m_statistics->item(row, 0)->checkState() == Qt::Checked;
    }
    QString title;
    if (!m_fileName.isEmpty())
        title = QStringLiteral("%1, %2").arg(QFileInfo(m_fileName).fileName(),
                                             gradient ? (m_frictional->isChecked()
                                                             ? QStringLiteral("frictional gradient")
                                                             : QStringLiteral("total gradient"))
                                                      : QStringLiteral("liquid holdup"));
    m_plot->setData(std::move(measured), std::move(series),
                    gradient ? QStringLiteral("gradient (Pa/m)") : QStringLiteral("holdup (fraction)"),
                    title);
}

void MatchingWindow::statisticsItemChanged(QStandardItem *item)
{
    if (m_filling || item->column() != 0)
        return;
    m_plot->setShown(item->data(kMethodRole).value<std::size_t>(), item->checkState() == Qt::Checked);
}

void MatchingWindow::showPoint(std::size_t row)
{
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
        m_dialogs.askOpenFile(this, {QStringLiteral("Opening measured points"), kDataFilter, QString()});
    if (path)
        openFile(*path);
}

void MatchingWindow::CopyStatistics_Click()
{
    QApplication::clipboard()->setText(
        QString::fromStdString(StatisticsText(m_comparison, TextForm::TabSeparated)));
}

void MatchingWindow::CopyPoints_Click()
{
    QApplication::clipboard()->setText(
        QString::fromStdString(PointsText(m_data, m_comparison, TextForm::TabSeparated)));
}

void MatchingWindow::SaveStatistics_Click()
{
    const auto path = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving the statistics"), ui::kCsvFilter, QStringLiteral("statistics.csv")},
        QStringLiteral(".csv"));
    if (path)
        ui::SaveBytes(m_dialogs, this, *path,
                      QByteArray::fromStdString(StatisticsText(m_comparison, TextForm::Csv)),
                      QStringLiteral("statistics"));
}

void MatchingWindow::SavePoints_Click()
{
    const auto path = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving the points"), ui::kCsvFilter, QStringLiteral("points.csv")},
        QStringLiteral(".csv"));
    if (path)
        ui::SaveBytes(m_dialogs, this, *path,
                      QByteArray::fromStdString(PointsText(m_data, m_comparison, TextForm::Csv)),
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

}  // namespace corvane::matching
