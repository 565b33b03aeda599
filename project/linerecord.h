#pragma once
// One line (pipe run) of a project: a snapshot of the main window as 33
// numbered fields, each a tagged value.
//
//   field 1        line name (text)
//   fields 2..15   the 14 inputs, QuantBox1(0..13), SI values
//   fields 16..30  the 15 results, QuantBar1(0..14), SI values (the liquid
//                  fractions in per cent, as the result fields show them)
//   field 31       flow pattern by the Baker map (Label18)
//   field 32       flow pattern by the Govier map (Label19)
//   field 33       flow pattern by the Taitel-Dukler map (Label20)

#include <array>
#include <string>

#include "engine/casefields.h"
#include "project/taggedvalue.h"

namespace corvane::project {

// One field per input and per numeric result of the engine.
inline constexpr int kInputCount = static_cast<int>(engine::kInputFields.size());
inline constexpr int kResultCount = engine::kNumericResultCount;

inline constexpr int kNameField = 1;
inline constexpr int kFirstInputField = kNameField + 1;
inline constexpr int kFirstResultField = kFirstInputField + kInputCount;
inline constexpr int kBakerField = kFirstResultField + kResultCount;
inline constexpr int kGovierField = kBakerField + 1;
inline constexpr int kTaitelDuklerField = kGovierField + 1;
inline constexpr int kFieldCount = kTaitelDuklerField;

// Every project file and the records of the line table hold 33 fields: an
// engine input or numeric result more or less changes that format.
static_assert(kFieldCount == 33, "the project file's record layout");

using InputValues = std::array<double, kInputCount>;    // QuantBox1(0..13).ValorSI
using ResultValues = std::array<double, kResultCount>;  // QuantBar1(0..14).ValorSI

// What the window shows for a line: every field turned into the type of its
// control (see TaggedValue::toText and TaggedValue::toDouble).
struct LineView {
    std::string name;
    InputValues inputs{};
    ResultValues results{};
    std::string baker;         // Label18
    std::string govier;        // Label19
    std::string taitelDukler;  // Label20
};

class LineRecord {
public:
    // Every field empty, as every row is when the program starts.
    LineRecord() = default;

    // The kinds that Define Line stores: text for fields 1 and 31..33,
    // doubles for fields 2..30.
    static LineRecord fromWindow(const std::string &name, const InputValues &inputs,
                                 const ResultValues &results, const std::string &baker,
                                 const std::string &govier, const std::string &taitelDukler);

    // A cleared row: field 1 the empty text, fields 2..33 the integer 0.
    static LineRecord cleared();

    // Field by its number, 1..33; other numbers throw std::out_of_range.
    const TaggedValue &field(int number) const { return m_fields.at(number - 1); }
    void setField(int number, TaggedValue value) { m_fields.at(number - 1) = std::move(value); }

    // Field 1 as text: the entry of the line list.
    std::string name() const { return field(kNameField).toText(); }
    LineView view() const;

    friend bool operator==(const LineRecord &, const LineRecord &) = default;

private:
    std::array<TaggedValue, kFieldCount> m_fields;
};

}  // namespace corvane::project
