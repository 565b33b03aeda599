#pragma once
// The magnitude of each of the 29 fields of the main window and the unit it
// shows when the window opens, in preset order (QuantBox1(0..13), then
// QuantBar1(0..14)). The window selects these positions after restoring its
// fields, and corvane-calc exports in them when it is given no preset, so
// both start from this one table. A position counts from 0 in the unit list
// of the magnitude's table in the reference database.

#include <array>
#include <cstdint>
#include <string_view>

#include "project/unitpreset.h"

namespace corvane::project {

struct FieldStartUnit {
    std::string_view field;      // the window's instance name
    std::string_view magnitude;  // the table that lists its units
    std::int16_t position;       // the unit shown at start
};

// clang-format off
inline constexpr std::array<FieldStartUnit, kPresetPositions> kStartUnits{{
    {"QuantBox1(0)",  "Flujo Másico",           2},  // kg/h
    {"QuantBox1(1)",  "Temperatura",            0},  // °F
    {"QuantBox1(2)",  "Presión",                4},  // kgf/cm2
    {"QuantBox1(3)",  "Presión",                4},  // kgf/cm2
    {"QuantBox1(4)",  "Densidad",               0},  // kg/m3
    {"QuantBox1(5)",  "Viscosidad Dinámica",    2},  // cp
    {"QuantBox1(6)",  "Tensión Superficial",    0},  // N/m
    {"QuantBox1(7)",  "Longitud",               8},  // in
    {"QuantBox1(8)",  "Longitud",               8},  // in
    {"QuantBox1(9)",  "Longitud",               3},  // mm
    {"QuantBox1(10)", "Longitud",               0},  // m, hidden: the angle in degrees as typed
    {"QuantBox1(11)", "Densidad",               0},  // kg/m3
    {"QuantBox1(12)", "Viscosidad Dinámica",    2},  // cp
    {"QuantBox1(13)", "Longitud",               0},  // m, hidden: the mass fraction as typed
    {"QuantBar1(0)",  "Caída de Presión por L", 1},  // kgf/cm2/km
    {"QuantBar1(1)",  "Caída de Presión por L", 1},
    {"QuantBar1(2)",  "Caída de Presión por L", 1},
    {"QuantBar1(3)",  "Caída de Presión por L", 1},
    {"QuantBar1(4)",  "Caída de Presión por L", 1},
    {"QuantBar1(5)",  "Caída de Presión por L", 1},
    {"QuantBar1(6)",  "Longitud",               0},  // m, hidden: per cent as stored
    {"QuantBar1(7)",  "Longitud",               0},
    {"QuantBar1(8)",  "Longitud",               0},
    {"QuantBar1(9)",  "Longitud",               0},
    {"QuantBar1(10)", "Longitud",               0},
    {"QuantBar1(11)", "Densidad",               0},  // kg/m3
    {"QuantBar1(12)", "Densidad",               0},
    {"QuantBar1(13)", "Densidad",               0},
    {"QuantBar1(14)", "Densidad",               0},
}};
// clang-format on

// The start positions alone, as a preset file would hold them.
constexpr UnitPositions StartUnitPositions()
{
    UnitPositions positions{};
    for (std::size_t i = 0; i < kStartUnits.size(); ++i)
        positions[i] = kStartUnits[i].position;
    return positions;
}

}  // namespace corvane::project
