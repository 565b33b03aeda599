/*
 * Builds a read-only table of per-method calibration fits. Each row shows a method's fitted
 * friction and head multipliers with their standard errors, its mean absolute error before and
 * after the fit, and the held-out error, which is looked up by method in `held`. A row whose fit
 * failed, or whose multipliers MultiplierProblem objects to, is painted red and carries the
 * problem as its tooltip. Below the table, a note states how many points or traverse stations were
 * fitted and how many folds were held out. The Calibration passed in is stored unchanged. Use
 * accepts the dialog and Close rejects it, so a caller reads calibration() after exec() returns
 * Accepted.
 */
#include "matching/calibrationdialog.h"

#include <algorithm>

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/casefields.h"
#include "ui/methodstyle.h"
#include "ui/toolwindow.h"

namespace corvane::matching {

namespace {

// Every numeric cell is read-only and right-aligned so that the decimal places line up down a
// column; the model takes ownership of the item once appendRow adds it.
QStandardItem *Cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// "1.203 ± 0.004", the value alone without a standard error, "–" without a
// value.
QString WithError(const std::optional<double> &value, const std::optional<double> &error)
{
    if (!value)
        return QStringLiteral("–");
    QString text = QString::number(*value, 'f', 3);
    if (error)
        text += QStringLiteral(" ± ") + QString::number(*error, 'f', 3);
    return text;
}

// One decimal place, so 12.345 becomes "12.3"; a missing value shows the same dash as WithError.
QString Percent(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 1) : QStringLiteral("–");
}

}  // namespace

CalibrationDialog::CalibrationDialog(const std::vector<MethodCalibration> &fits,
                                     const std::vector<MethodStatistics> &held, std::size_t folds,
                                     profile::Calibration calibration, std::size_t traverses, bool canUse,
                                     QWidget *parent)
    : QDialog(parent), m_calibration(std::move(calibration))
{
    setObjectName(QStringLiteral("CalibrationDialog"));
    setWindowTitle(QStringLiteral("Calibration"));
    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("Method"), QStringLiteral("c_F (friction)"), QStringLiteral("c_H (head)"),
         QStringLiteral("Mean abs.\nerror before (%)"), QStringLiteral("Mean abs.\nerror after (%)"),
         QStringLiteral("Mean abs. error\nheld out (%)")});
    for (const MethodCalibration &m : fits) {
        const bool ok = m.fit.ok();
        // A successful fit can still have multipliers that MultiplierProblem rejects, so they are
        // checked here; a failed fit shows its own message instead. An empty string means the row
        // is drawn normally.
        const std::string problem = ok ? profile::MultiplierProblem(m.fit.multipliers) : m.fit.problem;
        auto *method = new QStandardItem(ui::GradientCaption(m.method));
        method->setEditable(false);
        std::optional<double> heldOut;
        // A linear search by method. If `held` lists a method twice, the last match wins; a method
        // absent from `held` leaves the held-out column as a dash.
        for (const MethodStatistics &h : held)
            if (h.method == m.method)
                heldOut = h.stats.meanAbsError;
        QList<QStandardItem *> row{
            method,
            Cell(WithError(ok ? std::optional(m.fit.multipliers.friction) : std::nullopt,
                           m.fit.frictionStdError)),
            Cell(m.fit.headDetermined ? WithError(m.fit.multipliers.head, m.fit.headStdError)
                 : traverses > 0      ? QStringLiteral("1 (no inclined leg)")
                                      : QStringLiteral("1 (no inclined point)")),
            Cell(Percent(m.before.meanAbsError)),
            Cell(Percent(m.after.meanAbsError)),
            Cell(Percent(heldOut)),
        };
        // Every cell of the row, the method name included, gets the colour and the tooltip, so the
        // whole row reads as flagged.
        if (!problem.empty()) {
            for (QStandardItem *item : row) {
                item->setForeground(QBrush(Qt::red));
                item->setToolTip(QString::fromStdString(problem));
            }
        }
        m_model->appendRow(row);
    }

    auto *table = new QTableView(this);
    table->setObjectName(QStringLiteral("Calibration"));
    table->setModel(m_model);
    // NoSelection together with the non-editable cells makes the table display-only.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Word wrap lets the header labels containing a newline show on two lines.
    table->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));

    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("CalibrationNote"));
    note->setWordWrap(true);
    const QString judge =
        QStringLiteral("the figures to judge a calibration by. A calibration holds within the "
                       "range of its data only.");
    // Traverse data name both the station count and the traverse count; point data name the point
    // count only. In both cases `folds` is printed as passed.
    note->setText(traverses > 0
                      ? QStringLiteral("Fitted on the drops at the %1 common stations of %2 traverses, "
                                       "ranked after the fit; held out: %3-fold cross-validation by "
                                       "traverse, %4")
                            .arg(m_calibration.points)
                            .arg(traverses)
                            .arg(folds)
                            .arg(judge)
                      : QStringLiteral("Fitted on the %1 common points, ranked after the fit; held out: "
                                       "%2-fold cross-validation, %3")
                            .arg(m_calibration.points)
                            .arg(folds)
                            .arg(judge));

    auto *use = ui::PushButton(this, QStringLiteral("Use"), QStringLiteral("Use in Line Profile"));
    // The button is hidden when the caller cannot apply a calibration. It is enabled only when at
    // least one method in the calibration has multipliers.
    use->setVisible(canUse);
    use->setEnabled(std::any_of(m_calibration.methods.begin(), m_calibration.methods.end(),
                                [](const auto &m) { return m.has_value(); }));
    auto *close = ui::PushButton(this, QStringLiteral("Close"), QStringLiteral("Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(use);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    // Stretch factor 1 gives any extra height to the table, while the note and the buttons keep
    // their natural height.
    layout->addWidget(table, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // Use maps to accept() and Close to reject(), which is how the caller tells the two apart from
    // the result of exec().
    connect(use, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 360);
}

}  // namespace corvane::matching
