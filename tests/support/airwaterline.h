#pragma once
// Air and water at 20 °C in a commercial-steel pipe, the line behind the
// synthetic measured data of the tests and benchmarks: given by its mass
// flux, bore, gauge pressure, inclination and gas mass fraction, with the
// air's density proportional to the absolute pressure (1.19e-5 kg/m3 per Pa,
// 1.205 kg/m3 at 1 atm).

#include "engine/caserecords.h"

namespace corvane::testing {

inline engine::CaseInputs AirWaterLine(double massFlux, double bore, double gaugePressure, double inclination,
                                       double gasMassFraction)
{
    return {massFlux * 0.785398 * bore * bore,  // kg/s: G pi D^2 / 4
            293.15,
            gaugePressure,
            101325,
            998,
            0.001,
            0.072,
            bore,
            0.005,
            4.6e-5,
            inclination,
            (gaugePressure + 101325) * 1.19e-5,
            1.8e-5,
            gasMassFraction};
}

}  // namespace corvane::testing
