// The main window's line list, project file and unit preset commands.

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include "app/dialogs.h"
#include "app/mainwindow.h"
#include "fields/field.h"
#include "project/projectfile.h"
#include "refdata/referencedb.h"

namespace corvane::app {

namespace {

const QString kProjectFilter = QStringLiteral("Corvane Files (*.cvn)|*.cvn");
const QString kPresetFilter = QStringLiteral("Configuration Files (*.upz)|*.upz");

std::string toPath(const QString &fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// A file that ships with the program, found as the reference database is;
// the bare name when it is nowhere, so that reading it reports it missing.
QString shippedFile(const char *name)
{
    const std::string found =
        refdata::LocateProgramFile(name, toPath(QCoreApplication::applicationDirPath()));
    return found.empty() ? QString::fromUtf8(name) : QFile::decodeName(QByteArray::fromStdString(found));
}

}  // namespace

void MainWindow::showMessage(const QString &text)
{
    m_dialogs.beep();
    m_dialogs.critical(this, programTitle(), text);
}

void MainWindow::updateTitle()
{
    setWindowTitle(programTitle() + QStringLiteral(" - ") + m_currentFileName);
}

void MainWindow::Command3_Click()
{
    if (m_nombre->currentText().isEmpty()) {
        showMessage(QString::fromUtf8(project::kMadeUpNameMessage));
        m_nombre->setEditText(fromUtf8(m_random.nextName()));
    }
    const QString name = m_nombre->currentText();

    project::InputValues inputs{};
    for (int i = 0; i < kInputFieldCount; ++i)
        inputs[i] = m_quantBox1[i]->property(fields::kValorSI).toDouble();
    project::ResultValues results{};
    for (int i = 0; i < kResultFieldCount; ++i)
        results[i] = m_quantBar1[i]->property(fields::kValorSI).toDouble();
    const project::LineRecord line =
        project::LineRecord::fromWindow(name.toStdString(), inputs, results, m_label18->text().toStdString(),
                                        m_label19->text().toStdString(), m_label20->text().toStdString());

    const project::DefineResult defined = m_lineTable.define(line);
    if (defined.status == project::DefineStatus::TableFull) {
        showMessage(QString::fromUtf8(project::kTableFullMessage));
        return;
    }
    if (defined.status == project::DefineStatus::Appended) {
        // Adding the first entry makes it Qt's current item; the picked
        // line, which Remove Line relies on, stays what it was.
        m_nombre->addItem(name);
        m_nombre->setEditText(name);
    }
}

void MainWindow::Command4_Click()
{
    m_nombre->setEditText(QString());
    m_selectedLine = -1;
    const auto clear = [this](fields::Field *field) {
        return fieldSetSucceeded(field->setProperty(fields::kValorSI, 0.0)) &&
               fieldSetSucceeded(field->setProperty(fields::kValorArb, 0.0));
    };
    for (fields::Field *field : m_quantBox1)
        if (!clear(field))
            return;
    for (fields::Field *field : m_quantBar1)
        if (!clear(field))
            return;
    m_label18->clear();
    m_label19->clear();
    m_label20->clear();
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
        m_nombre->setEditText(name);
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
    m_nombre->setEditText(fromUtf8(line->name));
    for (int i = 0; i < kInputFieldCount; ++i)
        if (!fieldSetSucceeded(m_quantBox1[i]->setProperty(fields::kValorSI, line->inputs[i])))
            return;
    for (int i = 0; i < kResultFieldCount; ++i)
        if (!fieldSetSucceeded(m_quantBar1[i]->setProperty(fields::kValorSI, line->results[i])))
            return;
    m_label18->setText(fromUtf8(line->baker));
    m_label19->setText(fromUtf8(line->govier));
    m_label20->setText(fromUtf8(line->taitelDukler));
}

void MainWindow::clearLines()
{
    m_lineTable.clearAll();
    Command4_Click();
    m_nombre->clear();
    m_selectedLine = -1;
}

void MainWindow::NewT_Click()
{
    BusyCursor busy(m_dialogs);
    m_currentFileName = QStringLiteral("New.cvn");
    clearLines();
    updateTitle();
}

void MainWindow::OpenT_Click()
{
    // The file is asked for before anything is discarded, so that a cancelled
    // dialog or an unreadable file leaves the current project as it was.
    const std::optional<QString> chosen = m_dialogs.askOpenFile(
        this, {QStringLiteral("Opening Corvane file"), kProjectFilter, QStringLiteral("New.cvn")});
    if (!chosen || chosen->isEmpty())
        return;
    openProject(*chosen);
}

void MainWindow::openProject(const QString &path)
{
    std::optional<BusyCursor> busy(std::in_place, m_dialogs);
    const project::ProjectReadResult read = project::ReadProjectFile(toPath(path));
    if (read.status == project::ProjectReadStatus::CannotOpen && !read.missing()) {
        busy.reset();
        showMessage(QStringLiteral("The project was not opened.\r") + fromUtf8(read.message));
        return;
    }

    // A file that does not exist opens as an empty project of that name.
    clearLines();
    m_currentFileName = path;
    m_lineTable.load(read.lines);
    for (const std::string &name : m_lineTable.names())
        m_nombre->addItem(fromUtf8(name));
    updateTitle();
    if (m_lineTable.count() > 0) {
        m_nombre->setCurrentIndex(0);
        Nombre_Click(0);
    }
    busy.reset();

    if (read.damage)
        showMessage(fromUtf8(project::DamageMessage(read.damage->record)));
    if (read.truncated)
        showMessage(QString::fromUtf8(project::kTruncatedMessage));
}

bool MainWindow::writeProject(const QString &path)
{
    project::ProjectSaveResult saved;
    {
        BusyCursor busy(m_dialogs);
        saved = project::WriteProjectFile(toPath(path), m_lineTable.lines());
    }
    if (!saved.ok)
        showMessage(fromUtf8(saved.message));
    return saved.ok;
}

void MainWindow::SaveT_Click()
{
    if (m_lineTable.count() == 0) {
        showMessage(QString::fromUtf8(project::kNoLinesMessage));
        return;
    }
    // Before any New, Open or Save As there is no file to save to.
    if (m_currentFileName.isEmpty()) {
        SaveasT_Click();
        return;
    }
    writeProject(m_currentFileName);
}

void MainWindow::SaveasT_Click()
{
    if (m_lineTable.count() == 0) {
        showMessage(QString::fromUtf8(project::kNoLinesMessage));
        return;
    }
    const std::optional<QString> chosen = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving Corvane file"), kProjectFilter, m_currentFileName});
    if (!chosen || chosen->isEmpty())
        return;
    // The project takes the new name only once it is stored under it.
    if (!writeProject(*chosen))
        return;
    m_currentFileName = *chosen;
    updateTitle();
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
    const project::PresetReadResult read = project::ReadPresetFile(toPath(path));
    if (!read.ok) {
        showMessage(fromUtf8(read.message));
        return;
    }
    BusyCursor busy(m_dialogs);
    // A position that a field refuses (outside its unit list) leaves that
    // field in its unit, silently; the other fields are still set.
    const auto select = [this](fields::Field *field, qint16 position) {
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
    const std::optional<QString> chosen = m_dialogs.askOpenFile(
        this, {QStringLiteral("Opening user units for Corvane"), kPresetFilter, m_currentFileName});
    if (!chosen || chosen->isEmpty())
        return;
    applyPreset(*chosen);
}

void MainWindow::confSU_Click()
{
    const std::optional<QString> chosen = m_dialogs.askSaveFile(
        this, {QStringLiteral("Saving user units for Corvane"), kPresetFilter, QStringLiteral("Default")});
    if (!chosen || chosen->isEmpty())
        return;
    project::PresetWriteResult written;
    {
        BusyCursor busy(m_dialogs);
        written = project::WritePresetFile(toPath(*chosen), currentUnitPositions());
    }
    if (!written.ok)
        showMessage(fromUtf8(written.message));
}

}  // namespace corvane::app
