#pragma once
// The records of one calculation: the fourteen inputs of a pipe line, the
// flow quantities derived from them before any correlation runs, and the
// results. Every value is SI; angles are in degrees, fractions run 0..1.

#include <optional>
#include <string>

namespace corvane::engine {

constexpr double kStandardGravity = 9.80665;  // m/s^2
// The pipe area uses this 15-digit value of pi, not the full double-precision
// one; results depend on it in their last digits.
constexpr double kPi = 3.14159265358979;

// The inputs of one line, in the order of the main window's input fields
// (QuantBox1 index 0..13).
struct CaseInputs {
    double massFlow = 0;             // W, total gas + liquid, kg/s
    double temperature = 0;          // K; read but used by no correlation
    double gaugePressure = 0;        // Pg, Pa; Eaton only
    double atmosphericPressure = 0;  // Patm, Pa; Eaton only
    double liquidDensity = 0;        // rhoL, kg/m^3
    double liquidViscosity = 0;      // muL, dynamic, Pa s
    double surfaceTension = 0;       // sigma, N/m
    double innerDiameter = 0;        // D, m
    double wallThickness = 0;        // m; used by no correlation
    double roughness = 0;            // epsilon, absolute wall roughness, m
    double inclination = 0;          // theta, degrees above horizontal; Beggs-Brill only
    double gasDensity = 0;           // rhoG, kg/m^3
    double gasViscosity = 0;         // muG, dynamic, Pa s
    double gasMassFraction = 0;      // x, gas share of the total mass flow, 0..1
};

// Quantities computed first, in this order, and shared by the correlations.
struct DerivedFlow {
    double gasMassFlow = 0;                // Wg = W x, kg/s
    double liquidMassFlow = 0;             // WL = W (1 - x), kg/s
    double liquidVolumeFlow = 0;           // QL = WL / rhoL, m^3/s
    double gasVolumeFlow = 0;              // QG = Wg / rhoG, m^3/s
    double totalVolumeFlow = 0;            // Q = QL + QG, m^3/s
    double area = 0;                       // A = pi D^2 / 4, m^2
    double mixtureVelocity = 0;            // Vm = Q / A, m/s
    double totalMassFlux = 0;              // Gt = W / A, kg/(m^2 s)
    double gasMassFlux = 0;                // Gg = Wg / A, kg/(m^2 s)
    double liquidMassFlux = 0;             // GL = WL / A, kg/(m^2 s)
    double liquidSuperficialVelocity = 0;  // VsL = QL / A, m/s
    double gasSuperficialVelocity = 0;     // VsG = QG / A, m/s
    double noSlipLiquidFraction = 0;       // lambda = QL / Q
    double noSlipGasFraction = 0;          // 1 - lambda
    double roughnessFactor = 0;            // Kr = (1 + 51 (eps/D)^0.8)^0.5
    double froude = 0;                     // Fr = (Vm^2 / D) / g
};

// A point on a flow-pattern map, in the map's own axes.
struct MapPoint {
    double x = 0;
    double y = 0;
};

// What one calculation produces (engine/casefields.h lists the results with
// their names and steps). A field is set when the step that computes
// it completed; after a failure the fields of the failing step and of every
// later step stay empty.
struct CaseResults {
    std::optional<double> dpVdiHorizontal;            // Pa/m
    std::optional<double> dpVdiVertical;              // Pa/m
    std::optional<double> dpDuklerNoSlip;             // Pa/m
    std::optional<double> dpDuklerConstantSlip;       // Pa/m
    std::optional<double> dpBeggsBrill;               // Pa/m
    std::optional<double> dpLockhartMartinelli;       // Pa/m
    std::optional<double> holdupLockhartMartinelli;   // liquid volume fraction, 0..1
    std::optional<double> holdupHughmark;             // 0..1
    std::optional<double> holdupEaton;                // 0..1
    std::optional<double> holdupBeggsBrill;           // 0..1
    std::optional<double> noSlipLiquidFraction;       // lambda, 0..1
    std::optional<double> densityLockhartMartinelli;  // kg/m^3
    std::optional<double> densityHughmark;            // kg/m^3
    std::optional<double> densityEaton;               // kg/m^3
    std::optional<double> densityBeggsBrill;          // kg/m^3
    std::optional<std::string> patternBaker;
    std::optional<std::string> patternTaitelDukler;
    std::optional<std::string> patternGovier;

    std::optional<int> failedStep;        // 1..14, the step that failed; empty when all completed
    std::optional<MapPoint> bakerPoint;   // (Bx, By) when the Baker step completed
    std::optional<MapPoint> govierPoint;  // (QG/QL, VsL in m/s) when the Govier step completed

    bool failed() const { return failedStep.has_value(); }
};

// Average density of the mixture for a liquid holdup H:
// rho = H rhoL + (1 - H) rhoG, kg/m^3. Empty when the result is not finite.
std::optional<double> AverageDensity(double holdup, double liquidDensity, double gasDensity);

}  // namespace corvane::engine
