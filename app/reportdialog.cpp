// File > Report…: the dialog, and the main window's command that writes the
// report of the lines it names.

#include "app/reportdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QVBoxLayout>

#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/reportcommand.h"
#include "app/startup.h"
#include "profile/lineprofile.h"
#include "profile/route.h"
#include "profile/routetablemodel.h"
#include "ui/dialogs.h"

namespace corvane::app {

namespace {

// The one settings store of the report: the dialog's defaults, rememberedTitle and
// ReportDialog::remember all use it, so what one writes under kSettingsGroup the others read back.
QSettings reportSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvane"),
                     QStringLiteral("Corvane"));
}

// The file name first offered: the project's or the line's name with the
// characters a file name cannot hold replaced.
QString reportFileName(QString name)
{
    name = name.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    // Keeps the offered name from being empty or starting with a dot: "" gives "Report.pdf" and
    // ".x" gives "Report.x.pdf".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("Report") + name;
    return name + QStringLiteral(".pdf");
}

// The entries last given to File > Report… in the title block.
void rememberedTitle(report::TitleBlock &title)
{
    // Reads the keys that ReportDialog::remember writes; a key never written gives an empty
    // string.
    QSettings settings = reportSettings();
    settings.beginGroup(QLatin1String(ReportDialog::kSettingsGroup));
    title.preparedBy = settings.value(QStringLiteral("preparedBy")).toString();
    title.checkedBy = settings.value(QStringLiteral("checkedBy")).toString();
    title.note = settings.value(QStringLiteral("note")).toString();
    settings.endGroup();
}

// The profile the Line Profile window was left with: the route its table
// held (in the units it showed) and its options; none when that route is
// not one the march takes.
std::optional<report::ProfileSettings> profileOf(const profile::ProfileSetup &setup)
{
    // The stored route is the fallback; the table rows, when there are any, replace it.
    report::ProfileSettings settings;
    settings.route = setup.route;
    // Rebuilds the route through a RouteTableModel set to the units the window showed, so the rows
    // convert to points exactly as that table would convert them.
    if (!setup.routeRows.empty()) {
        profile::RouteTableModel table;
        table.setUnits(setup.distanceUnit, setup.elevationUnit);
        table.setRows(setup.routeRows);
        const profile::TableRoute route = table.route();
        // A table that reports a problem yields no profile, and Report_Click then leaves that line
        // without a profile page.
        if (route.problem)
            return std::nullopt;
        settings.route = route.points;
    } else if (profile::CheckRoute(settings.route)) {
        return std::nullopt;
    }
    settings.options.model = setup.model;
    // Outlet gauge pressure is carried only for a backward march; otherwise the options keep their
    // default.
    if (setup.backward)
        settings.options.outletGaugePressure = setup.outletGaugePressure;
    return settings;
}

// Only the measurement file's name, without its directory, goes into the comparison section.
report::ComparisonSettings comparisonOf(const QString &path, const matching::MeasuredData &data,
                                        const matching::MatchOptions &options)
{
    return {QFileInfo(path).fileName(), data, options};
}

}  // namespace

ReportDialog::ReportDialog(const QStringList &lineNames, const QString &current, QWidget *parent,
                           const Available &available)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowTitle(QStringLiteral("Report"));
    auto *layout = new QVBoxLayout(this);

    auto *which = new QGroupBox(QStringLiteral("Lines"), this);
    auto *whichLayout = new QVBoxLayout(which);
    // The label names the line on screen only when its name is known.
    m_current =
        new QRadioButton(current.isEmpty() ? QStringLiteral("The line on screen")
                                           : QStringLiteral("The line on screen, \"%1\"").arg(current),
                         which);
    m_current->setObjectName(QStringLiteral("ReportCurrentLine"));
    m_chosen = new QRadioButton(QStringLiteral("The lines chosen below"), which);
    m_chosen->setObjectName(QStringLiteral("ReportChosenLines"));
    m_all = new QRadioButton(QStringLiteral("Every line of the project (%1)").arg(lineNames.size()), which);
    m_all->setObjectName(QStringLiteral("ReportAllLines"));
    m_list = new QListWidget(which);
    m_list->setObjectName(QStringLiteral("ReportLines"));
    // Row i of the list is lineNames[i]; chosenLines returns these row numbers, and Report_Click
    // uses them to index the table's lines, so both lists must keep the same order.
    for (const QString &name : lineNames) {
        auto *item = new QListWidgetItem(name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_list->setMaximumHeight(160);
    whichLayout->addWidget(m_current);
    whichLayout->addWidget(m_chosen);
    whichLayout->addWidget(m_list);
    whichLayout->addWidget(m_all);
    // "The line on screen" is always the starting choice; the other two choices are disabled when
    // the project has no lines.
    m_current->setChecked(true);
    m_chosen->setEnabled(!lineNames.isEmpty());
    m_all->setEnabled(!lineNames.isEmpty());
    layout->addWidget(which);

    QSettings settings = reportSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    auto *parts = new QGroupBox(QStringLiteral("Sections"), this);
    auto *partsLayout = new QVBoxLayout(parts);
    // A section with no saved choice starts ticked.
    const auto section = [&](const char *name, const QString &caption, const char *key) {
        auto *box = new QCheckBox(caption, parts);
        box->setObjectName(QLatin1String(name));
        box->setChecked(settings.value(QLatin1String(key), true).toBool());
        partsLayout->addWidget(box);
        return box;
    };
    m_line = section("ReportSectionLine", QStringLiteral("Title block, inputs and results"), "line");
    m_maps = section("ReportSectionMaps", QStringLiteral("Baker and Govier maps with the operating point"),
                     "maps");
    m_sizing = section("ReportSectionSizing", QStringLiteral("Line sizing: the line in every standard pipe"),
                       "sizing");
    // Line sizing is the exception: it stays unticked unless it was ticked the last time.
    m_sizing->setChecked(settings.value(QStringLiteral("sizing"), false).toBool());
    // A section no window made is shown, unticked and disabled.
    // Names as a check box shows them: "&" is no shortcut's mark.
    const auto shown = [](QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    // Names at most three lines: for five profiled lines A to E the label reads "A, B, C, 2 more".
    QStringList profiledLines = available.profiledLines.mid(0, 3);
    if (available.profiledLines.size() > 3)
        profiledLines.append(QStringLiteral("%1 more").arg(available.profiledLines.size() - 3));
    const QString profiled = shown(profiledLines.join(QStringLiteral(", ")));
    m_profile = section("ReportSectionProfile",
                        profiled.isEmpty()
                            ? QStringLiteral("Line profile (none set up in the Line Profile window)")
                            : QStringLiteral("Line profile along the route set up for %1").arg(profiled),
                        "profile");
    m_comparison =
        section("ReportSectionComparison",
                available.comparedFile.isEmpty()
                    ? QStringLiteral("Comparison with measurements (none made)")
                    : QStringLiteral("Comparison with measurements of %1").arg(shown(available.comparedFile)),
                "comparison");
    // A section with nothing to report is forced off; sections() also checks isEnabled and
    // remember skips disabled boxes, so this forced state is never reported or saved.
    for (QCheckBox *box : {m_profile, m_comparison})
        if (box == m_profile ? profiled.isEmpty() : available.comparedFile.isEmpty()) {
            box->setChecked(false);
            box->setEnabled(false);
        }
    m_sources = section("ReportSectionSources", QStringLiteral("Sources of the methods"), "sources");
    layout->addWidget(parts);

    auto *form = new QFormLayout;
    // Each entry starts with the text saved under its key in the same settings group.
    const auto entry = [&](const char *name, const char *key) {
        auto *edit = new QLineEdit(settings.value(QLatin1String(key)).toString(), this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    m_preparedBy = entry("ReportPreparedBy", "preparedBy");
    m_checkedBy = entry("ReportCheckedBy", "checkedBy");
    m_note = entry("ReportNote", "note");
    form->addRow(QStringLiteral("&Prepared by:"), m_preparedBy);
    form->addRow(QStringLiteral("C&hecked by:"), m_checkedBy);
    form->addRow(QStringLiteral("&Note:"), m_note);
    layout->addLayout(form);
    // The group stays open until here because the section and entry lambdas read their keys
    // relative to it.
    settings.endGroup();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("ReportOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Each tick or choice re-evaluates whether OK can be pressed.
    for (QCheckBox *box : {m_line, m_maps, m_sizing, m_profile, m_comparison, m_sources})
        connect(box, &QCheckBox::toggled, this, &ReportDialog::updateButtons);
    for (QRadioButton *button : {m_current, m_chosen, m_all})
        connect(button, &QRadioButton::toggled, this, &ReportDialog::updateButtons);
    // Ticking a line in the list switches to "The lines chosen below"; unticking every line does
    // not switch back, so OK stays disabled until a line is ticked or another choice is made.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *) {
        if (!chosenLines().empty())
            m_chosen->setChecked(true);
        updateButtons();
    });
    // Sets OK's state for the values restored from settings before any signal fires.
    updateButtons();
}

void ReportDialog::updateButtons()
{
    const report::Sections chosen = sections();
    // Example: with every section unticked, OK is disabled whichever lines are chosen.
    const bool anySection =
        chosen.line || chosen.maps || chosen.sources || chosen.sizing || chosen.profile || chosen.comparison;
    // Only the "chosen" choice can lack a line; the current line and every line always count as
    // present.
    const bool anyLine = lines() != Lines::chosen || !chosenLines().empty();
    m_ok->setEnabled(anySection && anyLine);
}

ReportDialog::Lines ReportDialog::lines() const
{
    // The radio buttons are exclusive, and the current line is the answer when neither of the
    // other two is checked.
    if (m_chosen->isChecked())
        return Lines::chosen;
    if (m_all->isChecked())
        return Lines::all;
    return Lines::current;
}

std::vector<int> ReportDialog::chosenLines() const
{
    // Row numbers come in ascending list order, which is the order the report lists the lines.
    std::vector<int> chosen;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            chosen.push_back(i);
    return chosen;
}

report::Sections ReportDialog::sections() const
{
    // Positional fields in the order line, maps, sources, sizing, profile, comparison; the brace
    // lists in reportComparison and reportProfile depend on this order.
    return {m_line->isChecked(),
            m_maps->isChecked(),
            m_sources->isChecked(),
            m_sizing->isChecked(),
            m_profile->isEnabled() && m_profile->isChecked(),
            m_comparison->isEnabled() && m_comparison->isChecked()};
}

QString ReportDialog::preparedBy() const
{
    return m_preparedBy->text();
}

QString ReportDialog::checkedBy() const
{
    return m_checkedBy->text();
}

QString ReportDialog::note() const
{
    return m_note->text();
}

// Saves the title entries and the section ticks; Report_Click calls it only after OK is pressed.
void ReportDialog::remember() const
{
    QSettings settings = reportSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    settings.setValue(QStringLiteral("preparedBy"), preparedBy());
    settings.setValue(QStringLiteral("checkedBy"), checkedBy());
    settings.setValue(QStringLiteral("note"), note());
    settings.setValue(QStringLiteral("line"), m_line->isChecked());
    settings.setValue(QStringLiteral("maps"), m_maps->isChecked());
    settings.setValue(QStringLiteral("sources"), m_sources->isChecked());
    settings.setValue(QStringLiteral("sizing"), m_sizing->isChecked());
    // A section that could not be chosen keeps the choice made when it could.
    if (m_profile->isEnabled())
        settings.setValue(QStringLiteral("profile"), m_profile->isChecked());
    if (m_comparison->isEnabled())
        settings.setValue(QStringLiteral("comparison"), m_comparison->isChecked());
    settings.endGroup();
}

void MainWindow::Report_Click()
{
    // Commits an edit still open in a field, so the inputs read below include it.
    commitPendingEdit();
    QStringList names;
    for (const project::LineRecord &line : m_lineTable.lines())
        names.append(QString::fromStdString(line.name()));
    const QString current = m_nombre->currentText();
    ReportDialog::Available available;
    // Offers the profile section only for lines whose kept setup profileOf accepts, the same test
    // used when the profile pages are built.
    for (const auto &[name, setup] : m_profileSetups)
        if (profileOf(setup))
            available.profiledLines.append(name);
    if (m_lastComparison)
        available.comparedFile = QFileInfo(m_lastComparison->path).fileName();
    ReportDialog dialog(names, current, this, available);
    if (m_dialogs.execModal(dialog) != QDialog::Accepted)
        return;
    dialog.remember();

    std::vector<report::ReportLine> lines;
    switch (dialog.lines()) {
    case ReportDialog::Lines::current: {
        // When the on-screen inputs cannot be read, nothing is written.
        const std::optional<engine::CaseInputs> read = readInputs();
        if (!read)
            return;
        lines.push_back(calculatedLine(current, *read));
        break;
    }
    case ReportDialog::Lines::chosen: {
        // The table hands out a copy of its lines: keep it while its lines are read.
        const std::vector<project::LineRecord> stored = m_lineTable.lines();
        for (const int i : dialog.chosenLines()) {
            const project::LineRecord &line = stored.at(std::size_t(i));
            lines.push_back(calculatedLine(QString::fromStdString(line.name()), storedInputs(line)));
        }
        break;
    }
    // The range-for keeps the returned copy of the lines alive for the whole loop.
    case ReportDialog::Lines::all:
        for (const project::LineRecord &line : m_lineTable.lines())
            lines.push_back(calculatedLine(QString::fromStdString(line.name()), storedInputs(line)));
        break;
    }

    // Example: one line "Main" offers "Main.pdf"; several lines of project "site.a.cvn" offer
    // "site.a.pdf"; with no project file the name is empty and the offer becomes "Report.pdf".
    const QString projectName = QFileInfo(currentFileName()).fileName();
    const QString offered =
        reportFileName(lines.size() == 1 ? lines.front().name : QFileInfo(projectName).completeBaseName());
    report::ReportRequest request;
    // The sizing section needs the standard pipes from the reference database; when the database
    // cannot be found or read, the message starts with report::kNotWritten and no file is asked
    // for.
    if (dialog.sections().sizing) {
        // The criteria the Line Sizing window starts with.
        QString error;
        const QString database = findReferenceDatabase(QCoreApplication::applicationDirPath(), &error);
        if (database.isEmpty() || !loadSizingPipes(database, request.sizing, &error)) {
            m_dialogs.critical(this, ui::programTitle(), QString::fromUtf8(report::kNotWritten) + error);
            return;
        }
    }
    request.title.preparedBy = dialog.preparedBy();
    request.title.checkedBy = dialog.checkedBy();
    request.title.note = dialog.note();
    request.sections = dialog.sections();
    // Each line's profile as the Line Profile window was left for it; a line
    // without one has no profile page.
    if (request.sections.profile)
        for (report::ReportLine &line : lines)
            if (const auto kept = m_profileSetups.find(line.name); kept != m_profileSetups.end())
                line.profile = profileOf(kept->second);
    // A ticked comparison section without a last comparison adds no comparison.
    if (request.sections.comparison && m_lastComparison)
        request.comparison =
            comparisonOf(m_lastComparison->path, m_lastComparison->data, m_lastComparison->options);
    // Moved only after the profiles have been attached to the lines.
    request.lines = std::move(lines);
    writeReport(this, request, offered);
}

// A comparison-only report with no lines, titled with the entries last given to File > Report….
void MainWindow::reportComparison(QWidget *owner, const QString &path, const matching::MeasuredData &data,
                                  const matching::MatchOptions &options)
{
    report::ReportRequest request;
    rememberedTitle(request.title);
    // Only the comparison field (the sixth) is true.
    request.sections = {false, false, false, false, false, true};
    request.comparison = comparisonOf(path, data, options);
    writeReport(owner, request,
                reportFileName(QFileInfo(path).completeBaseName() + QStringLiteral(" comparison")));
}

// A report of the one on-screen line from the given inputs, with line and profile sections.
void MainWindow::reportProfile(QWidget *owner, const engine::CaseInputs &line,
                               const std::vector<profile::RoutePoint> &route,
                               const profile::ProfileOptions &options)
{
    report::ReportRequest request;
    rememberedTitle(request.title);
    request.lines.push_back(calculatedLine(m_nombre->currentText(), line));
    // Turns on line and profile; comparison, left out, is false.
    request.sections = {true, false, false, false, true};
    // The route and options go into the request's own profile setting, not into the line's, unlike
    // Report_Click.
    request.profile.route = route;
    request.profile.options = options;
    writeReport(owner, request, reportFileName(m_nombre->currentText() + QStringLiteral(" profile")));
}

void MainWindow::writeReport(QWidget *owner, const report::ReportRequest &given, const QString &offered)
{
    // Cancelling the save dialog ends here and writes nothing.
    const std::optional<QString> chosen = m_dialogs.askSaveFile(
        owner, {QStringLiteral("Calculation Report"), QStringLiteral("PDF Document (*.pdf)|*.pdf"), offered},
        QStringLiteral(".pdf"));
    if (!chosen)
        return;
    // Copies the caller's request so the fields filled in below can be added.
    report::ReportRequest request = given;
    // The project file's name appears only when the project has a file chosen.
    request.title.projectFile = m_project.fileChosen() ? QFileInfo(currentFileName()).fileName() : QString();
    request.title.program = QStringLiteral("Corvane ") + programVersion();
    request.title.made = QDateTime::currentDateTime();
    // Values appear in the units and digits the window's fields show at this moment.
    request.looks = windowFieldLooks(*this);
    request.pageSize = report::PageSizeFor(QLocale::system());
    report::ReportWriteResult result;
    {
        // The busy cursor lasts only while the file is written and is restored before any message
        // box appears.
        ui::BusyCursor busy(m_dialogs);
        result = report::WriteReport(request, *chosen);
    }
    if (!result.ok) {
        m_dialogs.critical(owner, ui::programTitle(), result.message);
        return;
    }
    const QString written = QFileInfo(*chosen).absoluteFilePath();
    // The report is opened only if the user accepts the offer; if no application can open it, an
    // error is shown.
    if (m_dialogs.informOfferingOpen(
            owner, ui::programTitle(),
            QStringLiteral("The report (%1 pages) was written to\r\"%2\".").arg(result.pages).arg(written)) &&
        !m_dialogs.openWithDefaultApplication(written))
        m_dialogs.critical(owner, ui::programTitle(),
                           QStringLiteral("No application could be started to open \"%1\".").arg(written));
}

}  // namespace corvane::app
