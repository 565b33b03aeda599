#pragma once
// The line profile's results as the window shows them: one row per method,
// in the order of the results panel, with the inlet and outlet gauge
// pressures, the total drop and its friction, elevation and acceleration
// parts in the pressure unit the user picked, the largest erosional and
// choke ratios, the stretches beyond their limits, and where and why a
// method stopped. Also the points of the six profiles as text for a spreadsheet.

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <optional>

#include "profile/lineprofile.h"
#include "ui/tabletext.h"

namespace corvane::profile {

using ui::TextForm;

// Unit symbols of the shown numbers, as the unit-entry fields name them.
struct ProfileUnits {
    QString pressure = QStringLiteral("Pa");
    QString distance = QStringLiteral("m");
    QString elevation = QStringLiteral("m");
};

// A calibration applied to the profile (profile/calibrationfile.h): the
// file it came from, each method's multipliers, and each method's pressure
// at the far end of the march (the outlet forward, the inlet backward)
// marched without it, Pa gauge, empty where that march stopped. The table
// then shows three columns more, the uncalibrated pressure beside the
// calibrated one and c_F and c_H, headed with the file's name, so that the
// copied and saved results say what they were marched with.
struct ResultsCalibration {
    QString file;
    std::array<Multipliers, kMethodCount> multipliers{};
    std::array<std::optional<double>, kMethodCount> uncalibratedEnd{};
    bool atOutlet = true;
};

class ProfileResultsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        Method,
        InletPressure,
        OutletPressure,
        TotalDrop,
        FrictionDrop,
        ElevationDrop,
        AccelerationDrop,
        MaxErosionalRatio,
        MaxChokeRatio,
        Limits,
        Stopped,
        ColumnCount,
        // With a calibration only.
        UncalibratedEnd = ColumnCount,
        FrictionMultiplier,
        HeadMultiplier,
        CalibratedColumnCount
    };

    explicit ProfileResultsModel(QObject *parent = nullptr);

    // The profile to show; an empty one shows no rows. `calibration` when
    // the profile was marched with one.
    void setProfile(LineProfile profile, std::optional<ResultsCalibration> calibration = std::nullopt);
    void setUnits(const ProfileUnits &units);

    const LineProfile &profile() const { return m_profile; }
    const std::optional<ResultsCalibration> &calibration() const { return m_calibration; }
    const ProfileUnits &units() const { return m_units; }

    // A cell's number in the shown unit; empty where there is none.
    std::optional<double> number(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The header line and every row as text for a spreadsheet: numbers in
    // full precision in the shown units.
    QString text(TextForm form) const;

    // Why the method of `row` stopped and the stretches where it exceeds the
    // limits, with distances in the shown unit.
    QString stoppedText(int row) const;
    QString limitsText(int row) const;

private:
    LineProfile m_profile;
    std::optional<ResultsCalibration> m_calibration;
    ProfileUnits m_units;
};

// The points of every method's profile, one record per method and point
// (the columns of corvane-calc profile --csv) in the shown units: method,
// distance, elevation, gauge pressure, gas density (kg/m3), mixture velocity
// (m/s), the method's holdup, its frictional gradient (Pa/m), the head
// density (kg/m3), E_k, the erosional and choke ratios and the three
// patterns.
// With a calibration, each record ends with the method's c_F and c_H,
// headed with the calibration file's name.
QString ProfilePointsText(const LineProfile &profile, const ProfileUnits &units, TextForm form,
                          const std::optional<ResultsCalibration> &calibration = std::nullopt);

// The caption of a method (an index into engine::kGradients), as the main
// window's results panel names it.
QString MethodCaption(std::size_t method);

// A distance for messages in the unit `unit`: whole units, tenths below 10,
// no thousands separator ("4204 m", "13793 ft").
QString DistanceText(double metres, const QString &unit);

}  // namespace corvane::profile
