#pragma once
// File > Report…: which lines go into the calculation report (the line on
// screen, chosen lines or every line), which sections (the profile only for
// lines with a route set up in the Line Profile window, the comparison with
// measurements only once the Compare with Measurements window made one this
// session), and the title block's
// "prepared by", "checked by" and note, which are remembered between
// sessions (QSettings, organisation and program "Corvane", group "report").

#include <vector>

#include <QDialog>
#include <QString>
#include <QStringList>

#include "report/reportdocument.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace corvane::app {

class ReportDialog : public QDialog {
    Q_OBJECT

public:
    enum class Lines { current, chosen, all };

    // The sections that exist only once a window made them this session.
    struct Available {
        QStringList profiledLines;  // the lines with a route set up for their profile
        QString comparedFile;       // the data file last compared; empty for none
    };

    // `lineNames` are the defined lines in list order; `current` the line on
    // screen, shown in the first choice.
    ReportDialog(const QStringList &lineNames, const QString &current, QWidget *parent,
                 const Available &available = {});

    Lines lines() const;
    // The chosen lines' places in the list, in list order.
    std::vector<int> chosenLines() const;
    report::Sections sections() const;
    QString preparedBy() const;
    QString checkedBy() const;
    QString note() const;

    // Keeps the title block's entries and the sections for the next report.
    void remember() const;

    // Where the entries are remembered.
    static constexpr const char *kSettingsGroup = "report";

private:
    void updateButtons();

    QRadioButton *m_current = nullptr;
    QRadioButton *m_chosen = nullptr;
    QRadioButton *m_all = nullptr;
    QListWidget *m_list = nullptr;
    QCheckBox *m_line = nullptr;
    QCheckBox *m_maps = nullptr;
    QCheckBox *m_sources = nullptr;
    QCheckBox *m_sizing = nullptr;
    QCheckBox *m_profile = nullptr;
    QCheckBox *m_comparison = nullptr;
    QLineEdit *m_preparedBy = nullptr;
    QLineEdit *m_checkedBy = nullptr;
    QLineEdit *m_note = nullptr;
    QWidget *m_ok = nullptr;
};

}  // namespace corvane::app
