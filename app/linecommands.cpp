// The main window's line list, project file and unit preset commands.

#include <cmath>

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "app/mainwindow.h"
#include "charts/chartwindow.h"
#include "fields/field.h"
#include "profile/savedsetups.h"
#include "project/atomicfile.h"
#include "project/projectfile.h"
#include "refdata/referencedb.h"
#include "ui/dialogs.h"
#include "ui/text.h"

namespace corvane::app {

namespace {

const QString kProjectFilter = QStringLiteral("Corvane Files (*.cvn)|*.cvn");
const QString kPresetFilter = QStringLiteral("Configuration Files (*.upz)|*.upz");
const QString kProjectExtension = QStringLiteral(".cvn");
const QString kPresetExtension = QStringLiteral(".upz");
// How many names that change are listed before "and N more".
constexpr int kListedTextChanges = 10;

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// A file that ships with the program, found as the reference database is;
// the bare name when it is nowhere, so that reading it reports it missing.
QString shippedFile(const char *name)
{
    const std::string found =
        refdata::LocateProgramFile(name, ui::ToPath(QCoreApplication::applicationDirPath()));
    return found.empty() ? QString::fromUtf8(name) : ui::FromPath(found);
}

}  // namespace

void MainWindow::showMessage(const QString &text)
{
    m_dialogs.beep();
    m_dialogs.critical(this, ui::programTitle(), text);
}

void MainWindow::updateTitle()
{
    setWindowTitle(ui::programTitle() + QStringLiteral(" - ") + currentFileName());
}

void MainWindow::Command3_Click()
{
    commitPendingEdit();
    if (m_nombre->currentText().isEmpty()) {
        showMessage(QString::fromUtf8(project::kMadeUpNameMessage));
        setLineName(fromUtf8(m_random.nextName()));
    }
    const QString name = m_nombre->currentText();

    const std::optional<engine::CaseInputs> read = readInputs();
    if (!read)
        return;
    project::InputValues inputs{};
    for (int i = 0; i < kInputFieldCount; ++i)
        inputs[i] = (*read).*engine::kInputFields[i].member;
    project::ResultValues results{};
    for (int i = 0; i < kResultFieldCount; ++i)
        results[i] = m_quantBar1[i]->property(fields::kValorSI).toDouble();
    project::LineRecord line =
        project::LineRecord::fromWindow(name.toStdString(), inputs, results, m_label18->text().toStdString(),
                                        m_label19->text().toStdString(), m_label20->text().toStdString());
    // Results the last calculation did not reach are stored as empty values,
    // not as numbers.
    for (int i = 0; i < kResultFieldCount; ++i)
        if (std::isnan(results[i]))
            line.setField(project::kFirstResultField + i, project::TaggedValue());
    for (int k = 0; k < int(m_patternEmpty.size()); ++k)
        if (m_patternEmpty[k])
            line.setField(project::kBakerField + k, project::TaggedValue());

    const project::DefineResult defined = m_lineTable.define(line);
    if (defined.status == project::DefineStatus::TableFull) {
        showMessage(QString::fromUtf8(project::kTableFullMessage));
        return;
    }
    if (defined.status == project::DefineStatus::Appended) {
        // Adding the first entry makes it Qt's current item; the picked
        // line, which Remove Line relies on, stays what it was.
        m_nombre->addItem(name);
        setLineName(name);
    }
}

void MainWindow::Command4_Click()
{
    setLineName(QString());
    m_selectedLine = -1;
    // Only the SI value is set: the field then shows 0 SI in its own unit
    // (0 K is -459.7 °F). Setting ValorArb to 0 as well would show "0.0 °F"
    // beside a stored 0 K, a text that belongs to another value.
    {
        const QScopedValueRollback settingInputs(m_settingInputs, true);
        for (fields::Field *field : m_quantBox1)
            if (!fieldSetSucceeded(field->setProperty(fields::kValorSI, 0.0)))
                return;
    }
    m_shownInputs = inputsOnScreen();
    // No result belongs to the new line's inputs until it is calculated.
    clearResults(noPointText(NoPoint::notYet));
}

void MainWindow::Command5_Click()
{
    const QString name = m_nombre->currentText();
    const project::RemoveResult removed = m_lineTable.remove(name.toStdString(), m_selectedLine);
    switch (removed.status) {
    case project::RemoveStatus::NothingSelected:
        showMessage(QString::fromUtf8(project::kNothingSelectedMessage));
        return;
    case project::RemoveStatus::NotFound:
        showMessage(QString::fromUtf8(project::kNoSuchLineMessage));
        return;
    case project::RemoveStatus::Removed:
        m_nombre->removeItem(removed.row);
        // The fields still show the removed line; its name stays in the box
        // so that Define Line can add it again.
        setLineName(name);
        m_selectedLine = -1;
        return;
    }
}

void MainWindow::Nombre_Click(int index)
{
    m_selectedLine = index;
    const std::optional<project::LineView> line = m_lineTable.show(index);
    if (!line)
        return;
    // A result stored empty (a step the calculation did not reach) is shown
    // empty, not as 0.
    const project::LineRecord &row = m_lineTable.row(index);
    const auto empty = [&row](int field) { return row.field(field).kind() == project::ValueKind::Empty; };
    setLineName(fromUtf8(line->name));
    {
        // The stored results belong to the stored inputs: showing them is
        // no change of the inputs.
        const QScopedValueRollback settingInputs(m_settingInputs, true);
        for (int i = 0; i < kInputFieldCount; ++i)
            if (!fieldSetSucceeded(m_quantBox1[i]->setProperty(fields::kValorSI, line->inputs[i])))
                return;
    }
    m_resultsInputs = inputsOnScreen();
    m_shownInputs = *m_resultsInputs;
    // A line is stored without its map points: the charts show none.
    m_bakerPoint.reset();
    m_govierPoint.reset();
    m_noPointReason = noPointText(NoPoint::lineShown);
    m_charts->refresh();
    for (int i = 0; i < kResultFieldCount; ++i)
        if (!fieldSetSucceeded(m_quantBar1[i]->setProperty(
                fields::kValorSI, empty(project::kFirstResultField + i) ? std::nan("") : line->results[i])))
            return;
    m_label18->setText(fromUtf8(line->baker));
    m_label19->setText(fromUtf8(line->govier));
    m_label20->setText(fromUtf8(line->taitelDukler));
    for (int k = 0; k < int(m_patternEmpty.size()); ++k)
        m_patternEmpty[k] = empty(project::kBakerField + k);
}

void MainWindow::clearLines()
{
    m_lineTable.clearAll();
    Command4_Click();
    m_nombre->clear();
    m_selectedLine = -1;
}

bool MainWindow::hasUnsavedChanges() const
{
    return m_project.hasUnsavedChanges(m_lineTable.lines()) || hasUndefinedLine() ||
           savedSetups() != m_savedSetups || calibrationText() != m_savedCalibration;
}

std::vector<profile::SavedSetup> MainWindow::savedSetups() const
{
    // A set-up is saved with the line it was made for; one left by a line
    // since renamed or removed is not.
    std::vector<profile::SavedSetup> setups;
    for (const std::string &name : m_lineTable.names())
        if (const auto kept = m_profileSetups.find(fromUtf8(name)); kept != m_profileSetups.end())
            setups.push_back(profile::ToSaved(kept->second, kept->first));
    return setups;
}

std::string MainWindow::calibrationText() const
{
    return m_calibration ? profile::CalibrationText(*m_calibration) : std::string();
}

void MainWindow::readSavedSetups(const QString &projectPath)
{
    const QString path = ui::FromPath(profile::SavedSetupsPath(ui::ToPath(projectPath)));
    const QFileInfo info(path);
    if (!info.exists())
        return;
    QString problem;
    profile::SavedSetupsRead read;
    QFile file(path);
    if (!info.isFile())
        problem = QStringLiteral("not a regular file");
    else if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    else {
        // One byte more than the reader takes, so that a larger file is
        // refused by its size rather than cut.
        const QByteArray bytes = file.read(qint64(profile::kMaxSavedFileBytes) + 1);
        read = profile::DecodeSavedSetups(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        problem = fromUtf8(read.problem);
    }
    if (!problem.isEmpty()) {
        m_unreadSetupsPath = path;
        showMessage(QStringLiteral("The Line Profile routes beside the project were not read.\r\"%1\": %2\r"
                                   "The lines are open without them. Saving the project with routes "
                                   "replaces that file.")
                        .arg(QDir::toNativeSeparators(path), problem));
        return;
    }
    for (const profile::SavedSetup &saved : read.setups)
        m_profileSetups[fromUtf8(saved.line)] = profile::FromSaved(saved);
    m_calibration = std::move(read.calibration);
}

bool MainWindow::writeSavedSetups(const QString &projectPath)
{
    const QString path = ui::FromPath(profile::SavedSetupsPath(ui::ToPath(projectPath)));
    const std::vector<profile::SavedSetup> setups = savedSetups();
    const bool write = !setups.empty() || m_calibration.has_value();
    QString problem;
    if (write) {
        const project::FileWriteResult written =
            project::WriteFileAtomically(ui::ToPath(path), profile::EncodeSavedSetups(setups, m_calibration));
        problem = fromUtf8(written.message);
    } else if (QFileInfo::exists(path) && path != m_unreadSetupsPath) {
        // The routes of lines this project no longer has (or of the project
        // this one was saved over) would be read back as this project's.
        QFile file(path);
        if (!file.remove())
            problem = QStringLiteral("Cannot remove \"%1\": %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    if (!problem.isEmpty()) {
        showMessage(QStringLiteral("The lines were saved, but not their Line Profile routes.\r") + problem);
        return false;
    }
    if (write && path == m_unreadSetupsPath)
        m_unreadSetupsPath.clear();
    m_savedSetups = setups;
    m_savedCalibration = calibrationText();
    return true;
}

QString MainWindow::currentFileName() const
{
    return ui::FromPath(m_project.fileName());
}

QString MainWindow::dialogFolder() const
{
    if (m_project.fileChosen())
        return QFileInfo(currentFileName()).absolutePath();
    return m_startFolder;
}

bool MainWindow::maybeSaveChanges()
{
    if (!hasUnsavedChanges())
        return true;
    // A line typed on screen but never defined is work too: Save defines it
    // (under its name, or a made-up one) and saves the lines.
    const bool undefined = hasUndefinedLine();
    const QString text =
        undefined ? QStringLiteral("The line on screen has not been defined.\rDefine it and save the lines?")
        : m_project.fileChosen()
            ? QStringLiteral("The lines of \"%1\" have changed since it was saved.\rSave the changes?")
                  .arg(QFileInfo(currentFileName()).fileName())
            : QStringLiteral("The lines defined have not been saved.\rSave them?");
    switch (m_dialogs.ask(
        this, ui::programTitle(),
        {text, {ui::Answer::Save, ui::Answer::Discard, ui::Answer::Cancel}, ui::Answer::Save})) {
    case ui::Answer::Save:
        if (undefined) {
            Command3_Click();
            if (hasUndefinedLine())
                return false;  // not defined (the list is full): the message has been shown
        }
        return saveProject();
    case ui::Answer::Discard:
        return true;
    default:
        return false;
    }
}

void MainWindow::NewT_Click()
{
    if (!maybeSaveChanges())
        return;
    ui::BusyCursor busy(m_dialogs);
    clearLines();
    m_profileSetups.clear();
    m_savedSetups.clear();
    m_unreadSetupsPath.clear();
    m_calibration.reset();
    m_savedCalibration.clear();
    m_project.startNew(m_lineTable.lines());
    updateTitle();
}

void MainWindow::OpenT_Click()
{
    if (!maybeSaveChanges())
        return;
    // The file is asked for before anything is discarded, so that a cancelled
    // dialog or an unreadable file leaves the current project as it was.
    const std::optional<QString> chosen =
        m_dialogs.askOpenFile(this, {QStringLiteral("Opening Corvane file"), kProjectFilter, dialogFolder()});
    if (!chosen || chosen->isEmpty())
        return;
    openProject(*chosen);
}

void MainWindow::openProject(const QString &path)
{
    std::optional<ui::BusyCursor> busy(std::in_place, m_dialogs);
    const project::ProjectReadResult read = project::ReadProjectFile(ui::ToPath(path));
    if (read.status == project::ProjectReadStatus::CannotOpen && !read.missing()) {
        busy.reset();
        showMessage(QStringLiteral("The project was not opened.\r") + fromUtf8(read.message));
        return;
    }

    // A file that does not exist opens as an empty project of that name,
    // which Save then creates; the user is told, since a misspelt name would
    // otherwise look like a project whose lines have gone.
    const bool missing = read.missing();
    clearLines();
    m_lineTable.load(read.lines);
    // Saving a file that was not read whole would replace it by the part
    // that was: the first Save asks.
    m_project.opened(ui::ToPath(path), read.damage.has_value() || read.truncated, m_lineTable.lines());
    m_profileSetups.clear();
    m_unreadSetupsPath.clear();
    m_calibration.reset();
    for (const std::string &name : m_lineTable.names())
        m_nombre->addItem(fromUtf8(name));
    updateTitle();
    if (m_lineTable.count() > 0) {
        m_nombre->setCurrentIndex(0);
        Nombre_Click(0);
    }
    busy.reset();

    if (missing)
        showMessage(
            QStringLiteral("The project file \"%1\" does not exist.\rAn empty project of that name is "
                           "open; Save creates the file.")
                .arg(QDir::toNativeSeparators(path)));
    if (read.damage)
        showMessage(fromUtf8(project::DamageMessage(read.damage->record)));
    if (read.truncated)
        showMessage(QString::fromUtf8(project::kTruncatedMessage));
    readSavedSetups(path);
    m_savedSetups = savedSetups();
    m_savedCalibration = calibrationText();
}

bool MainWindow::writeProject(const QString &path)
{
    project::ProjectSaveResult saved;
    {
        ui::BusyCursor busy(m_dialogs);
        saved = project::WriteProjectFile(ui::ToPath(path), m_lineTable.lines());
    }
    if (!saved.ok) {
        showMessage(fromUtf8(saved.message));
        return false;
    }
    m_project.saved(ui::ToPath(path), m_lineTable.lines());
    return writeSavedSetups(path);
}

bool MainWindow::confirmTextChanges()
{
    const std::vector<project::TextChange> changes = project::TextsChangedBySaving(m_lineTable.lines());
    if (changes.empty())
        return true;
    QString text =
        QStringLiteral("A project file holds Windows-1252 characters only; these names will change:");
    const int listed = std::min<int>(int(changes.size()), kListedTextChanges);
    for (int i = 0; i < listed; ++i)
        text += QStringLiteral("\r\"%1\" is saved as \"%2\"")
                    .arg(fromUtf8(changes[std::size_t(i)].before), fromUtf8(changes[std::size_t(i)].after));
    if (int(changes.size()) > listed)
        text += QStringLiteral("\rand %1 more").arg(int(changes.size()) - listed);
    text += QStringLiteral("\rSave anyway?");
    return m_dialogs.ask(this, ui::programTitle(),
                         {text, {ui::Answer::Save, ui::Answer::Cancel}, ui::Answer::Cancel}) ==
           ui::Answer::Save;
}

bool MainWindow::saveProject()
{
    if (m_lineTable.count() == 0) {
        showMessage(QString::fromUtf8(project::kNoLinesMessage));
        return false;
    }
    // Before Open or Save As there is no file the user chose: "New.cvn" only
    // names the project in the title.
    const project::ProjectState::SaveAction action = m_project.saveAction();
    if (action == project::ProjectState::SaveAction::AskForName)
        return saveProjectAs();
    if (action == project::ProjectState::SaveAction::ConfirmIncomplete) {
        const ui::Answer answer =
            m_dialogs.ask(this, ui::programTitle(),
                          {QStringLiteral("\"%1\" was not read whole when it was opened.\r"
                                          "Saving replaces the file with the %2 lines of this project.")
                               .arg(QFileInfo(currentFileName()).fileName())
                               .arg(m_lineTable.count()),
                           {ui::Answer::SaveAs, ui::Answer::Replace, ui::Answer::Cancel},
                           ui::Answer::SaveAs});
        if (answer == ui::Answer::SaveAs)
            return saveProjectAs();
        if (answer != ui::Answer::Replace)
            return false;
    }
    return confirmTextChanges() && writeProject(currentFileName());
}

bool MainWindow::saveProjectAs()
{
    if (m_lineTable.count() == 0) {
        showMessage(QString::fromUtf8(project::kNoLinesMessage));
        return false;
    }
    const QString offered = m_project.fileName().empty()
                                ? dialogFolder()
                                : QDir(dialogFolder()).filePath(QFileInfo(currentFileName()).fileName());
    const std::optional<QString> chosen = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving Corvane file"), kProjectFilter, offered}, kProjectExtension);
    if (!chosen || !confirmTextChanges())
        return false;
    // The project takes the new name only once it is stored under it
    // (writeProject records it).
    if (!writeProject(*chosen))
        return false;
    updateTitle();
    return true;
}

void MainWindow::SaveT_Click()
{
    saveProject();
}

void MainWindow::SaveasT_Click()
{
    saveProjectAs();
}

project::UnitPositions MainWindow::currentUnitPositions() const
{
    project::UnitPositions positions{};
    for (int i = 0; i < kInputFieldCount; ++i)
        positions[i] = qint16(m_quantBox1[i]->property(fields::kMagDef).toInt());
    for (int i = 0; i < kResultFieldCount; ++i)
        positions[kInputFieldCount + i] = qint16(m_quantBar1[i]->property(fields::kMagDef).toInt());
    return positions;
}

void MainWindow::applyPreset(const QString &path)
{
    // A number still being typed is committed in its unit first; setting the
    // unit would otherwise show the old value over it, and leaving the box
    // would then commit that.
    commitPendingEdit();
    const project::PresetReadResult read = project::ReadPresetFile(ui::ToPath(path));
    if (!read.ok) {
        showMessage(fromUtf8(read.message));
        return;
    }
    ui::BusyCursor busy(m_dialogs);
    // A position that a field refuses (outside its unit list, or a unit its
    // conversion does not know) leaves that field in its unit, silently; the
    // other fields are still set. A field whose unit box is hidden (angle,
    // mass fraction, liquid volume) keeps its unit: the user cannot see or
    // change it, and a per-cent field shown in another unit would mislead.
    const auto select = [this](fields::Field *field, qint16 position) {
        if (!field->property(fields::kNoAdimen).toBool())
            return true;
        const fields::FieldStatus status = field->setProperty(fields::kMagDef, position);
        return status.refused() || fieldSetSucceeded(status);
    };
    for (int i = 0; i < kInputFieldCount; ++i)
        if (!select(m_quantBox1[i], qint16(read.positions[i])))
            return;
    for (int i = 0; i < kResultFieldCount; ++i)
        if (!select(m_quantBar1[i], qint16(read.positions[kInputFieldCount + i])))
            return;
}

void MainWindow::confSI_Click()
{
    applyPreset(shippedFile(project::kSiPresetFile));
}

void MainWindow::confeng_Click()
{
    applyPreset(shippedFile(project::kEnglishPresetFile));
}

void MainWindow::confOU_Click()
{
    // The dialog starts with no file name: offering the project file here
    // would apply a project as a preset.
    const std::optional<QString> chosen = m_dialogs.askOpenFile(
        this, {QStringLiteral("Opening user units for Corvane"), kPresetFilter, dialogFolder()});
    if (!chosen || chosen->isEmpty())
        return;
    applyPreset(*chosen);
}

void MainWindow::confSU_Click()
{
    commitPendingEdit();
    const std::optional<QString> chosen = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving user units for Corvane"), kPresetFilter, dialogFolder()},
        kPresetExtension);
    if (!chosen)
        return;
    project::PresetWriteResult written;
    {
        ui::BusyCursor busy(m_dialogs);
        written = project::WritePresetFile(ui::ToPath(*chosen), currentUnitPositions());
    }
    if (!written.ok)
        showMessage(fromUtf8(written.message));
}

}  // namespace corvane::app
