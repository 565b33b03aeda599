#include "diameter/diame.h"

#include <algorithm>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "fields/field.h"
#include "fields/fieldfactory.h"
#include "fields/fieldproperties.h"
#include "fields/fieldrecords.h"
#include "fields/twips.h"
#include "refdata/referencedb.h"
#include "ui/dialogs.h"
#include "ui/text.h"
#include "units/unitconvert.h"

namespace corvane::diameter {

using fields::TwipsRect;
using fields::TwipsToPixels;

namespace {

// The client area in twips: the design's controls with a 120-twip margin
// right and below, as on their left and top.
constexpr int kClientWidthTwips = 3615;
constexpr int kClientHeightTwips = 2415;  // with a line below the fields for the reason O.K. is disabled

// Left and top (twips) of UC1, UC2 and UC3, in that order; each is 1095 x 915.
constexpr std::array<QPoint, 3> kFieldPlaces{{{120, 1080}, {1200, 1080}, {2280, 1080}}};
const std::array<QString, 3> kFieldNames{QStringLiteral("UC1"), QStringLiteral("UC2"), QStringLiteral("UC3")};

// The table stores its lengths in inches.
double InchesToMetres(double inches)
{
    return units::UnitConvert("in", inches, "A");
}

// One message for every failure to read the pipe sizes: which table of which
// file, then why ("\r" joins the two parts, as in every message).
QString FailureText(const std::string &databasePath, const QString &reason)
{
    const QString file =
        ui::FromPath(databasePath.empty() ? std::string(refdata::kReferenceDatabaseFileName) : databasePath);
    QString why = reason;
    if (!why.isEmpty())
        why[0] = why[0].toUpper();
    return QStringLiteral("The pipe sizes cannot be read from table %1 of %2.\r%3")
        .arg(ui::Quoted(QString::fromUtf8(refdata::kPipeSizeTableName)), ui::Quoted(file), why);
}

}  // namespace

Diame::Diame(const QString &databasePath, QWidget *parent, ui::Dialogs &dialogs)
    : QDialog(parent), m_databasePath(ui::ToPath(databasePath)), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Diame"));
    setWindowTitle(QStringLiteral("Diameter Selection"));
    // A window does not inherit its owner's font; the design's twip sizes
    // are meant for the main window's small design font.
    if (parent)
        setFont(parent->font());
    setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
}

Diame::~Diame() = default;

std::unique_ptr<Diame> Diame::create(fields::FieldFactory &factory, const QString &databasePath,
                                     QWidget *parent, ui::Dialogs &dialogs, QString *error)
{
    std::unique_ptr<Diame> window(new Diame(databasePath, parent, dialogs));
    window->buildControls();
    if (!window->createFields(factory, error) || !window->Form_Load(error))
        return nullptr;
    return window;
}

void Diame::buildControls()
{
    auto label = [this](const QString &name, const QString &caption, const QRect &place) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(name);
        l->setGeometry(place);
        return l;
    };
    auto list = [this](const QString &name, const QRect &place) {
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->setGeometry(place);
        return box;
    };
    auto button = [this](const QString &name, const QString &caption, const QRect &place) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(place);
        return b;
    };

    label(QStringLiteral("Label1"), QStringLiteral("Nominal Diameter"), TwipsRect(120, 120, 1335, 255));
    m_dn = list(QStringLiteral("DN"), TwipsRect(1560, 120, 975, 315));
    m_aceptar = button(QStringLiteral("Aceptar"), QStringLiteral("O.K."), TwipsRect(2640, 120, 855, 375));
    QPushButton *aceptar = m_aceptar;
    label(QStringLiteral("Label2"), QStringLiteral("Schedule"), TwipsRect(120, 600, 1335, 255));
    m_ced = list(QStringLiteral("CED"), TwipsRect(1560, 600, 975, 315));
    QPushButton *cancelar =
        button(QStringLiteral("Cancelar"), QStringLiteral("Cancel"), TwipsRect(2640, 600, 855, 375));

    m_reason = label(QStringLiteral("Reason"), QString(), TwipsRect(120, 2040, 3375, 255));
    m_reason->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
    connect(aceptar, &QPushButton::clicked, this, &Diame::Aceptar_Click);
    connect(cancelar, &QPushButton::clicked, this, &Diame::Cancelar_Click);
    // Every change of either selection, by the user or by the window, looks
    // the pair up again.
    connect(m_dn, &QComboBox::currentIndexChanged, this, &Diame::RefreshSelection);
    connect(m_ced, &QComboBox::currentIndexChanged, this, &Diame::RefreshSelection);
}

bool Diame::createFields(fields::FieldFactory &factory, QString *error)
{
    std::vector<fields::FieldSlot> fieldSlots;
    for (std::size_t i = 0; i < kFieldNames.size(); ++i)
        fieldSlots.push_back({kFieldNames[i], &m_uc[i]});
    const fields::WindowFieldsResult made = fields::CreateWindowFields(
        factory, QStringLiteral(":/corvane/diame_fields.json"), this, fieldSlots,
        [](fields::Field &field, std::size_t slot) {
            field.widget()->move(TwipsToPixels(kFieldPlaces[slot].x()),
                                 TwipsToPixels(kFieldPlaces[slot].y()));
            return fields::FieldStatus::success();
        },
        QStringLiteral("The diameter selection window's field settings are incomplete."));
    if (!made.ok) {
        *error = made.message;
        return false;
    }
    return true;
}

bool Diame::Form_Load(QString *error)
{
    for (fields::Field *field : m_uc) {
        if (!setField(*field, fields::kNoAdimen, true, error))
            return false;
    }

    std::vector<refdata::PipeSize> rows;
    std::string readError;
    if (!refdata::ReadPipeSizes(m_databasePath, rows, readError)) {
        *error = FailureText(m_databasePath, QString::fromStdString(readError));
        return false;
    }
    if (int(rows.size()) <= kOpeningRow) {
        *error =
            FailureText(m_databasePath,
                        QStringLiteral("It holds %1 rows; the selection opens on row %2 and needs at least "
                                       "that many.")
                            .arg(rows.size())
                            .arg(kOpeningRow + 1));
        return false;
    }

    // The lists are filled and positioned without a lookup per change; the
    // one lookup below shows what the window opens with, and a failure is
    // reported once.
    const QSignalBlocker dnQuiet(m_dn);
    const QSignalBlocker cedQuiet(m_ced);
    for (const refdata::PipeSize &row : rows)
        m_dn->addItem(QString::fromStdString(row.dnText));
    for (const std::string_view schedule : refdata::kScheduleNames)
        m_ced->addItem(QString::fromUtf8(schedule.data(), qsizetype(schedule.size())));
    m_dn->setCurrentIndex(kOpeningRow);
    m_ced->setCurrentIndex(0);
    return showSelection(error);
}

void Diame::RefreshSelection()
{
    QString error;
    if (!showSelection(&error))
        m_dialogs.critical(this, error);
}

bool Diame::showSelection(QString *error)
{
    const bool shown = lookUpSelection(error);
    showAvailability();
    return shown;
}

void Diame::showAvailability()
{
    QString reason;
    if (!m_pipeShown)
        reason = QStringLiteral("No %1 pipe of %2: pick another size or schedule.")
                     .arg(m_ced->currentText(), m_dn->currentText());
    m_aceptar->setEnabled(m_pipeShown);
    m_aceptar->setToolTip(reason);
    m_reason->setText(reason);
}

bool Diame::lookUpSelection(QString *error)
{
    m_pipeShown = false;

    // The first row, in table order, whose DN equals the selected entry.
    refdata::PipeSize row;
    std::string readError;
    if (!refdata::FindPipeSize(m_databasePath, m_dn->currentText().toStdString(), row, readError)) {
        // The zeros replace the previous pipe; the read failure is the
        // message worth showing, so a field's own failure here is not.
        QString fieldError;
        showValues({0.0, 0.0, 0.0}, true, &fieldError);
        *error = FailureText(m_databasePath, QString::fromStdString(readError));
        return false;
    }

    // Schedule position p is the row's column p + 2, its p-th wall.
    const int schedule = m_ced->currentIndex();
    const std::optional<double> wallInches = schedule >= 0 && schedule < int(row.wallThicknessInch.size())
                                                 ? row.wallThicknessInch[schedule]
                                                 : std::nullopt;
    // An empty or zero wall: the schedule does not exist for this size. A
    // size without an outside diameter has no internal diameter either; the
    // value left from the previous size must not stand in for it.
    const double wall = InchesToMetres(wallInches.value_or(0.0));
    if (wall == 0.0 || !row.outsideDiameterInch)
        return showValues({0.0, 0.0, 0.0}, true, error);

    const double outside = InchesToMetres(*row.outsideDiameterInch);
    m_pipeShown = showValues({outside, outside - 2.0 * wall, wall}, false, error);
    return m_pipeShown;
}

bool Diame::showValues(const std::array<double, 3> &values, bool bold, QString *error)
{
    for (std::size_t i = 0; i < m_uc.size(); ++i) {
        if (!setField(*m_uc[i], fields::kValorSI, values[i], error) ||
            !setField(*m_uc[i], fields::kBold, bold, error))
            return false;
    }
    return true;
}

bool Diame::setField(fields::Field &field, fields::PropertyName name, const QVariant &value, QString *error)
{
    const fields::FieldStatus status = field.setProperty(name, value);
    if (!status.ok())
        *error = QStringLiteral("%1: %2").arg(field.widget()->objectName(), status.error);
    return status.ok();
}

void Diame::Aceptar_Click()
{
    // O.K. on the bold zeros hands nothing back: zeros would overwrite the
    // caller's diameter and thickness with a pipe that does not exist.
    if (m_pipeShown) {
        m_accepted = PipeSelection{uc2().property(fields::kValorSI).toDouble(),
                                   uc3().property(fields::kValorSI).toDouble()};
    }
    accept();
}

void Diame::Cancelar_Click()
{
    reject();
}

}  // namespace corvane::diameter
