#pragma once
// How the tool windows name the methods and the flow-pattern maps and which
// colour each method has, one spelling and one colour in every table, plot
// and legend of the sizing, profile and comparison windows and the report.

#include <cstddef>

#include <QColor>
#include <QString>

#include "engine/casefields.h"

namespace corvane::ui {

// A result name of kGradients as the tool windows name it ("VDI -
// Horizontal", "Dukler no slip"): the results' caption, one spelling in
// every window but the main one, which keeps its design's row captions
// ("Duckler no slip").
QString GradientCaption(engine::ResultField gradient);

// A flow-pattern map as the tool windows name it: "Baker", "Taitel-Dukler",
// "Govier".
QString PatternCaption(engine::ResultField pattern);

// The colour of a method in every plot and legend: a method's gradient and
// holdup share one (Beggs-Brill, Lockhart-Martinelli), no two methods of
// the gradients or of the holdups share one; grey for any other result.
QColor MethodColour(engine::ResultField method);

// The colour of the k-th gradient of engine::kGradients (MethodColour of it).
QColor GradientColour(std::size_t k);

// A pale colour per flow pattern, by the family its name belongs to in the
// three maps, for the pattern strips.
QColor PatternColour(const QString &name);

}  // namespace corvane::ui
