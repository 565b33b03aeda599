/*
 * Runs the line profile dialog: a route table and its buttons on the left, and on the right the
 * march choices, the results table, the plot and the export buttons. create() makes the fields
 * first, then the controls, then loads the start's setup. Filling the route model produces the
 * first march, because that model's change signals are connected to recalculate. The direction
 * buttons and both option boxes are connected to it as well. recalculate reads the route, checks
 * the line and the options, applies any matching calibration, marches with CalculateProfile, and
 * passes the result to the plot, the results model and the spread label. checkUnits passes changed
 * units to the three views without marching again.
 */
#include "profile/profilewindow.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/fieldrecords.h"
#include "profile/profileplot.h"
#include "ui/afterinput.h"
#include "ui/dialogs.h"
#include "ui/picture.h"
#include "ui/shownnumber.h"
#include "ui/text.h"
#include "ui/toolwindow.h"
#include "units/unitconvert.h"

namespace corvane::profile {

namespace {

// Style sheet of the route problem label.
const QString kProblemStyle = QStringLiteral("color: rgb(176, 0, 0);");

// "the distance is empty" -> "The distance is empty." (or "the distance is
// empty." after a colon).
QString Sentence(const std::string &text, bool capital = true)
{
    QString s = QString::fromStdString(text);
    // An empty text gets only the full stop, ".".
    if (!s.isEmpty() && capital)
        s[0] = s[0].toUpper();
    if (!s.endsWith(QLatin1Char('.')))
        s += QLatin1Char('.');
    return s;
}

// A list of an option's captions, in the order of its names.
template <class T, std::size_t N>
QComboBox *OptionBox(QWidget *parent, const QString &name, const std::array<OptionName<T>, N> &names)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // Items are added in the array's order, so currentIndex indexes straight back into that names
    // array, as recalculate and setup() do.
    for (const OptionName<T> &row : names)
        box->addItem(QString::fromUtf8(row.caption.data(), qsizetype(row.caption.size())));
    return box;
}

// What the results show beside a calibrated profile: the calibration's file
// and multipliers, and each method's far-end pressure marched as published
// (the march to the route points alone, without a profile's points).
ResultsCalibration UncalibratedEnds(const engine::CaseInputs &line, std::span<const RoutePoint> route,
                                    const ProfileOptions &calibrated, const QString &file)
{
    ResultsCalibration shown;
    shown.file = file;
    shown.multipliers = calibrated.multipliers;
    // With no outlet pressure the march is forward, so the far end is the outlet.
    shown.atOutlet = !calibrated.outletGaugePressure;
    ProfileOptions published = calibrated;
    // The copy keeps every option except the multipliers, so the calibration is the only thing
    // that differs from the shown profile.
    published.multipliers = {};
    // The far end is the last route point for a forward march and the first one for a backward
    // march.
    const std::size_t end = shown.atOutlet ? route.size() - 1 : 0;
    for (std::size_t m = 0; m < kMethodCount; ++m) {
        const RouteMarch march = MarchRoute(line, route, published, m);
        // A method whose march has no point at that end leaves its entry empty, and the table
        // shows a blank there.
        if (end < march.points.size() && march.points[end])
            shown.uncalibratedEnd[m] = march.points[end]->gaugePressure;
    }
    return shown;
}

}  // namespace

SavedSetup ToSaved(const ProfileSetup &setup, const QString &line)
{
    SavedSetup saved;
    saved.line = line.toStdString();
    const auto cellOf = [](const RouteCell &cell) { return SavedCell{cell.text.toStdString(), cell.si}; };
    for (const RouteRow &row : setup.routeRows)
        saved.rows.push_back({cellOf(row[0]), cellOf(row[1])});
    // When there are no typed rows, each route point is written with 17 significant digits, which
    // is enough for the double to read back exactly.
    if (setup.routeRows.empty())
        for (const RoutePoint &point : setup.route)
            saved.rows.push_back(
                {SavedCell{QString::number(point.distance, 'g', 17).toStdString(), point.distance},
                 SavedCell{QString::number(point.elevation, 'g', 17).toStdString(), point.elevation}});
    saved.distanceUnit = setup.distanceUnit.toStdString();
    saved.elevationUnit = setup.elevationUnit.toStdString();
    saved.backward = setup.backward;
    saved.outletGaugePressure = setup.outletGaugePressure;
    saved.outletPressureUnit = setup.outletPressureUnit.toStdString();
    saved.headHoldup = setup.model.headHoldup;
    saved.acceleration = setup.model.acceleration;
    return saved;
}

ProfileSetup FromSaved(const SavedSetup &saved)
{
    // Always fills routeRows and never route, so create() loads a saved setup that has rows
    // through setRows.
    ProfileSetup setup;
    const auto cellOf = [](const SavedCell &cell) {
        return RouteCell{QString::fromStdString(cell.text), cell.si};
    };
    for (const auto &[distance, elevation] : saved.rows)
        setup.routeRows.push_back({cellOf(distance), cellOf(elevation)});
    setup.distanceUnit = QString::fromStdString(saved.distanceUnit);
    setup.elevationUnit = QString::fromStdString(saved.elevationUnit);
    setup.backward = saved.backward;
    setup.outletGaugePressure = saved.outletGaugePressure;
    setup.outletPressureUnit = QString::fromStdString(saved.outletPressureUnit);
    setup.model.headHoldup = saved.headHoldup;
    setup.model.acceleration = saved.acceleration;
    return setup;
}

ProfileWindow::ProfileWindow(const ProfileStart &start, ui::Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_start(start), m_dialogs(dialogs)
{
    // Only prepares the window; fields and controls are made in create(), so that a failure can
    // return nothing.
    ui::PrepareToolWindow(*this, QStringLiteral("LineProfile"), QStringLiteral("Line Profile"), parent);
    setSizeGripEnabled(true);
}

ProfileWindow::~ProfileWindow() = default;

std::unique_ptr<ProfileWindow> ProfileWindow::create(fields::FieldFactory &factory, const ProfileStart &start,
                                                     ui::Dialogs &dialogs, QWidget *parent, QString *error)
{
    // `error` must not be null: it is written when createFields fails, and the window is then
    // discarded.
    std::unique_ptr<ProfileWindow> window(new ProfileWindow(start, dialogs, parent));
    if (!window->createFields(factory, error))
        return nullptr;
    window->buildControls();
    const ProfileSetup &setup = start.setup;
    window->m_toOutlet->setChecked(setup.backward);
    window->m_headHoldup->setCurrentIndex(OptionIndexOf(kHeadHoldupNames, setup.model.headHoldup));
    window->m_acceleration->setCurrentIndex(OptionIndexOf(kAccelerationNames, setup.model.acceleration));
    // m_units is set from the fields here, so that the first checkUnits reacts only to a real
    // change.
    window->m_units = window->readUnits();
    window->m_routeModel->setUnits(window->m_units.distance, window->m_units.elevation);
    window->m_resultsModel->setUnits(window->m_units);
    window->m_plot->setUnits(window->m_units);
    // And the first march, as every edit does.
    if (!setup.routeRows.empty())
        window->m_routeModel->setRows(setup.routeRows);
    else
        window->m_routeModel->setRoute(setup.route);
    window->m_resultsTable->resizeColumnsToContents();
    window->fitToScreen();
    window->m_routeTable->setFocus();
    // Typed outlet pressures are seen through the field's notice; a unit
    // picked from a list is seen by looking at the units after each input.
    window->m_outletPressure->setChangeHandler([w = window.get()](const QString &property) {
        if (property == fields::kValorSI)
            w->recalculate();
        else if (property == fields::kMagDef || property == fields::kMagVal)
            w->checkUnits();
    });
    for (fields::Field *field : {window->m_length, window->m_rise})
        field->setChangeHandler([w = window.get()](const QString &property) {
            if (property == fields::kMagDef || property == fields::kMagVal)
                w->checkUnits();
        });
    // After every input the units are checked again, which catches a unit picked from a list.
    new ui::AfterEachInput(window.get(), [w = window.get()] { w->checkUnits(); });
    // Lets eventFilter take the paste key from the route table.
    window->m_routeTable->installEventFilter(window.get());
    return window;
}

bool ProfileWindow::createFields(fields::FieldFactory &factory, QString *error)
{
    // The index of OutletPressure in fieldSlots; `prepare` compares the slot it gets with it.
    constexpr std::size_t kOutlet = 2;
    const fields::FieldSlot fieldSlots[] = {{QStringLiteral("Length"), &m_length},
                                            {QStringLiteral("Rise"), &m_rise},
                                            {QStringLiteral("OutletPressure"), &m_outletPressure}};
    const auto prepare = [](fields::Field &field, std::size_t slot) {
        // The length and the rise are results: not in the tab order.
        if (slot != kOutlet)
            for (QWidget *child : field.widget()->findChildren<QWidget *>())
                child->setFocusPolicy(Qt::ClickFocus);
        return field.setProperty(fields::kNoAdimen, true);
    };
    const fields::WindowFieldsResult made = fields::CreateWindowFields(
        factory, QStringLiteral(":/corvane/profile_fields.json"), this, fieldSlots, prepare,
        QStringLiteral("The line profile window's field settings are incomplete."));
    if (!made.ok) {
        *error = made.message;
        return false;
    }
    // The outlet pressure starts in the unit of the main window's pressure
    // field, at the line's own pressure, unless the user set it before; the
    // length and the rise in the units the route was shown in.
    const ProfileSetup &setup = m_start.setup;
    const fields::FieldStatus unit = m_outletPressure->setProperty(
        fields::kMagVal,
        setup.outletPressureUnit.isEmpty() ? m_start.pressureUnit : setup.outletPressureUnit);
    const fields::FieldStatus value = m_outletPressure->setProperty(
        fields::kValorSI, setup.outletGaugePressure.value_or(m_start.line.gaugePressure));
    const fields::FieldStatus length = m_length->setProperty(fields::kMagVal, setup.distanceUnit);
    const fields::FieldStatus rise = m_rise->setProperty(fields::kMagVal, setup.elevationUnit);
    for (const fields::FieldStatus *status : {&unit, &value, &length, &rise}) {
        // A refused setting is tolerated; any other failure stops creation with that status's
        // error.
        if (!status->ok() && !status->refused()) {
            *error = status->error;
            return false;
        }
    }
    return true;
}

void ProfileWindow::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(buildRoutePanel());
    splitter->addWidget(buildResultsPanel());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // These are the starting widths; with stretch 0, the route panel keeps its width when the
    // window grows.
    splitter->setSizes({330, 930});
    layout->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    auto *assumptions =
        new QLabel(QStringLiteral("Assumptions: %1")
                       .arg(QString::fromUtf8(kAssumptions.data(), qsizetype(kAssumptions.size()))),
                   this);
    assumptions->setObjectName(QStringLiteral("Assumptions"));
    assumptions->setWordWrap(true);
    bottom->addWidget(assumptions, 1);
    auto *close = ui::PushButton(this, QStringLiteral("Close"), QStringLiteral("Close"));
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void ProfileWindow::fitToScreen()
{
    // As large as the route, the results and the plot want, no larger than
    // the owner's screen.
    ui::FitToolWindow(*this, QSize(1280, 900));
}

QPushButton *ProfileWindow::actionButton(QWidget *parent, const char *name, const QString &text,
                                         void (ProfileWindow::*slot)())
{
    QPushButton *button = ui::PushButton(parent, QLatin1String(name), text);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

QWidget *ProfileWindow::buildRoutePanel()
{
    auto *panel = new QGroupBox(QStringLiteral("Route"), this);
    panel->setObjectName(QStringLiteral("RouteGroup"));
    auto *layout = new QVBoxLayout(panel);
    auto *summary = new QHBoxLayout;
    summary->addWidget(m_length->widget(), 0, Qt::AlignTop);
    summary->addWidget(m_rise->widget(), 0, Qt::AlignTop);
    summary->addStretch();
    layout->addLayout(summary);

    m_routeModel = new RouteTableModel(this);
    m_routeTable = new QTableView(panel);
    m_routeTable->setObjectName(QStringLiteral("Route"));
    m_routeTable->setModel(m_routeModel);
    m_routeTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Row height is one text line plus a small margin.
    m_routeTable->verticalHeader()->setDefaultSectionSize(m_routeTable->fontMetrics().height() + 6);
    layout->addWidget(m_routeTable, 1);

    m_problem = new QLabel(panel);
    m_problem->setObjectName(QStringLiteral("Problem"));
    m_problem->setStyleSheet(kProblemStyle);
    m_problem->setWordWrap(true);
    layout->addWidget(m_problem);

    const auto button = [&](const char *name, const QString &text, void (ProfileWindow::*slot)()) {
        return actionButton(panel, name, text, slot);
    };
    auto *rows = new QHBoxLayout;
    // The object names given here are the ones enableOutputs looks up, so renaming a button here
    // stops it from being enabled and disabled.
    rows->addWidget(button("AddRow", QStringLiteral("Add Row"), &ProfileWindow::AddRow_Click));
    rows->addWidget(button("RemoveRows", QStringLiteral("Remove Rows"), &ProfileWindow::RemoveRows_Click));
    rows->addWidget(button("PasteRoute", QStringLiteral("Paste"), &ProfileWindow::PasteRoute_Click));
    layout->addLayout(rows);
    auto *files = new QHBoxLayout;
    files->addWidget(button("OpenRoute", QStringLiteral("Open Route…"), &ProfileWindow::OpenRoute_Click));
    files->addWidget(button("SaveRoute", QStringLiteral("Save Route…"), &ProfileWindow::SaveRoute_Click));
    layout->addLayout(files);

    // Every edit marches the line again.
    connect(m_routeModel, &QAbstractItemModel::dataChanged, this, &ProfileWindow::recalculate);
    connect(m_routeModel, &QAbstractItemModel::rowsInserted, this, &ProfileWindow::recalculate);
    connect(m_routeModel, &QAbstractItemModel::rowsRemoved, this, &ProfileWindow::recalculate);
    connect(m_routeModel, &QAbstractItemModel::modelReset, this, &ProfileWindow::recalculate);
    return panel;
}

QWidget *ProfileWindow::buildResultsPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *direction = new QGroupBox(QStringLiteral("March"), panel);
    direction->setObjectName(QStringLiteral("Direction"));
    auto *row = new QHBoxLayout(direction);
    auto *choices = new QVBoxLayout;
    const double linePressure =
        units::UnitConvert(m_start.pressureUnit.toStdString(), m_start.line.gaugePressure, "D");
    m_fromLine =
        new QRadioButton(QStringLiteral("Forward from the line's pressure at the inlet (%1 %2 gauge)")
                             .arg(ui::ShownNumber(linePressure), m_start.pressureUnit),
                         direction);
    m_fromLine->setObjectName(QStringLiteral("FromLine"));
    m_toOutlet = new QRadioButton(QStringLiteral("Backward from the outlet pressure (gauge)"), direction);
    m_toOutlet->setObjectName(QStringLiteral("ToOutlet"));
    // Forward is the default; create() checks the backward button when the setup asks for it.
    m_fromLine->setChecked(true);
    auto *group = new QButtonGroup(direction);
    group->addButton(m_fromLine);
    group->addButton(m_toOutlet);
    choices->addWidget(m_fromLine);
    choices->addWidget(m_toOutlet);
    row->addLayout(choices);
    row->addWidget(m_outletPressure->widget(), 0, Qt::AlignTop);
    // The model's two choices, by the names corvane-calc takes.
    auto *model = new QFormLayout;
    m_headHoldup = OptionBox(direction, QStringLiteral("HeadHoldup"), kHeadHoldupNames);
    m_acceleration = OptionBox(direction, QStringLiteral("Acceleration"), kAccelerationNames);
    model->addRow(QStringLiteral("Head holdup:"), m_headHoldup);
    model->addRow(QStringLiteral("Acceleration:"), m_acceleration);
    row->addLayout(model);
    row->addStretch();
    layout->addWidget(direction);

    m_spread = new QLabel(panel);
    m_spread->setObjectName(QStringLiteral("Spread"));
    m_spread->setWordWrap(true);
    layout->addWidget(m_spread);
    m_calibration = new QLabel(panel);
    m_calibration->setObjectName(QStringLiteral("Calibration"));
    m_calibration->setWordWrap(true);
    // Shown only when a calibration was passed at start; recalculate writes its text.
    m_calibration->setVisible(m_start.calibration.has_value());
    layout->addWidget(m_calibration);

    m_resultsModel = new ProfileResultsModel(this);
    m_resultsTable = new QTableView(panel);
    m_resultsTable->setObjectName(QStringLiteral("Results"));
    m_resultsTable->setModel(m_resultsModel);
    m_resultsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_resultsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_resultsTable->verticalHeader()->hide();
    m_resultsTable->horizontalHeader()->setStretchLastSection(true);
    m_resultsTable->verticalHeader()->setDefaultSectionSize(m_resultsTable->fontMetrics().height() + 6);
    // Tall enough for about twelve text lines.
    m_resultsTable->setMinimumHeight(m_resultsTable->fontMetrics().height() * 12);

    m_plot = new ProfilePlot(panel);
    auto *splitter = new QSplitter(Qt::Vertical, panel);
    splitter->addWidget(m_resultsTable);
    splitter->addWidget(m_plot);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text, void (ProfileWindow::*slot)()) {
        buttons->addWidget(actionButton(panel, name, text, slot));
    };
    button("CopyResults", QStringLiteral("Copy Results"), &ProfileWindow::CopyResults_Click);
    button("SaveResults", QStringLiteral("Save Results…"), &ProfileWindow::SaveResults_Click);
    button("CopyProfiles", QStringLiteral("Copy Profiles"), &ProfileWindow::CopyProfiles_Click);
    button("SaveProfiles", QStringLiteral("Save Profiles…"), &ProfileWindow::SaveProfiles_Click);
    button("SavePicture", QStringLiteral("Save Picture…"), &ProfileWindow::SavePicture_Click);
    // The Report button exists only when the start supplies a report callback.
    if (m_start.report)
        button("Report", QStringLiteral("Report…"), &ProfileWindow::Report_Click);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(m_toOutlet, &QRadioButton::toggled, this, &ProfileWindow::recalculate);
    for (QComboBox *box : {m_headHoldup, m_acceleration})
        connect(box, &QComboBox::currentIndexChanged, this, &ProfileWindow::recalculate);
    // The strips show the patterns of the method picked in the table.
    connect(m_resultsTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_plot->setPatternMethod(std::size_t(current.row()));
            });
    return panel;
}

ProfileUnits ProfileWindow::readUnits() const
{
    ProfileUnits units;
    // The units come from the fields' unit properties, not from the route model.
    units.pressure = m_outletPressure->property(fields::kMagVal).toString();
    units.distance = m_length->property(fields::kMagVal).toString();
    units.elevation = m_rise->property(fields::kMagVal).toString();
    return units;
}

QString ProfileWindow::problem() const
{
    return m_problemText;
}

void ProfileWindow::showProblem(const QString &text)
{
    m_problemText = text;
    m_problem->setText(text);
    m_problem->setVisible(!text.isEmpty());
}

void ProfileWindow::Report_Click()
{
    const TableRoute route = m_routeModel->route();
    if (route.problem) {
        m_dialogs.critical(
            this, QStringLiteral("The route cannot be reported: %1").arg(Sentence(route.problem->reason)));
        return;
    }
    m_start.report(this, m_start.line, route.points, m_options);
}

void ProfileWindow::recalculate()
{
    // During construction the route model is connected before m_plot exists, and any signal that
    // early is ignored here.
    if (!m_plot)
        return;
    const TableRoute route = m_routeModel->route();
    // The length and the rise belong to the route in the table, or show nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const bool routeOk = !route.problem;
    const auto shown = [&](fields::Field *field, double value) {
        if (const fields::FieldStatus status = field->setProperty(fields::kValorSI, value); !status.ok())
            qWarning("%s", qPrintable(status.error));
    };
    // Length is the last point's distance, and rise is the last elevation minus the first. For
    // points (0, 12) and (4204, 30), that gives 4204 and 18. A wrong route gives NaN to both
    // fields, which empties them.
    shown(m_length, routeOk ? route.points.back().distance : nan);
    shown(m_rise, routeOk ? route.points.back().elevation - route.points.front().elevation : nan);

    // Empties the results and the plot and writes the reason in the plot's frame. Save Route stays
    // enabled when only the line or options are wrong, not the route.
    const auto clear = [&](const QString &why) {
        showProblem(why);
        m_resultsModel->setProfile({});
        m_plot->setProfile({}, {});
        m_plot->setEmptyText(why);
        showSpread({});
        enableOutputs(false, routeOk);
    };
    if (route.problem) {
        const QString reason = Sentence(route.problem->reason);
        // A positive point number adds a "Row n:" prefix; 0 gives the reason alone.
        clear(route.problem->point > 0 ? QStringLiteral("Row %1: %2").arg(route.problem->point).arg(reason)
                                       : reason);
        return;
    }
    ProfileOptions options;
    options.model.headHoldup = kHeadHoldupNames[std::size_t(m_headHoldup->currentIndex())].value;
    options.model.acceleration = kAccelerationNames[std::size_t(m_acceleration->currentIndex())].value;
    // An outlet pressure is set only for a backward march; leaving it empty means forward, here
    // and in UncalibratedEnds.
    if (m_toOutlet->isChecked())
        options.outletGaugePressure = m_outletPressure->property(fields::kValorSI).toDouble();
    if (const std::string problem = LineProblem(m_start.line, options); !problem.empty()) {
        clear(QStringLiteral("The line cannot be marched: %1").arg(Sentence(problem, false)));
        return;
    }
    std::optional<ResultsCalibration> applied;
    // The calibration is applied only when its model matches the chosen options. Otherwise the
    // label says why, the march runs without multipliers, and `applied` stays empty, so the table
    // has no calibration columns.
    if (const auto &calibration = m_start.calibration) {
        // The multipliers belong to the options they were fitted with.
        const QString data = QString::fromStdString(calibration->data);
        if (const std::string problem = CalibrationModelProblem(*calibration, options.model);
            problem.empty()) {
            options.multipliers = MultipliersOf(*calibration);
            applied = UncalibratedEnds(m_start.line, route.points, options, data);
            m_calibration->setText(QStringLiteral("Calibrated from %1: each method's friction and head "
                                                  "multipliers fitted there are applied.")
                                       .arg(data));
        } else {
            m_calibration->setText(QStringLiteral("The calibration from %1 is not applied: %2.")
                                       .arg(data, QString::fromStdString(problem)));
        }
    }
    // Kept for the report, which marches with the same options.
    m_options = options;
    // The selected row is read before the model reset clears it, then restored afterwards (row 0
    // if none). Restoring it sends currentRowChanged, which sets the plot's pattern method again.
    const int selected = m_resultsTable->currentIndex().isValid() ? m_resultsTable->currentIndex().row() : 0;
    LineProfile profile = CalculateProfile(m_start.line, route.points, options);
    // The plot gets its copy before the profile is moved into the results model.
    m_plot->setProfile(profile, route.points);
    showSpread(profile);
    m_resultsModel->setProfile(std::move(profile), std::move(applied));
    enableOutputs(true, true);
    m_resultsTable->selectionModel()->setCurrentIndex(
        m_resultsModel->index(selected, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The problem text is cleared only after a march has succeeded.
    showProblem({});
}

void ProfileWindow::showSpread(const LineProfile &profile)
{
    const Spread &spread = profile.spread;
    // An empty profile blanks the label. A profile where no method reached the far end says so.
    if (profile.methods.empty() || !spread.lowest) {
        m_spread->setText(profile.methods.empty() ? QString()
                                                  : QStringLiteral("No method reaches the %1.")
                                                        .arg(spread.atOutlet ? QStringLiteral("outlet")
                                                                             : QStringLiteral("inlet")));
        return;
    }
    const auto shown = [&](double pa) {
        return ui::ShownNumber(units::UnitConvert(m_units.pressure.toStdString(), pa, "D"));
    };
    // The spread is the highest minus the lowest far-end pressure, converted to the shown pressure
    // unit like the two ends.
    m_spread->setText(QStringLiteral("At the %1 the methods give %2 to %3 %4 gauge: a spread of %5 %4.")
                          .arg(spread.atOutlet ? QStringLiteral("outlet") : QStringLiteral("inlet"),
                               shown(*spread.lowest), shown(*spread.highest), m_units.pressure,
                               shown(*spread.highest - *spread.lowest)));
}

// `results` enables the five export buttons; `route` enables Save Route alone.
void ProfileWindow::enableOutputs(bool results, bool route)
{
    for (const char *name : {"CopyResults", "SaveResults", "CopyProfiles", "SaveProfiles", "SavePicture"})
        if (auto *button = findChild<QPushButton *>(QLatin1String(name)))
            button->setEnabled(results);
    if (auto *button = findChild<QPushButton *>(QStringLiteral("SaveRoute")))
        button->setEnabled(route);
}

ProfileSetup ProfileWindow::setup() const
{
    ProfileSetup setup;
    setup.routeRows = m_routeModel->rows();
    setup.backward = m_toOutlet->isChecked();
    // The outlet pressure is saved even for a forward march, so it comes back when the user
    // switches direction later.
    setup.outletGaugePressure = m_outletPressure->property(fields::kValorSI).toDouble();
    setup.outletPressureUnit = m_outletPressure->property(fields::kMagVal).toString();
    setup.distanceUnit = m_routeModel->distanceUnit();
    setup.elevationUnit = m_routeModel->elevationUnit();
    setup.model.headHoldup = kHeadHoldupNames[std::size_t(m_headHoldup->currentIndex())].value;
    setup.model.acceleration = kAccelerationNames[std::size_t(m_acceleration->currentIndex())].value;
    return setup;
}

void ProfileWindow::checkUnits()
{
    const ProfileUnits units = readUnits();
    // When nothing has changed, no view is signalled, since this runs after every input.
    if (units.pressure == m_units.pressure && units.distance == m_units.distance &&
        units.elevation == m_units.elevation)
        return;
    // A unit change converts what is shown but does not march again.
    m_units = units;
    m_routeModel->setUnits(units.distance, units.elevation);
    m_resultsModel->setUnits(units);
    m_plot->setUnits(units);
    showSpread(m_resultsModel->profile());
}

bool ProfileWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The view itself would paste nothing.
    if (watched == m_routeTable && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
        PasteRoute_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ProfileWindow::AddRow_Click()
{
    // Below the current row, or at the end.
    const QModelIndex current = m_routeTable->currentIndex();
    // Inserts below the current row, or appends when there is none; the new row's distance cell
    // opens for editing.
    const int row = current.isValid() ? current.row() + 1 : m_routeModel->rowCount();
    m_routeModel->addRows(row, 1);
    const QModelIndex at = m_routeModel->index(row, RouteTableModel::Distance);
    m_routeTable->setCurrentIndex(at);
    m_routeTable->edit(at);
}

void ProfileWindow::RemoveRows_Click()
{
    std::vector<int> rows;
    // selectedIndexes has one index per selected cell, so a row can appear more than once in the
    // list.
    for (const QModelIndex &index : m_routeTable->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    if (rows.empty() && m_routeTable->currentIndex().isValid())
        rows.push_back(m_routeTable->currentIndex().row());
    m_routeModel->removeRowList(std::move(rows));
}

void ProfileWindow::PasteRoute_Click()
{
    const QModelIndex current = m_routeTable->currentIndex();
    // Pastes at the current cell; with no current cell, pastes after the last row, starting at the
    // first column.
    const int row = current.isValid() ? current.row() : m_routeModel->rowCount();
    const int column = current.isValid() ? current.column() : 0;
    m_routeModel->paste(QApplication::clipboard()->text(), row, column);
}

void ProfileWindow::OpenRoute_Click()
{
    const auto path =
        m_dialogs.askOpenFile(this, {QStringLiteral("Opening a route"), ui::kCsvFilter, QString()});
    if (!path)
        return;
    std::ifstream file(ui::ToPath(*path), std::ios::binary);
    const QString name = ui::Quoted(QDir::toNativeSeparators(*path));
    if (!file) {
        m_dialogs.critical(
            this,
            QStringLiteral("The route could not be read from %1.\rThe file cannot be opened.").arg(name));
        return;
    }
    const RouteRead read = ReadRouteCsv(file);
    // A file that cannot be read leaves the table as it was.
    if (read.problem) {
        // The table keeps what it holds.
        m_dialogs.critical(this, QStringLiteral("The route could not be read from %1.\r%2")
                                     .arg(name, Sentence(DescribeProblem(read))));
        return;
    }
    // Replacing the route marches the line again through the model's signals.
    m_routeModel->setRoute(read.points);
}

std::optional<QString> ProfileWindow::askSaveFile(const QString &title, const QString &filter,
                                                  const QString &name, const QString &extension)
{
    return m_dialogs.askSaveFile(this, {title, filter, name}, extension);
}

void ProfileWindow::SaveRoute_Click()
{
    const TableRoute route = m_routeModel->route();
    // Saving is refused while the route is wrong, and the message repeats the problem label's
    // text.
    if (route.problem) {
        m_dialogs.critical(
            this, QStringLiteral("The route cannot be saved while it is wrong.\r%1").arg(m_problemText));
        return;
    }
    if (const auto path = askSaveFile(QStringLiteral("Saving the route"), ui::kCsvFilter,
                                      QStringLiteral("route.csv"), QStringLiteral(".csv")))
        ui::SaveBytes(m_dialogs, this, *path, QByteArray::fromStdString(RouteCsvText(route.points)),
                      QStringLiteral("route"));
}

void ProfileWindow::CopyResults_Click()
{
    // Copy puts tab-separated text on the clipboard; Save writes CSV as UTF-8.
    QApplication::clipboard()->setText(m_resultsModel->text(TextForm::TabSeparated));
}

void ProfileWindow::SaveResults_Click()
{
    if (const auto path = askSaveFile(QStringLiteral("Saving the profile results"), ui::kCsvFilter,
                                      QStringLiteral("profile-results.csv"), QStringLiteral(".csv")))
        ui::SaveBytes(m_dialogs, this, *path, m_resultsModel->text(TextForm::Csv).toUtf8(),
                      QStringLiteral("results"));
}

void ProfileWindow::CopyProfiles_Click()
{
    // The profile and calibration come from the results model, so what is exported matches the
    // table shown.
    QApplication::clipboard()->setText(ProfilePointsText(
        m_resultsModel->profile(), m_units, TextForm::TabSeparated, m_resultsModel->calibration()));
}

void ProfileWindow::SaveProfiles_Click()
{
    if (const auto path = askSaveFile(QStringLiteral("Saving the pressure profiles"), ui::kCsvFilter,
                                      QStringLiteral("profiles.csv"), QStringLiteral(".csv")))
        ui::SaveBytes(m_dialogs, this, *path,
                      ProfilePointsText(m_resultsModel->profile(), m_units, TextForm::Csv,
                                        m_resultsModel->calibration())
                          .toUtf8(),
                      QStringLiteral("profiles"));
}

void ProfileWindow::SavePicture_Click()
{
    const auto path = askSaveFile(QStringLiteral("Saving the profile picture"), ui::kPictureFilter,
                                  QStringLiteral("profile.png"), QStringLiteral(".png"));
    // SVG for a name ending in ".svg", PNG for ".png" (added when there was
    // no extension); any other extension is refused.
    if (path)
        ui::SavePicture(m_dialogs, this, *path, m_plot->drawing());
}

}  // namespace corvane::profile
