#pragma once
// Random lines over the realistic ranges of every input, the same sequence on
// every platform, for tests that hold two calculations to each other.

#include <cmath>
#include <cstdint>

#include "engine/caserecords.h"

namespace corvane::engine {

// splitmix64: a fixed sequence on every platform (the standard
// distributions are not specified to the bit).
class Random {
public:
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    double unit() { return double(next() >> 11) * 0x1p-53; }  // [0, 1)
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Log-uniform in [lo, hi].
    double spread(double lo, double hi) { return lo * std::pow(hi / lo, unit()); }

private:
    std::uint64_t m_state = 20261213;
};

// Lines over the realistic ranges of every input, with one in eight given an
// edge value (no gas, no liquid, a zero, a steep downhill angle) so that
// every step's failure is reached too.
inline CaseInputs RandomLine(Random &rnd)
{
    CaseInputs in;
    in.innerDiameter = rnd.spread(0.01, 1.0);                                                         // m
    in.massFlow = rnd.spread(1, 20000) * 3.14159265358979 * in.innerDiameter * in.innerDiameter / 4;  // kg/s
    in.temperature = rnd.between(250, 600);                                                           // K
    in.gaugePressure = rnd.spread(1e3, 2e7);                                                          // Pa
    in.atmosphericPressure = 101325;                                                                  // Pa
    in.liquidDensity = rnd.between(500, 1400);                     // kg/m^3
    in.liquidViscosity = rnd.spread(1e-4, 0.5);                    // Pa s
    in.surfaceTension = rnd.spread(0.005, 0.08);                   // N/m
    in.wallThickness = rnd.between(0.001, 0.03);                   // m
    in.roughness = rnd.unit() < 0.2 ? 0 : rnd.spread(1e-6, 1e-3);  // m
    in.inclination = rnd.between(-90, 90);                         // deg
    in.gasDensity = rnd.spread(0.05, 300);                         // kg/m^3
    in.gasViscosity = rnd.spread(5e-6, 5e-5);                      // Pa s
    in.gasMassFraction = rnd.spread(1e-5, 1);

    if (rnd.unit() < 0.125) {
        switch (rnd.next() % 6) {
        case 0:
            in.gasMassFraction = 0;
            break;
        case 1:
            in.gasMassFraction = 1;
            break;
        case 2:
            in.massFlow = 0;
            break;
        case 3:
            in.innerDiameter = 0;
            break;
        case 4:
            in.surfaceTension = 0;
            break;
        default:
            in.gasDensity = in.liquidDensity;
            break;
        }
    }
    return in;
}

}  // namespace corvane::engine
