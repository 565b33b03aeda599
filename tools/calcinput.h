#pragma once
// Where "corvane-calc calc" reads its cases from, and how its messages start.

#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace corvane::tools {

// Every message of "corvane-calc calc" starts with this.
inline constexpr std::string_view kCalcMessagePrefix = "corvane-calc calc: ";

// FILE, or standard input for "-" or an empty path.
class CalcInput {
public:
    CalcInput(const std::string &path, std::istream &standardInput);

    bool ok() const { return m_stream != nullptr; }
    // A file can be read twice (checked first, then calculated); standard
    // input cannot.
    bool seekable() const { return m_file != nullptr; }
    std::istream &stream() { return *m_stream; }
    // How messages name the input: the path, or "<stdin>".
    std::string name() const { return m_path == "-" ? std::string("<stdin>") : m_path; }

    // Back to the start of a file; false for standard input or on failure.
    bool rewind();

private:
    std::string m_path;
    std::unique_ptr<std::ifstream> m_file;
    std::istream *m_stream = nullptr;
};

}  // namespace corvane::tools
