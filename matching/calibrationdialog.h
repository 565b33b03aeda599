#pragma once
// The "Calibrate" display of the Compare with Measurements window: per
// method the friction and head multipliers fitted to the measured gradients
// (matching/calibration.h) with their standard errors, the mean absolute
// error before and after the fit and, held out, of 5-fold cross-validation.
// "Use in Line Profile" accepts the dialog; calibration() is then what the
// main window's Line Profile applies. A method whose multipliers are outside
// 0.2 to 5 is shown in red and left out of what is used.
//
// Controls by name: "Calibration" (the table), "CalibrationNote", "Use",
// "Close".

#include <QDialog>
#include <QString>

#include "matching/calibration.h"
#include "profile/calibrationfile.h"

class QStandardItemModel;

namespace corvane::matching {

// The folds of the cross-validation the display shows (fewer when the data
// have fewer points).
inline constexpr std::size_t kDisplayFolds = 5;

class CalibrationDialog : public QDialog {
    Q_OBJECT

public:
    // `calibration` is what "Use in Line Profile" gives: its methods are
    // those whose multipliers can be used; its `points` are the points, or
    // the stations of `traverses` traverses, fitted (0 traverses for
    // measured points). `canUse` shows that button.
    CalibrationDialog(const std::vector<MethodCalibration> &fits, const std::vector<MethodStatistics> &held,
                      std::size_t folds, profile::Calibration calibration, std::size_t traverses, bool canUse,
                      QWidget *parent);

    const profile::Calibration &calibration() const { return m_calibration; }
    QStandardItemModel *model() const { return m_model; }

private:
    profile::Calibration m_calibration;
    QStandardItemModel *m_model = nullptr;
};

}  // namespace corvane::matching
