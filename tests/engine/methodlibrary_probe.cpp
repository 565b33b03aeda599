// Writes the names of the methods in kMethods order on its first line, then
// reads lines of the fourteen inputs (comma-separated, in the order of
// engine::kInputFields) from standard input and writes, for each, the value
// of every method of the library in that order, comma-separated: the
// shortest text that reads back to the same double, or "none" where a method
// has no value. methodlibrary_fluids.py compares these with python3-fluids.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/casefields.h"
#include "engine/methodlibrary.h"

int main()
{
    using namespace corvane::engine;
    std::string text;
    std::array<std::optional<double>, kMethods.size()> values;
    for (std::size_t i = 0; i < kMethods.size(); ++i)
        std::cout << (i ? "," : "") << kMethods[i].name;
    std::cout << '\n';
    while (std::getline(std::cin, text)) {
        CaseInputs in;
        const char *p = text.data();
        const char *end = text.data() + text.size();
        for (const InputField &field : kInputFields) {
            double v = 0;
            const auto [next, ec] = std::from_chars(p, end, v);
            if (ec != std::errc()) {
                std::cerr << "unreadable input line: " << text << '\n';
                return 2;
            }
            in.*field.member = v;
            p = next < end ? next + 1 : end;
        }
        EvaluateMethods(kAllMethods, in, values);
        std::string out;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                out += ',';
            if (!values[i]) {
                out += "none";
                continue;
            }
            char buffer[32];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, *values[i]);
            out.append(buffer, r.ptr);
        }
        std::cout << out << '\n';
    }
    return 0;
}
