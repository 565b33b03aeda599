/*
 * The line sizing dialog: it reads the standard pipes from the reference database, sizes the start
 * line in each of them, and shows the rows through a SizingTableModel behind a SizingFilter proxy.
 * A criteria group sits above the table and a turndown section below it, split by a splitter; the
 * turndown holds a gradient plot and Baker and Govier maps for the selected pipe. Only create
 * builds a working window: fields, controls, units, the first calculation and the line's pipe, in
 * that order, and the change handlers last. A change of C reruns the whole table. A criteria
 * change re-marks the rows and may move the selection. A selection change refreshes the Use
 * button, the sweep and the map paths. m_userPicked and m_selecting decide whether the selection
 * still follows the smallest pipe that meets the criteria.
 */
#include "sizing/sizingwindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "charts/chartwindow.h"
#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/fieldrecords.h"
#include "refdata/referencedb.h"
#include "sizing/gradientplot.h"
#include "ui/afterinput.h"
#include "ui/dialogs.h"
#include "ui/methodstyle.h"
#include "ui/picture.h"
#include "ui/shownnumber.h"
#include "ui/tabletext.h"
#include "ui/text.h"
#include "ui/toolwindow.h"

namespace corvane::sizing {

namespace {

using ui::GradientCaption;
using ui::ShownNumber;
using ui::TextForm;

// Both CSV saves pass this extension to askSaveFile.
const QString kTableExtension = QStringLiteral(".csv");

// Caption of a pipe from its size and schedule, e.g. nps "6" and schedule "40" give "6 in 40";
// used in the summary, the turndown title and the plot title.
QString PipeName(const Pipe &pipe)
{
    return QStringLiteral("%1 in %2")
        .arg(QString::fromStdString(pipe.nps), QString::fromStdString(pipe.schedule));
}

// Keyboard tracking is off, so valueChanged fires only when an edit is finished rather than on
// each keystroke; typing "150" does not recalculate at "1" and "15" on the way.
QDoubleSpinBox *NumberBox(QWidget *parent, const QString &name, double low, double high, double value,
                          int decimals, double step)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    // A point as decimal separator whatever the desktop's locale, as in the
    // unit-entry fields.
    box->setLocale(QLocale::c());
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setValue(value);
    box->setKeyboardTracking(false);
    return box;
}

// The caption sits above the control, and the stretch below keeps the pair at the top of a row
// whose other members are taller.
QWidget *Captioned(QWidget *parent, const QString &caption, QWidget *control)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(caption, box));
    layout->addWidget(control);
    layout->addStretch();
    return box;
}

// A chart window shown inside a tab, centred, scrolled when the tab is small.
QScrollArea *MapPage(QWidget *parent, charts::ChartWindow *chart)
{
    auto *page = new QScrollArea(parent);
    page->setAlignment(Qt::AlignCenter);
    page->setBackgroundRole(QPalette::Base);
    chart->setParent(page);  // a child widget now, no longer a window of its own
    page->setWidget(chart);
    return page;
}

// A flow fraction as per cent to four significant digits, e.g. 0.1 gives "10 %" and 1/3 gives
// "33.33 %"; labels the ends of the map paths.
QString Percent(double fraction)
{
    return QStringLiteral("%1 %").arg(QString::number(fraction * 100, 'g', 4));
}

}  // namespace

// Only stores its arguments; the widgets are built in create, which is the way to obtain a usable
// window.
SizingWindow::SizingWindow(const SizingStart &start, std::vector<Pipe> pipes, ui::Dialogs &dialogs,
                           QWidget *parent)
    : QDialog(parent), m_start(start), m_pipes(std::move(pipes)), m_dialogs(dialogs)
{
    ui::PrepareToolWindow(*this, QStringLiteral("LineSizing"), QStringLiteral("Line Sizing"), parent);
    setSizeGripEnabled(true);
}

SizingWindow::~SizingWindow() = default;

// Every failure returns null and writes *error without checking it, so a caller must pass an error
// string. The failures are a database that cannot be found or read, a table with no usable pipe,
// or incomplete field settings.
std::unique_ptr<SizingWindow> SizingWindow::create(fields::FieldFactory &factory, const QString &databasePath,
                                                   const SizingStart &start, ui::Dialogs &dialogs,
                                                   QWidget *parent, QString *error)
{
    std::vector<refdata::PipeSize> rows;
    std::string readError;
    const std::string path = ui::ToPath(databasePath);
    // Messages name the given database, or the default file name when no path was given.
    const QString file = ui::Quoted(
        databasePath.isEmpty() ? QString::fromUtf8(refdata::kReferenceDatabaseFileName) : databasePath);
    // An empty path skips the read and reports a database that was not found.
    if (path.empty() || !refdata::ReadPipeSizes(path, rows, readError)) {
        *error = QStringLiteral("The pipe sizes cannot be read from table %1 of %2.\r%3")
                     .arg(ui::Quoted(QString::fromUtf8(refdata::kPipeSizeTableName)), file,
                          path.empty() ? QStringLiteral("The reference database was not found.")
                                       : QString::fromStdString(readError));
        return nullptr;
    }
    std::vector<Pipe> pipes = StandardPipes(rows);
    if (pipes.empty()) {
        *error = QStringLiteral("Table %1 of %2 holds no pipe with a wall thickness.")
                     .arg(ui::Quoted(QString::fromUtf8(refdata::kPipeSizeTableName)), file);
        return nullptr;
    }

    std::unique_ptr<SizingWindow> window(new SizingWindow(start, std::move(pipes), dialogs, parent));
    // The fields come first because buildCriteria places their widgets in the criteria row and
    // readUnits reads their units.
    if (!window->createFields(factory, error))
        return nullptr;
    window->buildControls();
    window->m_units = window->readUnits();
    // The units are set before the first calculation, so the first table is already in the fields'
    // units.
    window->m_model->setUnits(window->m_units);
    window->recalculate();
    // Marked after recalculate, because LinePipeRow looks through the rows that setRows has just
    // stored.
    window->m_model->setLinePipe(
        LinePipeRow(window->m_model->rows(), start.line.innerDiameter, start.line.wallThickness));
    // Column widths follow the filled rows, and fitToScreen then sizes the window from those
    // widths.
    window->m_table->resizeColumnsToContents();
    window->fitToScreen();
    // Fields report their own changes; a unit picked from a list is seen
    // by looking at the two fields' units after each input.
    for (fields::Field *field : {window->m_maxGradient, window->m_minVelocity})
        field->setChangeHandler([w = window.get()](const QString &) { w->criteriaChanged(); });
    // unitsChanged returns at once when neither unit symbol changed, so running it after every
    // input costs little.
    new ui::AfterEachInput(window.get(), [w = window.get()] { w->unitsChanged(); });
    return window;
}

// Builds the two unit-entry fields from the resource description into m_maxGradient and
// m_minVelocity, each with kNoAdimen set.
bool SizingWindow::createFields(fields::FieldFactory &factory, QString *error)
{
    const fields::FieldSlot fieldSlots[] = {{QStringLiteral("MaxGradient"), &m_maxGradient},
                                            {QStringLiteral("MinVelocity"), &m_minVelocity}};
    const fields::WindowFieldsResult made = fields::CreateWindowFields(
        factory, QStringLiteral(":/corvane/sizing_fields.json"), this, fieldSlots,
        [](fields::Field &field, std::size_t) { return field.setProperty(fields::kNoAdimen, true); },
        QStringLiteral("The line sizing window's field settings are incomplete."));
    if (!made.ok) {
        *error = made.message;
        return false;
    }
    // The main window's gradient unit; a position its list does not have
    // leaves the first unit, which is as good a start.
    const fields::FieldStatus unit =
        m_maxGradient->setProperty(fields::kMagDef, qint16(m_start.gradientUnitPosition));
    // A refused position is accepted, as the comment above says; any other failure ends create
    // with the field's error.
    if (!unit.ok() && !unit.refused()) {
        *error = unit.error;
        return false;
    }
    return true;
}

// buildCriteria runs first because buildTable puts the criteria group above the table in the upper
// half.
void SizingWindow::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    QWidget *upper = buildTable(buildCriteria());
    QGroupBox *turndown = buildTurndown();

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(upper);
    splitter->addWidget(turndown);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Neither half can be dragged shut; the two start at 500 and 470 pixels and grow equally.
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({500, 470});
    layout->addWidget(splitter);
}

void SizingWindow::fitToScreen()
{
    // Wide enough for every column, tall enough for the table and a
    // turndown of the design's size; no larger than the owner's screen.
    // Before the window is first shown its frame is unknown: it is taken
    // as wide as the owner's around its client area.
    const int columns = m_table->horizontalHeader()->length() + 2 * m_table->frameWidth() +
                        m_table->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    // The slack covers the splitter's and the group's own margins.
    const QSize client(std::max(sizeHint().width(), columns + margins.left() + margins.right() + 24), 980);
    const QSize granted = ui::FitToolWindow(*this, client);

    // On a narrower screen the columns whose caption is wider than their
    // values give up the difference (their captions are then shortened,
    // whole in their tool tips), so that every column stays in view.
    QHeaderView *header = m_table->horizontalHeader();
    // How much narrower the granted client area is than the one asked for; nothing is cut when the
    // screen gave the full width.
    const int excess = client.width() - granted.width();
    if (excess <= 0)
        return;
    std::vector<int> spare(std::size_t(header->count()), 0);
    int totalSpare = 0;
    for (int c = 0; c < header->count(); ++c) {
        // A column's spare width is its section size beyond the width its contents need plus 4
        // pixels, and never below zero.
        spare[std::size_t(c)] =
            std::max(0, header->sectionSize(c) -
                            static_cast<const QAbstractItemView *>(m_table)->sizeHintForColumn(c) - 4);
        totalSpare += spare[std::size_t(c)];
    }
    if (totalSpare == 0)
        return;
    // Each column gives up its spare in proportion, rounded up. With an excess of 30 and spares of
    // 40 and 20 (total 60) the ratio is 0.5, so the cuts are 20 and 10. With an excess of 100 the
    // ratio is capped at 1: each column shrinks only to its contents, and the other 40 pixels are
    // taken from none.
    for (int c = 0; c < header->count(); ++c) {
        const int cut =
            int(std::ceil(double(spare[std::size_t(c)]) * std::min(1.0, double(excess) / totalSpare)));
        header->resizeSection(c, header->sectionSize(c) - cut);
    }
}

// Builds the criteria row: the gradient field, the method list, the Vm/Ve limit, C, the velocity
// field, then the notes.
QGroupBox *SizingWindow::buildCriteria()
{
    // Criteria.
    auto *criteria = new QGroupBox(QStringLiteral("Criteria"), this);
    criteria->setObjectName(QStringLiteral("Criteria"));
    auto *row = new QHBoxLayout(criteria);
    row->addWidget(m_maxGradient->widget(), 0, Qt::AlignTop);
    m_method = new QComboBox(criteria);
    m_method->setObjectName(QStringLiteral("Method"));
    // Index 0 is the largest of the gradients and index k is kGradients[k - 1]; readCriteria
    // depends on this order.
    m_method->addItem(QStringLiteral("Largest of the six"));
    for (const engine::ResultField f : kGradients)
        m_method->addItem(GradientCaption(f));
    row->addWidget(Captioned(criteria, QStringLiteral("By"), m_method), 0, Qt::AlignTop);
    // The "none" text shows at the minimum, 0, which readCriteria reads as no limit.
    m_maxRatio = NumberBox(criteria, QStringLiteral("MaxRatio"), 0, 10, 1.0, 2, 0.05);
    m_maxRatio->setSpecialValueText(QStringLiteral("none"));
    row->addWidget(Captioned(criteria, QStringLiteral("Max. Vm/Ve"), m_maxRatio), 0, Qt::AlignTop);
    // The range starts at 1, so C is never zero.
    m_erosionalC = NumberBox(criteria, QStringLiteral("ErosionalC"), 1, 1000, kDefaultErosionalC, 1, 5);
    m_erosionalC->setToolTip(QStringLiteral("API RP 14E: Ve = C / sqrt(rho_m), Ve in ft/s, rho_m (no-slip "
                                            "mixture density) in lb/ft3"));
    row->addWidget(Captioned(criteria, QStringLiteral("Erosional C"), m_erosionalC), 0, Qt::AlignTop);
    row->addWidget(m_minVelocity->widget(), 0, Qt::AlignTop);
    auto *notes = new QVBoxLayout;
    m_onlyMeeting = new QCheckBox(QStringLiteral("Only pipes that meet the criteria"), criteria);
    m_onlyMeeting->setObjectName(QStringLiteral("OnlyMeeting"));
    notes->addWidget(m_onlyMeeting);
    auto *hint = new QLabel(QStringLiteral("A limit of 0 (or \"none\") is no limit. Gradients and velocities "
                                           "are shown in the units of the two fields."),
                            criteria);
    hint->setWordWrap(true);
    notes->addWidget(hint);
    m_summary = new QLabel(criteria);
    m_summary->setObjectName(QStringLiteral("Summary"));
    m_summary->setWordWrap(true);
    QFont bold = m_summary->font();
    bold.setBold(true);
    m_summary->setFont(bold);
    notes->addWidget(m_summary);
    notes->addStretch();
    row->addLayout(notes, 1);

    // The method and Vm/Ve limit only change which rows meet the criteria, while C changes the
    // computed rows, so it reruns recalculate.
    connect(m_method, &QComboBox::currentIndexChanged, this, &SizingWindow::criteriaChanged);
    connect(m_maxRatio, &QDoubleSpinBox::valueChanged, this, &SizingWindow::criteriaChanged);
    connect(m_erosionalC, &QDoubleSpinBox::valueChanged, this, &SizingWindow::recalculate);
    // Refreshed by hand after filtering, since the row that was selected may now be hidden.
    connect(m_onlyMeeting, &QCheckBox::toggled, this, [this](bool only) {
        m_filter->setOnlyMeeting(only);
        selectionChanged();
    });
    return criteria;
}

// Model rows and view rows differ once sorted or filtered; every translation between them goes
// through m_filter.
QWidget *SizingWindow::buildTable(QGroupBox *criteria)
{
    // The table.
    m_model = new SizingTableModel(this);
    m_filter = new SizingFilter(this);
    m_filter->setSourceModel(m_model);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Table"));
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(18);
    // The selection is drawn translucent so that the row's own mark (meets,
    // smallest, failed) still shows through it.
    QPalette selection = m_table->palette();
    // The alpha of 70 lets the row's own mark show through the highlight; the text keeps its usual
    // colour.
    selection.setColor(QPalette::Highlight, QColor(40, 90, 200, 70));
    selection.setColor(QPalette::HighlightedText, selection.color(QPalette::Text));
    m_table->setPalette(selection);
    m_table->setSortingEnabled(true);
    // The table starts sorted by NPS, ascending.
    m_table->sortByColumn(SizingTableModel::Nps, Qt::AscendingOrder);

    auto *tableButtons = new QHBoxLayout;
    m_usePipe = ui::PushButton(this, QStringLiteral("UsePipe"), QStringLiteral("Use this pipe"));
    QPushButton *copyTable = ui::PushButton(this, QStringLiteral("CopyTable"), QStringLiteral("Copy Table"));
    QPushButton *saveTable = ui::PushButton(this, QStringLiteral("SaveTable"), QStringLiteral("Save Table…"));
    QPushButton *close = ui::PushButton(this, QStringLiteral("CloseWindow"), QStringLiteral("Close"));
    tableButtons->addWidget(m_usePipe);
    tableButtons->addStretch();
    tableButtons->addWidget(copyTable);
    tableButtons->addWidget(saveTable);
    tableButtons->addWidget(close);

    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(criteria);
    upperLayout->addWidget(m_table, 1);
    upperLayout->addLayout(tableButtons);

    // A selection change not made by selectRow counts as the user's pick, and from then on a
    // criteria change no longer moves the selection.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_selecting)
            m_userPicked = true;
        selectionChanged();
    });
    connect(m_usePipe, &QPushButton::clicked, this, &SizingWindow::UsePipe_Click);
    connect(copyTable, &QPushButton::clicked, this, &SizingWindow::CopyTable_Click);
    connect(saveTable, &QPushButton::clicked, this, &SizingWindow::SaveTable_Click);
    // Close rejects the dialog; only UsePipe_Click accepts it.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return upper;
}

// Builds the turndown group: the flow range in per cent with the number of points, the sweep and
// picture buttons, and the tabs for the plot and the two maps.
QGroupBox *SizingWindow::buildTurndown()
{
    // The turndown of the selected pipe.
    m_turndown = new QGroupBox(QStringLiteral("Turndown"), this);
    m_turndown->setObjectName(QStringLiteral("Turndown"));
    auto *turndownLayout = new QVBoxLayout(m_turndown);
    auto *range = new QHBoxLayout;
    // The flow range is given in per cent of the line's mass flow, 10 % to 150 % to start with.
    m_from = NumberBox(m_turndown, QStringLiteral("FlowFrom"), 0.1, 10000, 10, 1, 5);
    m_to = NumberBox(m_turndown, QStringLiteral("FlowTo"), 0.1, 10000, 150, 1, 5);
    m_points = new QSpinBox(m_turndown);
    m_points->setObjectName(QStringLiteral("Points"));
    m_points->setLocale(QLocale::c());
    m_points->setRange(2, kMaxTurndownPoints);
    m_points->setValue(100);
    m_points->setKeyboardTracking(false);
    range->addWidget(new QLabel(QStringLiteral("Mass flow from"), m_turndown));
    range->addWidget(m_from);
    range->addWidget(new QLabel(QStringLiteral("% to"), m_turndown));
    range->addWidget(m_to);
    range->addWidget(new QLabel(QStringLiteral("% of the line's flow, in"), m_turndown));
    range->addWidget(m_points);
    range->addWidget(new QLabel(QStringLiteral("points"), m_turndown));
    m_rangeProblem = new QLabel(m_turndown);
    m_rangeProblem->setObjectName(QStringLiteral("RangeProblem"));
    m_rangeProblem->setStyleSheet(QStringLiteral("color: rgb(176, 0, 0);"));
    range->addWidget(m_rangeProblem);
    range->addStretch();
    m_copySweep = ui::PushButton(this, QStringLiteral("CopySweep"), QStringLiteral("Copy Sweep"));
    m_saveSweep = ui::PushButton(this, QStringLiteral("SaveSweep"), QStringLiteral("Save Sweep…"));
    QPushButton *savePicture =
        ui::PushButton(this, QStringLiteral("SavePicture"), QStringLiteral("Save Picture…"));
    range->addWidget(m_copySweep);
    range->addWidget(m_saveSweep);
    range->addWidget(savePicture);
    turndownLayout->addLayout(range);
    m_tabs = new QTabWidget(m_turndown);
    m_tabs->setObjectName(QStringLiteral("TurndownTabs"));
    m_plot = new GradientPlot(m_tabs);
    m_tabs->addTab(m_plot, QStringLiteral("Gradients"));
    // The maps ask for their picture file through the window's own dialogs.
    m_bakerMap = new charts::GraphBaker([this] { return m_lineBakerPoint; }, m_dialogs);
    m_tabs->addTab(MapPage(m_tabs, m_bakerMap), QStringLiteral("Baker map"));
    m_govierMap = new charts::GraphGovier([this] { return m_lineGovierPoint; }, m_dialogs);
    m_tabs->addTab(MapPage(m_tabs, m_govierMap), QStringLiteral("Govier map"));
    turndownLayout->addWidget(m_tabs, 1);

    connect(m_from, &QDoubleSpinBox::valueChanged, this, &SizingWindow::updateTurndown);
    connect(m_to, &QDoubleSpinBox::valueChanged, this, &SizingWindow::updateTurndown);
    connect(m_points, &QSpinBox::valueChanged, this, &SizingWindow::updateTurndown);
    connect(m_copySweep, &QPushButton::clicked, this, &SizingWindow::CopySweep_Click);
    connect(m_saveSweep, &QPushButton::clicked, this, &SizingWindow::SaveSweep_Click);
    connect(savePicture, &QPushButton::clicked, this, &SizingWindow::SavePicture_Click);
    return m_turndown;
}

// Limits are read in SI from the fields; a value of zero or below leaves that limit unset, i.e. no
// limit.
Criteria SizingWindow::readCriteria() const
{
    Criteria c;
    const double maxGradient = m_maxGradient->property(fields::kValorSI).toDouble();
    if (maxGradient > 0)
        c.maxGradient = maxGradient;
    // Index 0 keeps the default method; index 3, for example, selects kGradients[2].
    if (m_method->currentIndex() > 0)
        c.method = kGradients[std::size_t(m_method->currentIndex() - 1)];
    if (m_maxRatio->value() > 0)
        c.maxErosionalRatio = m_maxRatio->value();
    else
        c.maxErosionalRatio.reset();
    const double minVelocity = m_minVelocity->property(fields::kValorSI).toDouble();
    if (minVelocity > 0)
        c.minMixtureVelocity = minVelocity;
    return c;
}

// The gradient and velocity symbols come from the two fields; the diameter unit is fixed for the
// window by the start data.
DisplayUnits SizingWindow::readUnits() const
{
    DisplayUnits units;
    units.gradient = m_maxGradient->property(fields::kMagVal).toString();
    units.velocity = m_minVelocity->property(fields::kMagVal).toString();
    units.diameter = m_start.diameterUnit;
    return units;
}

void SizingWindow::recalculate()
{
    // Every row again, with the current C; the selected pipe stays selected.
    const std::optional<int> selected = selectedRow();
    // Kept so that the turndown uses the same C as the table.
    m_usedC = m_erosionalC->value();
    m_model->setRows(SizeLine(m_start.line, m_pipes, m_usedC));
    m_model->setCriteria(readCriteria());
    // A selection the user did not pick is left to criteriaChanged, which moves it to the smallest
    // pipe that meets the criteria.
    if (selected && m_userPicked)
        selectRow(*selected);
    criteriaChanged();
}

void SizingWindow::criteriaChanged()
{
    // Signals can arrive before buildTable has created the model.
    if (!m_model)
        return;
    m_model->setCriteria(readCriteria());
    m_plot->setLimit(m_model->criteria().maxGradient);
    unitsChanged();
    updateSummary();
    // Until the user picks a row the selection follows the smallest pipe
    // that meets the criteria.
    if (!m_userPicked || !selectedRow()) {
        if (const auto smallest = m_model->smallest())
            selectRow(int(*smallest));
        else if (!selectedRow())
            selectionChanged();
    }
}

void SizingWindow::unitsChanged()
{
    const DisplayUnits units = readUnits();
    // The diameter unit never changes, so only the two field units are compared; create set
    // m_units first, so a first call without a change returns here.
    if (units.gradient == m_units.gradient && units.velocity == m_units.velocity)
        return;
    m_units = units;
    m_model->setUnits(units);
    m_plot->setUnits(m_start.flowUnit, units.gradient);
}

void SizingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once the table has its size on screen.
    if (!m_scrolled) {
        m_scrolled = true;
        QMetaObject::invokeMethod(this, &SizingWindow::scrollToPipes, Qt::QueuedConnection);
    }
}

void SizingWindow::scrollToPipes()
{
    // The line's present pipe in view, and the selected one, which the user
    // looks at first: the line's row at the edge of the table on the side
    // of the selected row, then the selected row brought into view.
    const std::optional<int> selected = selectedRow();
    const QModelIndex selectedAt =
        selected ? m_filter->mapFromSource(m_model->index(*selected, 0)) : QModelIndex();
    // Say the line's row is above the selected one in the view: it is put at the top, and the
    // scroll to the selected row below it moves only if that row is still out of sight. With
    // nothing selected, or the selected row hidden, the line's row is centred.
    if (const auto line = m_model->linePipe()) {
        const QModelIndex at = m_filter->mapFromSource(m_model->index(int(*line), 0));
        if (at.isValid())
            m_table->scrollTo(at, !selectedAt.isValid()          ? QAbstractItemView::PositionAtCenter
                                  : at.row() <= selectedAt.row() ? QAbstractItemView::PositionAtTop
                                                                 : QAbstractItemView::PositionAtBottom);
    }
    if (selectedAt.isValid())
        m_table->scrollTo(selectedAt);
}

void SizingWindow::updateSummary()
{
    const auto smallest = m_model->smallest();
    if (!smallest) {
        m_summary->setText(QStringLiteral("No pipe meets the criteria."));
        return;
    }
    // Model rows are indexed directly, without the proxy, so the summary holds even when the
    // filter hides that row.
    const Pipe &pipe = m_model->rows()[*smallest].pipe;
    // The diameter is the model's sort value for that cell, a number, formatted with ShownNumber
    // and labelled with the diameter unit.
    const double inner = m_model->index(int(*smallest), SizingTableModel::InnerDiameter)
                             .data(SizingTableModel::kSortRole)
                             .toDouble();
    m_summary->setText(QStringLiteral("Smallest pipe that meets the criteria: %1, internal diameter %2 %3.")
                           .arg(PipeName(pipe), ShownNumber(inner), m_units.diameter));
}

std::optional<int> SizingWindow::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    // Returns a model row, not a view row; with single selection the first selected row is the
    // only one.
    return m_filter->mapToSource(rows.front()).row();
}

void SizingWindow::selectRow(int modelRow)
{
    const QModelIndex at = m_filter->mapFromSource(m_model->index(modelRow, 0));
    // m_selecting keeps this programmatic change from counting as the user's pick in the
    // selectionChanged handler.
    m_selecting = true;
    if (at.isValid()) {
        m_table->selectionModel()->select(at,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Moves the current index to the row without touching the selection just made.
        m_table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        m_table->scrollTo(at);
    } else {
        // A row the filter hides cannot be selected, so nothing stays selected.
        m_table->clearSelection();
    }
    m_selecting = false;
    // Called directly, because selecting the row that is already selected emits no
    // selectionChanged signal.
    selectionChanged();
}

void SizingWindow::selectionChanged()
{
    const std::optional<int> row = selectedRow();
    // A row whose calculation failed cannot be used; UsePipe_Click checks this again.
    m_usePipe->setEnabled(row && !m_model->rows()[std::size_t(*row)].c.results.failed());
    updateTurndown();
}

const std::vector<TurndownPoint> &SizingWindow::sweep() const
{
    // The sweep is held by the plot; the window keeps no copy of its own.
    return m_plot->sweep();
}

void SizingWindow::updateTurndown()
{
    const std::optional<int> row = selectedRow();
    if (!row) {
        m_turndown->setTitle(QStringLiteral("Turndown: select a pipe in the table"));
        m_plot->setSweep({}, 0, QString());
        showMapPaths();
        return;
    }
    const Pipe &pipe = m_model->rows()[std::size_t(*row)].pipe;
    m_turndown->setTitle(QStringLiteral("Turndown of %1").arg(PipeName(pipe)));
    // The per-cent boxes become fractions, e.g. 10 and 150 give 0.1 and 1.5.
    const TurndownRange range{m_from->value() / 100, m_to->value() / 100, m_points->value()};
    const std::string problem = CheckTurndownRange(range);
    m_rangeProblem->setText(QString::fromStdString(problem));
    m_plot->setUnits(m_start.flowUnit, m_units.gradient);
    // The sweep is of the line moved into the selected pipe, with the same C as the table, plotted
    // against the line's own mass flow.
    m_plot->setSweep(Turndown(InPipe(m_start.line, pipe), range, m_usedC), m_start.line.massFlow,
                     QStringLiteral("%1: frictional gradient against mass flow").arg(PipeName(pipe)));
    showMapPaths();
}

void SizingWindow::showMapPaths()
{
    // The sweep buttons work only while there is a sweep.
    m_copySweep->setEnabled(!sweep().empty());
    m_saveSweep->setEnabled(!sweep().empty());

    // The line's own point is the table row: the line in this pipe at its
    // own flow. A point the calculation did not reach breaks the path.
    const std::optional<int> row = selectedRow();
    const engine::CaseResults *line = row ? &m_model->rows()[std::size_t(*row)].c.results : nullptr;
    m_lineBakerPoint = line ? line->bakerPoint : std::nullopt;
    m_lineGovierPoint = line ? line->govierPoint : std::nullopt;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    charts::MapPath baker;
    charts::MapPath govier;
    // Each sweep point gives one path point, and a point without a map point becomes NaN, NaN, so
    // path and sweep keep the same length.
    for (const TurndownPoint &p : sweep()) {
        baker.points.push_back(p.c.results.bakerPoint.value_or(engine::MapPoint{nan, nan}));
        govier.points.push_back(p.c.results.govierPoint.value_or(engine::MapPoint{nan, nan}));
    }
    if (!sweep().empty()) {
        // The path ends are labelled with the first and last flow fractions, e.g. "10 %" and "150
        // %".
        baker.firstLabel = govier.firstLabel = Percent(sweep().front().flowFraction);
        baker.lastLabel = govier.lastLabel = Percent(sweep().back().flowFraction);
    }
    m_bakerMap->setPath(std::move(baker));
    m_govierMap->setPath(std::move(govier));
    m_bakerMap->Form_GotFocus();
    m_govierMap->Form_GotFocus();
}

// The rows in view order, as model rows, so copying and saving follow the current sort and filter.
std::vector<int> SizingWindow::shownRows() const
{
    std::vector<int> rows;
    for (int r = 0; r < m_filter->rowCount(); ++r)
        rows.push_back(m_filter->mapToSource(m_filter->index(r, 0)).row());
    return rows;
}

// Stores the chosen pipe and accepts; nothing happens with no selection or a failed row.
void SizingWindow::UsePipe_Click()
{
    const std::optional<int> row = selectedRow();
    if (!row || m_model->rows()[std::size_t(*row)].c.results.failed())
        return;
    m_chosen = m_model->rows()[std::size_t(*row)].pipe;
    accept();
}

void SizingWindow::CopyTable_Click()
{
    // Tab-separated text, for pasting into a spreadsheet.
    QApplication::clipboard()->setText(m_model->text(shownRows(), TextForm::TabSeparated));
}

void SizingWindow::CopySweep_Click()
{
    if (sweep().empty())
        return;
    QApplication::clipboard()->setText(SweepText(sweep(), m_units, m_start.flowUnit, TextForm::TabSeparated));
}

// askSaveFile gives no path when the user cancels; the table is then written as UTF-8 CSV.
void SizingWindow::SaveTable_Click()
{
    const auto path = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving the sizing table"), ui::kCsvFilter, QStringLiteral("sizing.csv")},
        kTableExtension);
    if (path)
        ui::SaveBytes(m_dialogs, this, *path, m_model->text(shownRows(), TextForm::Csv).toUtf8(),
                      QStringLiteral("table"));
}

void SizingWindow::SaveSweep_Click()
{
    if (sweep().empty())
        return;
    // The sweep is saved only when there is one, in the same CSV form as the table.
    const auto path = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving the turndown sweep"), ui::kCsvFilter, QStringLiteral("turndown.csv")},
        kTableExtension);
    if (path)
        ui::SaveBytes(m_dialogs, this, *path,
                      SweepText(sweep(), m_units, m_start.flowUnit, TextForm::Csv).toUtf8(),
                      QStringLiteral("sweep"));
}

void SizingWindow::SavePicture_Click()
{
    const auto path = m_dialogs.askSaveFile(
        this,
        {QStringLiteral("Saving the turndown picture"), ui::kPictureFilter, QStringLiteral("turndown.png")},
        QStringLiteral(".png"));
    if (!path)
        return;
    // SVG for a name ending in ".svg", PNG for ".png" or no extension
    // (".png" has then been added); any other extension is refused.
    const QString name = *path;
    if (!ui::IsPictureName(m_dialogs, this, name))
        return;
    // A map tab saves its chart window's picture, path and marker included.
    for (charts::ChartWindow *map : {m_bakerMap, m_govierMap})
        if (m_tabs->currentWidget()->isAncestorOf(map)) {
            map->savePicture(name);
            return;
        }
    // Any other tab saves the drawing of the gradient plot.
    ui::SavePicture(m_dialogs, this, name, m_plot->drawing());
}

}  // namespace corvane::sizing
