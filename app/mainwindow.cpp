#include "app/mainwindow.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QWidget>

#include "app/aboutdialog.h"
#include "app/calculationfailure.h"
#include "app/guidewindow.h"
#include "charts/chartwindow.h"
#include "diameter/diame.h"
#include "engine/casefields.h"
#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/fieldrecords.h"
#include "fields/twips.h"
#include "matching/matchingwindow.h"
#include "profile/profilewindow.h"
#include "project/linefields.h"
#include "refdata/referencedb.h"
#include "sizing/sizingwindow.h"
#include "ui/dialogs.h"
#include "ui/text.h"

namespace corvane::app {

using fields::TwipsRect;
using fields::TwipsToPixels;

namespace {

// Design positions are in twips: 15 twips to the pixel at 96 dots per inch.
constexpr int kClientWidthTwips = 9960;
constexpr int kClientHeightTwips = 5805;

// Colours of the design, as style-sheet colours.
const char *const kGroupHeadingGreen = "rgb(128, 255, 128)";
const char *const kMapNameGreen = "rgb(192, 255, 192)";
const char *const kResultYellow = "rgb(255, 255, 192)";

// Left and top (twips) of the input fields QuantBox1(0..13).
constexpr auto kInputPlaces = std::to_array<QPoint>({
    {2160, 240},
    {3240, 240},
    {4320, 240},
    {5400, 240},
    {6600, 240},
    {7680, 240},
    {8760, 240},
    {2160, 1440},
    {3240, 1440},
    {4320, 1440},
    {5400, 1440},
    {6600, 1440},
    {7680, 1440},
    {8760, 1440},
});
static_assert(kInputPlaces.size() == kInputFieldCount);

// Left and top (twips) of the result fields QuantBar1(0..14).
constexpr auto kResultPlaces = std::to_array<QPoint>({
    {2520, 3000},
    {2520, 3360},
    {2520, 3720},
    {2520, 4080},
    {2520, 4440},
    {2520, 4800},
    {6600, 3000},
    {6600, 3360},
    {6600, 3720},
    {6600, 4080},
    {6600, 4440},
    {7680, 3000},
    {7680, 3360},
    {7680, 3720},
    {7680, 4080},
});
static_assert(kResultPlaces.size() == kResultFieldCount);

// Row captions Label5(0..10): the window's label of each numeric result
// with a row of its own, in QuantBar1 order; a density sits on its holdup's
// row. The first six rows, the gradients, form the left column.
constexpr auto kRowCaptions = [] {
    std::array<std::string_view,
               engine::kNumericResultCount - engine::countOfKind(engine::ResultKind::density)>
        captions{};
    std::size_t n = 0;
    for (const engine::ResultInfo &row : engine::kResults)
        if (engine::isNumeric(row) && row.kind != engine::ResultKind::density)
            captions[n++] = row.label;
    return captions;
}();
static_assert(kRowCaptions.size() == 11 && engine::kGradients.size() == 6, "the results panel's layout");

const QString kWrongDataMessage = QStringLiteral("Please, enter the correct data");

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The name of the map a pattern comes from, over its label.
QString mapName(engine::ResultField pattern)
{
    return fromView(engine::resultInfo(pattern).label);
}

// The reference database as the fields find it from `directory`, looked for
// afresh at each opening of a window that reads it; empty when not found.
QString ReferenceDatabaseBeside(const QString &directory)
{
    return ui::FromPath(refdata::LocateReferenceDatabase(ui::ToPath(directory)));
}

QString fieldName(const char *array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// Shows a window that a create function made, modally over `owner`; a window
// that could not be made is a message with the create function's `error`.
// The window, for what it hands back, or null.
template <class Window>
std::unique_ptr<Window> RunModal(ui::Dialogs &dialogs, QWidget *owner, std::unique_ptr<Window> window,
                                 const QString &error)
{
    if (!window) {
        dialogs.critical(owner, ui::programTitle(), error);
        return nullptr;
    }
    dialogs.execModal(*window);
    return window;
}

}  // namespace

QFont designFont()
{
    // The design places every control at a fixed size in twips for a narrow
    // 8-point dialog font; a desktop's usual 10-point font, or a wide family
    // such as DejaVu Sans, clips captions and unit symbols. Liberation Sans
    // Narrow (fonts-liberation) has the metrics of the narrow sans-serif the
    // layout was drawn with; the others are look-alikes for a machine without it.
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

MainWindow::MainWindow(fields::FieldFactory &factory, ui::Dialogs &dialogs)
    : m_factory(factory), m_dialogs(dialogs), m_random(QRandomGenerator::global()->generate()),
      m_startFolder(QDir::currentPath())
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(ui::programTitle());
    setFont(designFont());
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    // The window can be made larger; the controls keep their design places.
    m_client->setMinimumSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
    setCentralWidget(m_client);
    // Below the design's client area: where a field says why it refused a
    // typed text.
    statusBar()->setObjectName(QStringLiteral("statusBar"));

    m_help = std::make_unique<HelpKeys>();
    m_charts = std::make_unique<charts::ChartWindows>([this] { return m_bakerPoint; },
                                                      [this] { return m_govierPoint; }, m_dialogs, this);
    m_charts->setMissingPointReason([this] { return m_noPointReason; });
}

MainWindow::~MainWindow() = default;

std::unique_ptr<MainWindow> MainWindow::create(fields::FieldFactory &factory, ui::Dialogs &dialogs,
                                               QString *error)
{
    std::unique_ptr<MainWindow> window(new MainWindow(factory, dialogs));
    window->buildControls();
    if (!window->createFields(factory, error))
        return nullptr;
    window->buildMenus();
    window->arrangeTabOrder();
    window->applyHelpTexts();
    if (!window->Form_Load(error))
        return nullptr;
    window->m_shownInputs = window->inputsOnScreen();
    window->m_noPointReason = noPointText(NoPoint::notYet);
    // A field notifies every property set; a committed value is a set of
    // ValorSI, by the user or by the window.
    for (fields::Field *field : window->m_quantBox1)
        field->setChangeHandler([w = window.get()](const QString &property) {
            if (property == fields::kValorSI)
                w->inputsChanged();
        });
    window->adjustSize();
    return window;
}

bool MainWindow::createFields(fields::FieldFactory &factory, QString *error)
{
    // Each stored instance name stands for one slot of the two field arrays,
    // its design place and the unit it shows at start, from the line fields'
    // table that corvane-calc shares.
    std::vector<fields::FieldSlot> fieldSlots;
    std::vector<std::pair<QPoint, qint16>> places;  // of each slot: its design place and start unit
    for (const project::LineField &row : project::kLineFields) {
        const QString name = fromView(row.name);
        if (row.control == project::Control::QuantBox1) {
            fieldSlots.push_back({name, &m_quantBox1[row.index]});
            places.emplace_back(kInputPlaces[row.index], row.startUnit);
        } else if (row.control == project::Control::QuantBar1) {
            fieldSlots.push_back({name, &m_quantBar1[row.index]});
            places.emplace_back(kResultPlaces[row.index], row.startUnit);
        }
    }
    const auto prepare = [&places](fields::Field &field, std::size_t slot) {
        const auto &[place, startUnit] = places[slot];
        const fields::FieldStatus status = field.setProperty(fields::kMagDef, startUnit);
        if (status.ok())
            field.widget()->move(TwipsToPixels(place.x()), TwipsToPixels(place.y()));
        return status;
    };
    const fields::WindowFieldsResult made = fields::CreateWindowFields(
        factory, QStringLiteral(":/corvane/mainwindow_fields.json"), m_client, fieldSlots, prepare,
        QStringLiteral("The main window's field settings are incomplete."));
    if (!made.ok) {
        if (error)
            *error = made.message;
        return false;
    }
    // An angle above the horizontal: beyond a vertical pipe, up or down, it
    // names the same pipe again, and the correlations take it as typed.
    inputFieldOf(&engine::CaseInputs::inclination).setAcceptedRange(-90.0, 90.0);  // deg
    return true;
}

void MainWindow::buildControls()
{
    auto label = [this](const QString &name, const QString &caption, const QRect &place,
                        const char *background = nullptr) {
        auto *l = new QLabel(caption, m_client);
        l->setObjectName(name);
        l->setGeometry(place);
        if (background)
            l->setStyleSheet(QStringLiteral("background-color: %1;").arg(QLatin1String(background)));
        return l;
    };

    label(QStringLiteral("Label1"), QStringLiteral("Operating Conditions"), TwipsRect(0, 0, 6495, 255),
          kGroupHeadingGreen);
    label(QStringLiteral("Label3"), QStringLiteral("Liquid Data"), TwipsRect(6600, 0, 3255, 255),
          kGroupHeadingGreen);
    label(QStringLiteral("Label2"), QStringLiteral("Pipe Characteristics"), TwipsRect(2160, 1200, 4335, 255),
          kGroupHeadingGreen);
    label(QStringLiteral("Label4"), QStringLiteral("Gas/Vapor Data"), TwipsRect(6600, 1200, 3255, 255),
          kGroupHeadingGreen);
    label(QStringLiteral("Label10"), QString(), TwipsRect(0, 600, 2175, 615));
    QLabel *lineNumber =
        label(QStringLiteral("Label9"), QStringLiteral("Line Number"), TwipsRect(0, 240, 2175, 375));
    lineNumber->setAlignment(Qt::AlignCenter);

    buildLineNameBox();

    auto *rule = new QFrame(m_client);
    rule->setObjectName(QStringLiteral("Line1"));
    rule->setGeometry(0, TwipsToPixels(2520) - 1, TwipsToPixels(9840), 2);
    rule->setStyleSheet(QStringLiteral("background-color: rgb(0, 128, 0);"));

    QLabel *results =
        label(QStringLiteral("Label11"), QStringLiteral("Results"), TwipsRect(120, 2640, 1215, 255));
    QFont bold = results->font();
    bold.setBold(true);
    bold.setPointSize(12);
    results->setFont(bold);
    results->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));

    label(QStringLiteral("Label6"), QStringLiteral("Friction Pressure Lost"),
          TwipsRect(2520, 2760, 2175, 255));
    label(QStringLiteral("Label7"), QStringLiteral("Liquid Volume"), TwipsRect(6600, 2760, 1095, 255));
    label(QStringLiteral("Label8"), QStringLiteral("Avg. Density"), TwipsRect(7680, 2760, 1095, 255));

    for (int k = 0; k < int(kRowCaptions.size()); ++k) {
        const int left = k < 6 ? 720 : 4800;
        const int top = 3000 + 360 * (k < 6 ? k : k - 6);
        QLabel *row =
            label(fieldName("Label5", k), fromView(kRowCaptions[k]), TwipsRect(left, top, 1815, 315));
        row->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); background-color: white;"));
        row->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    }

    label(QStringLiteral("Label13"), QStringLiteral("Horizontal"), TwipsRect(6600, 4920, 2175, 255))
        ->setAlignment(Qt::AlignCenter);
    label(QStringLiteral("Label14"), QStringLiteral("Vertical"), TwipsRect(8760, 4920, 1095, 255))
        ->setAlignment(Qt::AlignCenter);
    label(QStringLiteral("Label15"), mapName(engine::ResultField::patternBaker),
          TwipsRect(6600, 5160, 1095, 255), kMapNameGreen);
    label(QStringLiteral("Label17"), mapName(engine::ResultField::patternTaitelDukler),
          TwipsRect(7680, 5160, 1095, 255), kMapNameGreen);
    label(QStringLiteral("Label16"), mapName(engine::ResultField::patternGovier),
          TwipsRect(8760, 5160, 1095, 255), kMapNameGreen);
    m_label18 = label(QStringLiteral("Label18"), QString(), TwipsRect(6600, 5400, 1095, 255), kResultYellow);
    m_label20 = label(QStringLiteral("Label20"), QString(), TwipsRect(7680, 5400, 1095, 255), kResultYellow);
    m_label19 = label(QStringLiteral("Label19"), QString(), TwipsRect(8760, 5400, 1095, 255), kResultYellow);
    label(QStringLiteral("Label12"), QStringLiteral("Flow Type"), TwipsRect(4800, 5400, 1815, 315));

    buildButtons();
}

void MainWindow::buildLineNameBox()
{
    m_nombre = new QComboBox(m_client);
    m_nombre->setObjectName(QStringLiteral("Nombre"));
    m_nombre->setEditable(true);
    // The list is managed by the line commands alone: typing a name and
    // pressing Enter must not add it.
    m_nombre->setInsertPolicy(QComboBox::NoInsert);
    // Line names are typed as they stand: no completion, which would turn a
    // typed "Line" into an existing "Line A" ignoring the letter case.
    m_nombre->setCompleter(nullptr);
    // Only a pick from the list shows a line. When the focus leaves a box
    // whose typed text equals an entry, QComboBox selects that entry and
    // reports it as activated, which would load the stored line over the
    // values on screen; the box keeps its typed text instead.
    QObject::disconnect(m_nombre->lineEdit(), &QLineEdit::editingFinished, m_nombre, nullptr);
    m_nombre->setGeometry(TwipsRect(0, 840, 2175, 315));

    // A pick from the list shows that line; typing into the box leaves no
    // line picked, so Remove Line then has nothing to remove.
    connect(m_nombre, &QComboBox::activated, this, &MainWindow::Nombre_Click);
    connect(m_nombre->lineEdit(), &QLineEdit::textEdited, this, [this] { m_selectedLine = -1; });
    // A long name shows its start, as the value boxes do, once typing ends
    // (setLineName does the same for names the program puts there).
    QLineEdit *name = m_nombre->lineEdit();
    connect(name, &QLineEdit::editingFinished, this, [name] { name->setCursorPosition(0); });
}

void MainWindow::buildButtons()
{
    auto button = [this](const QString &name, const QString &caption, const QRect &place) {
        auto *b = new QPushButton(caption, m_client);
        b->setObjectName(name);
        b->setGeometry(place);
        return b;
    };
    m_command1 =
        button(QStringLiteral("Command1"), QStringLiteral("Calculate"), TwipsRect(0, 1320, 1095, 315));
    connect(m_command1, &QPushButton::clicked, this, &MainWindow::Command1_Click);
    connect(
        button(QStringLiteral("Command2"), QStringLiteral("Diameter Sel."), TwipsRect(1080, 1320, 1095, 315)),
        &QPushButton::clicked, this, &MainWindow::Command2_Click);

    connect(button(QStringLiteral("Command3"), QStringLiteral("Define Line"), TwipsRect(0, 1680, 1095, 315)),
            &QPushButton::clicked, this, &MainWindow::Command3_Click);
    connect(button(QStringLiteral("Command4"), QStringLiteral("New Line"), TwipsRect(1080, 1680, 1095, 315)),
            &QPushButton::clicked, this, &MainWindow::Command4_Click);
    connect(button(QStringLiteral("Command5"), QStringLiteral("Remove Line"), TwipsRect(0, 2040, 1095, 315)),
            &QPushButton::clicked, this, &MainWindow::Command5_Click);
    connect(button(QStringLiteral("Command6"), QStringLiteral("Print"), TwipsRect(1080, 2040, 1095, 315)),
            &QPushButton::clicked, this, &MainWindow::Command6_Click);

    QPushButton *command7 =
        button(QStringLiteral("Command7"), QStringLiteral("Baker Graph"), TwipsRect(4810, 4917, 885, 486));
    QPushButton *command8 =
        button(QStringLiteral("Command8"), QStringLiteral("Govier Graph"), TwipsRect(5720, 4917, 885, 486));
    connect(command7, &QPushButton::clicked, this, &MainWindow::Command7_Click);
    connect(command8, &QPushButton::clicked, this, &MainWindow::Command8_Click);
    for (QPushButton *graph : {command7, command8}) {
        // The caption is wider than the design's narrow button at the
        // window's font: a pixel smaller and without padding it fits.
        QFont narrow = graph->font();
        narrow.setPixelSize(10);
        graph->setFont(narrow);
        graph->setStyleSheet(QStringLiteral("padding: 0px;"));
    }
}

void MainWindow::setLineName(const QString &name)
{
    m_nombre->setEditText(name);
    QLineEdit *box = m_nombre->lineEdit();
    if (box->hasFocus())
        box->setSelection(int(name.size()), -int(name.size()));  // typing replaces it
    else
        box->setCursorPosition(0);
}

void MainWindow::buildMenus()
{
    // Captions carry their mnemonics ("&File" is shown as File with the F
    // underlined, reached by Alt+F).
    auto entry = [this](QMenu *menu, const char *name, const QString &caption,
                        const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        return action;
    };

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileT"));
    connect(entry(file, "NewT", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &MainWindow::NewT_Click);
    connect(entry(file, "OpenT", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &MainWindow::OpenT_Click);
    connect(
        entry(file, "SaveasT", QStringLiteral("Save &As"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)),
        &QAction::triggered, this, &MainWindow::SaveasT_Click);
    connect(entry(file, "SaveT", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &MainWindow::SaveT_Click);
    connect(entry(file, "PrintT", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, &MainWindow::Command6_Click);
    // Ctrl+P stays with Print, the export it has always started.
    connect(
        entry(file, "ReportT", QStringLiteral("&Report…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)),
        &QAction::triggered, this, &MainWindow::Report_Click);
    connect(entry(file, "ExitT", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &MainWindow::ExitT_Click);

    QMenu *units = menuBar()->addMenu(QStringLiteral("&Units"));
    units->setObjectName(QStringLiteral("conf"));
    connect(entry(units, "confSI", QStringLiteral("&SI units")), &QAction::triggered, this,
            &MainWindow::confSI_Click);
    connect(entry(units, "confeng", QStringLiteral("&English Units")), &QAction::triggered, this,
            &MainWindow::confeng_Click);
    connect(entry(units, "confSU", QStringLiteral("Save &User Units")), &QAction::triggered, this,
            &MainWindow::confSU_Click);
    connect(entry(units, "confOU", QStringLiteral("&Open User Units")), &QAction::triggered, this,
            &MainWindow::confOU_Click);

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools"));
    connect(entry(tools, "LineSizing", QStringLiteral("&Line Sizing…")), &QAction::triggered, this,
            &MainWindow::LineSizing_Click);
    connect(entry(tools, "LineProfile", QStringLiteral("Line &Profile…")), &QAction::triggered, this,
            &MainWindow::LineProfile_Click);
    connect(entry(tools, "CompareMeasurements", QStringLiteral("&Compare with Measurements…")),
            &QAction::triggered, this, &MainWindow::CompareMeasurements_Click);

    // F1 itself is answered by HelpKeys wherever the focus is; the entry
    // shows the key and opens the contents when picked.
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    connect(entry(help, "UserGuide", QStringLiteral("User &Guide"), QKeySequence(Qt::Key_F1)),
            &QAction::triggered, this, &MainWindow::UserGuide_Click);
    connect(entry(help, "Abban", QStringLiteral("&About")), &QAction::triggered, this,
            &MainWindow::Abban_Click);

    // Calculate from the keyboard, wherever the focus is in the window.
    auto *calculate = new QAction(this);
    calculate->setObjectName(QStringLiteral("calculateShortcut"));
    calculate->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return),
                             QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    calculate->setShortcutContext(Qt::WindowShortcut);
    addAction(calculate);
    connect(calculate, &QAction::triggered, this, &MainWindow::Command1_Click);
}

void MainWindow::arrangeTabOrder()
{
    // Reading order: the line name, the fourteen inputs, the buttons, and the
    // results last. Inside a field the value box comes before its unit box.
    std::vector<QWidget *> order{m_nombre};
    for (fields::Field *field : m_quantBox1)
        order.push_back(field->widget());
    for (const char *name :
         {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7", "Command8"})
        order.push_back(m_client->findChild<QPushButton *>(QLatin1String(name)));
    for (fields::Field *field : m_quantBar1)
        order.push_back(field->widget());
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

bool MainWindow::Form_Load(QString *error)
{
    // Every field class has "NoAdimen": a failure here is a fault of the
    // program, and the window is not created.
    const auto showUnitBox = [error](fields::Field *field) {
        const fields::FieldStatus status = field->setProperty(fields::kNoAdimen, true);
        if (!status.ok() && error)
            *error = QStringLiteral("%1: %2").arg(field->widget()->objectName(), status.error);
        return status.ok();
    };
    // The angle, the mass fraction and the liquid-volume results keep theirs
    // hidden.
    for (const project::LineField &row : project::kLineFields) {
        if (!row.unitBox)
            continue;
        fields::Field *field =
            row.control == project::Control::QuantBox1 ? m_quantBox1[row.index] : m_quantBar1[row.index];
        if (!showUnitBox(field))
            return false;
    }
    return true;
}

bool MainWindow::fieldSetSucceeded(const fields::FieldStatus &status)
{
    if (status.ok())
        return true;
    showMessage(status.error);
    return false;
}

void MainWindow::commitPendingEdit()
{
    // A field commits typed text only when its value box loses the focus.
    // A keyboard shortcut or a programmatic click does not move the focus,
    // so move it here: the field then commits exactly as if left by hand.
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused == m_command1)
        return;
    for (fields::Field *field : m_quantBox1) {
        if (field->widget()->isAncestorOf(focused)) {
            m_command1->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QString MainWindow::noPointText(NoPoint why)
{
    switch (why) {
    case NoPoint::notYet:
        return QStringLiteral("No operating point yet: Calculate (F9) places the line on the map.");
    case NoPoint::inputsChanged:
        return QStringLiteral(
            "The inputs changed since the last calculation: Calculate (F9) places the line on the map.");
    case NoPoint::notReached:
        return QStringLiteral(
            "The last calculation stopped before this map: correct the data and Calculate (F9).");
    case NoPoint::lineShown:
        return QStringLiteral(
            "The line shown was stored without its point on the maps: Calculate (F9) places it on the map.");
    }
    return {};
}

engine::CaseInputs MainWindow::inputsOnScreen() const
{
    engine::CaseInputs inputs;
    for (int i = 0; i < kInputFieldCount; ++i)
        inputs.*engine::kInputFields[i].member = m_quantBox1[i]->property(fields::kValorSI).toDouble();
    return inputs;
}

void MainWindow::inputsChanged()
{
    if (m_settingInputs)
        return;
    const engine::CaseInputs now = inputsOnScreen();
    if (!m_resultsInputs) {
        // What the window shows at start or after New Line belongs to no
        // inputs: the first change clears it.
        clearResults(noPointText(NoPoint::notYet));
        return;
    }
    std::array<bool, engine::kInputFields.size()> changed{};
    bool anyChanged = false;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        const double before = (*m_resultsInputs).*engine::kInputFields[i].member;
        const double after = now.*engine::kInputFields[i].member;
        changed[i] = !(before == after || (std::isnan(before) && std::isnan(after)));
        anyChanged = anyChanged || changed[i];
    }
    if (!anyChanged)
        return;
    // The results of the steps that do not work from a changed input still
    // belong to the inputs on screen (the temperature and the wall thickness
    // enter no step); those of the others go.
    bool cleared = false;
    const engine::CaseResults none;
    for (int step = 1; step <= engine::kStepCount; ++step) {
        const StepInputs &uses = calculationSteps()[std::size_t(step - 1)];
        bool depends = false;
        for (std::size_t i = 0; i < changed.size(); ++i)
            depends = depends || (changed[i] && uses.uses[i]);
        if (!depends)
            continue;
        if (!writeStepResults(step, none))
            return;
        cleared = true;
    }
    m_resultsInputs = now;
    if (cleared) {
        if (!m_bakerPoint || !m_govierPoint)
            m_noPointReason = noPointText(NoPoint::inputsChanged);
        m_charts->refresh();
        statusBar()->showMessage(
            QStringLiteral("The inputs changed: the results that depend on them are cleared. Calculate (F9) "
                           "gives their results."));
    }
}

void MainWindow::clearResults(const QString &pointReason)
{
    if (!writeResults(engine::CaseResults{}))
        return;
    m_resultsInputs.reset();
    m_noPointReason = pointReason;
    m_charts->refresh();
}

bool MainWindow::hasUndefinedLine() const
{
    const engine::CaseInputs now = inputsOnScreen();
    const auto same = [&now](const engine::CaseInputs &other) {
        for (const engine::InputField &field : engine::kInputFields)
            if (!(now.*field.member == other.*field.member))
                return false;
        return true;
    };
    if (same(m_shownInputs))
        return false;
    for (const project::LineRecord &line : m_lineTable.lines()) {
        engine::CaseInputs stored;
        for (int i = 0; i < kInputFieldCount; ++i)
            stored.*engine::kInputFields[i].member = line.field(project::kFirstInputField + i).doubleValue();
        if (same(stored))
            return false;
    }
    return true;
}

std::optional<engine::CaseInputs> MainWindow::readInputs()
{
    engine::CaseInputs inputs;
    for (int i = 0; i < kInputFieldCount; ++i) {
        bool ok = false;
        inputs.*engine::kInputFields[i].member = m_quantBox1[i]->property(fields::kValorSI).toDouble(&ok);
        if (!ok) {
            m_dialogs.critical(this, kWrongDataMessage);
            return std::nullopt;
        }
    }
    return inputs;
}

void MainWindow::Command1_Click()
{
    commitPendingEdit();

    const std::optional<engine::CaseInputs> read = readInputs();
    if (!read)
        return;
    const engine::CaseInputs &inputs = *read;
    m_storedWallThickness = inputs.wallThickness;

    const engine::CaseResults results = engine::CalculateCase(inputs);
    if (!writeResults(results))
        return;
    m_resultsInputs = inputs;
    m_noPointReason = noPointText(NoPoint::notReached);
    statusBar()->clearMessage();
    if (results.failed())
        m_dialogs.critical(this, ui::programTitle(),
                           kWrongDataMessage + QLatin1Char('\r') +
                               calculationFailureDetail(*results.failedStep));
}

void MainWindow::Command2_Click()
{
    commitPendingEdit();
    const QString database = ReferenceDatabaseBeside(m_factory.directory());
    QString error;
    const auto selection = RunModal(
        m_dialogs, this, diameter::Diame::create(m_factory, database, this, m_dialogs, &error), error);
    // Only O.K. on a pipe that exists hands values back; Cancel, the close
    // button and O.K. on the bold zeros leave what the user typed or loaded.
    if (selection)
        if (const auto &pipe = selection->acceptedSelection())
            acceptPipe(*pipe);
}

void MainWindow::acceptPipe(const diameter::PipeSelection &pipe)
{
    m_selectedInnerDiameter = pipe.innerDiameter;
    m_storedWallThickness = pipe.wallThickness;
    if (fieldSetSucceeded(inputFieldOf(&engine::CaseInputs::innerDiameter)
                              .setProperty(fields::kValorSI, m_selectedInnerDiameter)))
        fieldSetSucceeded(inputFieldOf(&engine::CaseInputs::wallThickness)
                              .setProperty(fields::kValorSI, m_storedWallThickness));
}

void MainWindow::LineSizing_Click()
{
    commitPendingEdit();
    const std::optional<engine::CaseInputs> read = readInputs();
    if (!read)
        return;
    sizing::SizingStart start;
    start.line = *read;
    // The table starts in the units the window shows: the first gradient's,
    // the internal diameter's and the flow's.
    start.gradientUnitPosition = resultFieldOf(engine::kGradients.front()).property(fields::kMagDef).toInt();
    start.diameterUnit =
        inputFieldOf(&engine::CaseInputs::innerDiameter).property(fields::kMagVal).toString();
    start.flowUnit = inputFieldOf(&engine::CaseInputs::massFlow).property(fields::kMagVal).toString();

    const QString database = ReferenceDatabaseBeside(m_factory.directory());
    QString error;
    const auto window =
        RunModal(m_dialogs, this,
                 sizing::SizingWindow::create(m_factory, database, start, m_dialogs, this, &error), error);
    // "Use this pipe" hands the pipe back as the diameter selection's O.K. does.
    if (window)
        if (const auto &pipe = window->chosenPipe())
            acceptPipe(diameter::PipeSelection{pipe->innerDiameter, pipe->wallThickness});
}

void MainWindow::LineProfile_Click()
{
    commitPendingEdit();
    const std::optional<engine::CaseInputs> read = readInputs();
    if (!read)
        return;
    profile::ProfileStart start;
    start.line = *read;
    // Pressures in the unit the line's pressure shows.
    start.pressureUnit =
        inputFieldOf(&engine::CaseInputs::gaugePressure).property(fields::kMagVal).toString();
    start.report =
        [this](QWidget *owner, const engine::CaseInputs &line, const std::vector<profile::RoutePoint> &route,
               const profile::ProfileOptions &options) { reportProfile(owner, line, route, options); };
    // The window opens as the user left it for this line, and hands its
    // set-up back however it was closed; the line itself it does not change.
    const QString key = m_nombre->currentText();
    if (const auto kept = m_profileSetups.find(key); kept != m_profileSetups.end())
        start.setup = kept->second;
    start.calibration = m_calibration;
    QString error;
    const auto window = profile::ProfileWindow::create(m_factory, start, m_dialogs, this, &error);
    if (!window) {
        m_dialogs.critical(this, ui::programTitle(), error);
        return;
    }
    // Only a set-up the user changed is kept (and makes the project one
    // with unsaved changes): opening the window to look changes nothing.
    const profile::SavedSetup opened = profile::ToSaved(window->setup(), key);
    m_dialogs.execModal(*window);
    if (profile::ToSaved(window->setup(), key) != opened)
        m_profileSetups[key] = window->setup();
}

void MainWindow::CompareMeasurements_Click()
{
    // The window works on a file of its own and changes nothing here but
    // the comparison File > Report… offers and the calibration it hands to
    // the Line Profile when asked.
    matching::MatchingWindow window(m_dialogs, this);
    window.setReport(
        [this](QWidget *owner, const QString &path, const matching::MeasuredData &data,
               const matching::MatchOptions &options) { reportComparison(owner, path, data, options); });
    window.setUseCalibration([this](const profile::Calibration &c) { m_calibration = c; });
    m_dialogs.execModal(window);
    if (!window.fileName().isEmpty())
        m_lastComparison = LastComparison{window.fileName(), window.data(), window.options()};
}

bool MainWindow::writeResults(const engine::CaseResults &results)
{
    // Each result goes to its field in the order of the calculation's steps.
    for (int step = 1; step <= engine::kStepCount; ++step)
        if (!writeStepResults(step, results))
            return false;
    return true;
}

bool MainWindow::writeStepResults(int step, const engine::CaseResults &results)
{
    // A result that this calculation did not reach is shown empty (NaN in a
    // field, no text in a label, no map point), never the previous case's
    // number. Fractions are shown in per cent.
    using engine::ResultField;
    {
        for (const ResultField f : engine::stepWrites(step)) {
            switch (f) {
            case ResultField::bakerPoint:
                m_bakerPoint = results.bakerPoint;
                break;
            case ResultField::govierPoint:
                m_govierPoint = results.govierPoint;
                break;
            case ResultField::patternBaker:
            case ResultField::patternTaitelDukler:
            case ResultField::patternGovier: {
                const auto &pattern = engine::patternResult(results, f);
                patternLabel(f)->setText(pattern ? QString::fromStdString(*pattern) : QString());
                m_patternEmpty[patternSlot(f)] = !pattern;
                break;
            }
            default: {
                const auto &value = engine::numericResult(results, f);
                const double shown = !value ? std::nan("") : engine::isFraction(f) ? *value * 100.0 : *value;
                fields::Field *field = m_quantBar1[engine::quantBarIndex(f)];
                if (!fieldSetSucceeded(field->setProperty(fields::kValorSI, shown)))
                    return false;
                break;
            }
            }
        }
    }
    return true;
}

int MainWindow::patternSlot(engine::ResultField pattern)
{
    // Labels 18, 19 and 20 hold the line's fields 31, 32 and 33.
    return project::FieldOfResult(pattern).number - project::kBakerField;
}

QLabel *MainWindow::patternLabel(engine::ResultField pattern) const
{
    const std::array<QLabel *, 3> labels{m_label18, m_label19, m_label20};
    return labels[std::size_t(patternSlot(pattern))];
}

fields::Field &MainWindow::inputFieldOf(double engine::CaseInputs::*input) const
{
    return *m_quantBox1[std::size_t(project::FieldOfInput(input).index)];
}

fields::Field &MainWindow::resultFieldOf(engine::ResultField result) const
{
    return *m_quantBar1[std::size_t(project::FieldOfResult(result).index)];
}

void MainWindow::Abban_Click()
{
    AboutDialog about(this);
    m_dialogs.execModal(about);
}

void MainWindow::UserGuide_Click()
{
    m_help->showGuide(QString(), this);
}

void MainWindow::applyHelpTexts()
{
    const GuideIndex &guide = m_help->index();
    const auto apply = [](QWidget *widget, const std::optional<ControlHelp> &help) {
        if (!help)
            return;
        widget->setToolTip(help->toolTip);
        widget->setWhatsThis(help->whatsThis);
    };
    const auto fieldHelp = [&guide](std::string_view name) {
        return guide.fieldHelp(QString::fromUtf8(name.data(), qsizetype(name.size())));
    };
    for (int i = 0; i < kInputFieldCount; ++i)
        apply(m_quantBox1[i]->widget(), fieldHelp(engine::kInputFields[i].name));
    for (int i = 0; i < kResultFieldCount; ++i)
        apply(m_quantBar1[i]->widget(), fieldHelp(engine::kResults[i].name));
    for (const engine::ResultField pattern : engine::kPatternResults)
        apply(patternLabel(pattern), fieldHelp(engine::resultFieldName(pattern)));
    for (QPushButton *button : m_client->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        apply(button, guide.buttonHelp(button->text()));
}

void MainWindow::Command7_Click()
{
    m_charts->showBaker();
}

void MainWindow::Command8_Click()
{
    m_charts->showGovier();
}

void MainWindow::ExitT_Click()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!maybeSaveChanges()) {
        event->ignore();
        return;
    }
    m_charts->closeAll();
    m_help->closeGuide();
    QMainWindow::closeEvent(event);
}

}  // namespace corvane::app
