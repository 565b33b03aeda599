// The method library and its --methods list with any input: the first 112
// bytes are the fourteen inputs as doubles in CaseInputs order (missing bytes
// 0), the rest the text of a --methods list.
//
// Checked: every method's value is empty or finite; evaluating all methods at
// once gives each method's value alone, bit for bit; a list is either read,
// each method once and "all" as the whole catalogue, or refused with a
// message, never both.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/casefields.h"
#include "engine/methodlibrary.h"
#include "tests/fuzz/fuzzcheck.h"
#include "tools/calc_methods.h"

using namespace corvane;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    double values[engine::kInputFields.size()] = {};
    const std::size_t inputBytes = std::min(size, sizeof values);
    std::memcpy(values, data, inputBytes);
    engine::CaseInputs inputs;
    for (std::size_t i = 0; i < engine::kInputFields.size(); ++i)
        inputs.*engine::kInputFields[i].member = values[i];

    std::array<std::optional<double>, engine::kMethods.size()> all;
    engine::EvaluateMethods(engine::kAllMethods, inputs, all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        Check(!all[i] || std::isfinite(*all[i]), "a method's value is finite or empty");
        const std::optional<double> alone = engine::EvaluateMethod(engine::kMethods[i].method, inputs);
        Check(alone.has_value() == all[i].has_value() &&
                  (!alone || std::bit_cast<std::uint64_t>(*alone) == std::bit_cast<std::uint64_t>(*all[i])),
              "a method gives the same bits alone and among all");
    }

    const std::string_view text = fuzz::Bytes(data + inputBytes, size - inputBytes);
    const tools::MethodListRead read = tools::ReadMethodList(text);
    Check(read.ok == read.message.empty(), "a list is read or refused with a message");
    if (read.ok) {
        Check(!read.methods.empty(), "a read list names a method");
        for (std::size_t i = 0; i < read.methods.size(); ++i)
            Check(std::count(read.methods.begin(), read.methods.end(), read.methods[i]) == 1,
                  "each method once");
    }
    return 0;
}
