#include "export/exportar.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "fields/twips.h"

namespace corvane::exporting {

using fields::TwipsRect;
using fields::TwipsToPixels;

QString exportNotice()
{
    return QStringLiteral(
        "THE LINES ARE WRITTEN INTO THE TEMPLATE \"Corvane.xlsx\" FROM THE CURRENT DIRECTORY, "
        "OR ELSE FROM BESIDE THE PROGRAM. THE WORKBOOK IS SAVED TO A FILE YOU CHOOSE NEXT.");
}

Exportar::Exportar(ExportOptions &options, QWidget *parent) : QDialog(parent), m_options(options)
{
    setObjectName(QStringLiteral("Exportar"));
    setWindowTitle(QStringLiteral("Export Data to Excel"));
    setFixedSize(TwipsToPixels(4965), TwipsToPixels(3165));
    setModal(true);
    // The design's dialog font is 8 point; at a desktop's 10 points the
    // notice would not fit its band.
    QFont designFont = font();
    designFont.setPixelSize(11);
    setFont(designFont);

    auto *notice = new QLabel(exportNotice(), this);
    notice->setObjectName(QStringLiteral("Lab_LiqPipe"));
    notice->setGeometry(TwipsRect(120, 240, 4695, 735));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignCenter);
    notice->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 192);"));

    auto *frame = new QGroupBox(QStringLiteral("Options"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(TwipsRect(120, 1440, 4695, 975));
    auto *label = new QLabel(QStringLiteral("Job:"), frame);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(TwipsRect(240, 405, 375, 255));
    m_job = new QLineEdit(frame);
    m_job->setObjectName(QStringLiteral("Job"));
    m_job->setGeometry(TwipsRect(720, 360, 3855, 285));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Bot_Aceptar"));
    ok->setGeometry(TwipsRect(360, 2640, 1215, 375));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Bot_Cancel"));
    cancel->setGeometry(TwipsRect(3360, 2640, 1215, 375));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &Exportar::Bot_Aceptar_Click);
    connect(cancel, &QPushButton::clicked, this, &Exportar::Bot_Cancel_Click);
    m_job->setFocus();
}

void Exportar::Bot_Aceptar_Click()
{
    m_options.jobName = m_job->text();
    m_options.answer = QLatin1String(kAnswerOk);
    accept();
}

void Exportar::Bot_Cancel_Click()
{
    m_options.answer = QLatin1String(kAnswerCancel);
    reject();
}

}  // namespace corvane::exporting
