#pragma once
// The options window "Export Data to Excel" (Exportar), shown modal before
// every export: a notice on where the template is taken from, and the job
// name. Its two answers outlive the window: ExportAnswer ("SI" after OK,
// "SA" after Cancel) and ExportJobName (the job typed before the last OK).
// Closing the window any other way (title bar, Escape) changes neither, so
// the previous answer decides what happens next.

#include <QDialog>
#include <QString>

class QLineEdit;

namespace corvane::exporting {

// ExportAnswer and ExportJobName, both empty when the program starts.
struct ExportOptions {
    QString answer;
    QString jobName;
};

inline constexpr const char *kAnswerOk = "SI";
inline constexpr const char *kAnswerCancel = "SA";

// The notice the window shows on its light green band.
QString exportNotice();

class Exportar : public QDialog {
    Q_OBJECT

public:
    // A fresh window with an empty job box; `options` must outlive it.
    explicit Exportar(ExportOptions &options, QWidget *parent = nullptr);

public slots:
    void Bot_Aceptar_Click();
    void Bot_Cancel_Click();

private:
    ExportOptions &m_options;
    QLineEdit *m_job = nullptr;
};

}  // namespace corvane::exporting
