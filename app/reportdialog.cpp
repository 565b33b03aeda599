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
#include "ui/dialogs.h"

namespace corvane::app {

namespace {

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
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("Report") + name;
    return name + QStringLiteral(".pdf");
}

}  // namespace

ReportDialog::ReportDialog(const QStringList &lineNames, const QString &current, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowTitle(QStringLiteral("Report"));
    auto *layout = new QVBoxLayout(this);

    auto *which = new QGroupBox(QStringLiteral("Lines"), this);
    auto *whichLayout = new QVBoxLayout(which);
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
    m_current->setChecked(true);
    m_chosen->setEnabled(!lineNames.isEmpty());
    m_all->setEnabled(!lineNames.isEmpty());
    layout->addWidget(which);

    QSettings settings = reportSettings();
    settings.beginGroup(QLatin1String(kSettingsGroup));
    auto *parts = new QGroupBox(QStringLiteral("Sections"), this);
    auto *partsLayout = new QVBoxLayout(parts);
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
    m_sizing->setChecked(settings.value(QStringLiteral("sizing"), false).toBool());
    m_sources = section("ReportSectionSources", QStringLiteral("Sources of the methods"), "sources");
    layout->addWidget(parts);

    auto *form = new QFormLayout;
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
    settings.endGroup();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("ReportOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (QCheckBox *box : {m_line, m_maps, m_sizing, m_sources})
        connect(box, &QCheckBox::toggled, this, &ReportDialog::updateButtons);
    for (QRadioButton *button : {m_current, m_chosen, m_all})
        connect(button, &QRadioButton::toggled, this, &ReportDialog::updateButtons);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *) {
        if (!chosenLines().empty())
            m_chosen->setChecked(true);
        updateButtons();
    });
    updateButtons();
}

void ReportDialog::updateButtons()
{
    const bool anySection =
        m_line->isChecked() || m_maps->isChecked() || m_sources->isChecked() || m_sizing->isChecked();
    const bool anyLine = lines() != Lines::chosen || !chosenLines().empty();
    m_ok->setEnabled(anySection && anyLine);
}

ReportDialog::Lines ReportDialog::lines() const
{
    if (m_chosen->isChecked())
        return Lines::chosen;
    if (m_all->isChecked())
        return Lines::all;
    return Lines::current;
}

std::vector<int> ReportDialog::chosenLines() const
{
    std::vector<int> chosen;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            chosen.push_back(i);
    return chosen;
}

report::Sections ReportDialog::sections() const
{
    return {m_line->isChecked(), m_maps->isChecked(), m_sources->isChecked(), m_sizing->isChecked()};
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
    settings.endGroup();
}

void MainWindow::Report_Click()
{
    commitPendingEdit();
    QStringList names;
    for (const project::LineRecord &line : m_lineTable.lines())
        names.append(QString::fromStdString(line.name()));
    const QString current = m_nombre->currentText();
    ReportDialog dialog(names, current, this);
    if (m_dialogs.execModal(dialog) != QDialog::Accepted)
        return;
    dialog.remember();

    std::vector<report::ReportLine> lines;
    switch (dialog.lines()) {
    case ReportDialog::Lines::current: {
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
    case ReportDialog::Lines::all:
        for (const project::LineRecord &line : m_lineTable.lines())
            lines.push_back(calculatedLine(QString::fromStdString(line.name()), storedInputs(line)));
        break;
    }

    const QString projectName = QFileInfo(currentFileName()).fileName();
    const QString offered =
        reportFileName(lines.size() == 1 ? lines.front().name : QFileInfo(projectName).completeBaseName());
    report::ReportRequest request;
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
    request.lines = std::move(lines);
    request.sections = dialog.sections();
    writeReport(this, request, offered);
}

void MainWindow::reportProfile(QWidget *owner, const engine::CaseInputs &line,
                               const std::vector<profile::RoutePoint> &route,
                               const profile::ProfileOptions &options)
{
    report::ReportRequest request;
    QSettings settings = reportSettings();
    settings.beginGroup(QLatin1String(ReportDialog::kSettingsGroup));
    request.title.preparedBy = settings.value(QStringLiteral("preparedBy")).toString();
    request.title.checkedBy = settings.value(QStringLiteral("checkedBy")).toString();
    request.title.note = settings.value(QStringLiteral("note")).toString();
    settings.endGroup();
    request.lines.push_back(calculatedLine(m_nombre->currentText(), line));
    request.sections = {true, false, false, false, true};
    request.profile.route = route;
    request.profile.options = options;
    writeReport(owner, request, reportFileName(m_nombre->currentText() + QStringLiteral(" profile")));
}

void MainWindow::writeReport(QWidget *owner, const report::ReportRequest &given, const QString &offered)
{
    const std::optional<QString> chosen = m_dialogs.askSaveFile(
        owner, {QStringLiteral("Calculation Report"), QStringLiteral("PDF Document (*.pdf)|*.pdf"), offered},
        QStringLiteral(".pdf"));
    if (!chosen)
        return;
    report::ReportRequest request = given;
    request.title.projectFile = m_project.fileChosen() ? QFileInfo(currentFileName()).fileName() : QString();
    request.title.program = QStringLiteral("Corvane ") + programVersion();
    request.title.made = QDateTime::currentDateTime();
    request.looks = windowFieldLooks(*this);
    request.pageSize = report::PageSizeFor(QLocale::system());
    report::ReportWriteResult result;
    {
        ui::BusyCursor busy(m_dialogs);
        result = report::WriteReport(request, *chosen);
    }
    if (!result.ok) {
        m_dialogs.critical(owner, ui::programTitle(), result.message);
        return;
    }
    const QString written = QFileInfo(*chosen).absoluteFilePath();
    if (m_dialogs.informOfferingOpen(
            owner, ui::programTitle(),
            QStringLiteral("The report (%1 pages) was written to\r\"%2\".").arg(result.pages).arg(written)) &&
        !m_dialogs.openWithDefaultApplication(written))
        m_dialogs.critical(owner, ui::programTitle(),
                           QStringLiteral("No application could be started to open \"%1\".").arg(written));
}

}  // namespace corvane::app
