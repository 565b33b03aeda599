// The contract of "corvane-calc calc": the built program is run on small
// fixtures, its output read back and compared with the engine.

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/calculatecase.h"
#include "engine/casefields.h"
#include "engine/methodlibrary.h"
#include "tools/calc_csv.h"
#include "units/csvtext.h"

namespace corvane::engine {
namespace {

namespace fs = std::filesystem;

// The exit status of the shell command, or -1 when the program did not exit normally, with the
// captured standard output and error.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a private scratch folder where every run writes its stdin, stdout and stderr
// files. SetUp must have made that folder before run is called, and TearDown deletes it with
// everything in it.
class CalcCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char &c : name)
            if (c == '/')
                c = '_';  // parameterised tests are named "Test/3"
        // The process id keeps two concurrent runs of the test program apart, and the test name
        // keeps tests apart within one run.
        m_dir = fs::temp_directory_path() / ("corvane-calc-cli-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path write(const std::string &name, const std::string &text)
    {
        const fs::path path = m_dir / name;
        // Overwrites any file of the same name, so each run's stdin file replaces the previous
        // one.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs corvane-calc with `args` (already quoted for the shell), standard
    // input from `input`, standard output to `output` (the fixture's own file
    // when empty), in the folder `workDir` (the current one when empty).
    RunResult run(const std::string &args, const std::string &input = "", const std::string &output = "",
                  const std::string &workDir = "")
    {
        // CORVANE_CALC names the built program; relative paths in args resolve against the folder
        // the shell changes to.
        return runProgram(CORVANE_CALC, workDir.empty() ? fs::current_path() : fs::path(workDir), args, input,
                          output);
    }

    // The same for a copy of the program at `program`, started in `folder`.
    RunResult runProgram(const fs::path &program, const fs::path &folder, const std::string &args,
                         const std::string &input = "", const std::string &output = "")
    {
        // Standard input is always redirected from a file, empty by default, so the program never
        // waits on the terminal.
        const fs::path in = write("stdin", input);
        const fs::path out = output.empty() ? m_dir / "stdout" : fs::path(output);
        // Paths are wrapped in single quotes for the shell, but args is pasted as it is, which is
        // why callers quote their own file names.
        const std::string command = "cd '" + folder.string() + "' && '" + program.string() + "' " + args +
                                    " < '" + in.string() + "' > '" + out.string() + "' 2> '" +
                                    (m_dir / "stderr").string() + "'";
        // std::system returns a wait status, and a program ended by a signal is reported as -1,
        // which matches no expected status. When output names another file, such as /dev/full,
        // that file is not read back and out stays empty.
        const int raw = std::system(command.c_str());
        return RunResult{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1,
                         output.empty() ? readFile(out) : std::string(), readFile(m_dir / "stderr")};
    }

    fs::path m_dir;
};

// Fourteen input values in CaseInputs order; the other fixtures copy this case and change single
// members.
constexpr CaseInputs kAirWater{2.0,    293.15, 500000.0, 101325.0, 998.0, 0.001,   0.072,
                               0.0779, 0.0055, 4.6e-05,  0.0,      7.0,   1.8e-05, 0.03};

// Writes one member per input field, named as in kInputFields and read through its member pointer,
// so the object follows the field table whatever its order.
nlohmann::json toJson(const CaseInputs &in)
{
    nlohmann::json object;
    for (const auto &field : kInputFields)
        object[std::string(field.name)] = in.*field.member;
    return object;
}

// The reference case with only the gas mass fraction changed; 0 gives a case without gas, which
// the engine stops partway, as the first test checks.
CaseInputs withGasFraction(double x)
{
    CaseInputs in = kAirWater;
    in.gasMassFraction = x;
    return in;
}

// The JSON object the program should write for a case, from the engine.
void expectSameResults(const nlohmann::json &object, const CaseResults &r)
{
    // A result the engine did not produce must be absent from the object rather than null, so
    // contains() is compared with has_value() before any value.
    for (int i = 0; i < kNumericResultCount; ++i) {
        const auto field = static_cast<ResultField>(i);
        const std::string name(resultFieldName(field));
        SCOPED_TRACE(name);
        const auto &value = numericResult(r, field);
        ASSERT_EQ(object.contains(name), value.has_value());
        if (value) {
            EXPECT_EQ(object[name].get<double>(), *value);  // shortest text reads back exactly
        }
    }
    // The three flow patterns follow the same rule, compared as text.
    for (ResultField field :
         {ResultField::patternBaker, ResultField::patternTaitelDukler, ResultField::patternGovier}) {
        const std::string name(resultFieldName(field));
        const auto &value = patternResult(r, field);
        ASSERT_EQ(object.contains(name), value.has_value()) << name;
        if (value) {
            EXPECT_EQ(object[name].get<std::string>(), *value);
        }
    }
    EXPECT_EQ(object["failed"].get<bool>(), r.failed());
    // failedStep is always present: a number when the engine stopped, JSON null otherwise.
    if (r.failedStep) {
        EXPECT_EQ(object["failedStep"].get<int>(), *r.failedStep);
    } else {
        EXPECT_TRUE(object["failedStep"].is_null());
    }
    // Each point is written as a two-element array [x, y], or null when the engine gave none.
    for (const auto &[name, point] :
         {std::pair{"bakerPoint", r.bakerPoint}, std::pair{"govierPoint", r.govierPoint}}) {
        if (!point) {
            EXPECT_TRUE(object[name].is_null()) << name;
            continue;
        }
        EXPECT_EQ(object[name][0].get<double>(), point->x) << name;
        EXPECT_EQ(object[name][1].get<double>(), point->y) << name;
    }
}

TEST_F(CalcCli, JsonArrayInOrderWithFailedCases)
{
    // The gas fractions 0 and 1 give cases without gas or without liquid, yet the output must
    // still hold one element per input, in input order.
    const std::vector<CaseInputs> cases{kAirWater, withGasFraction(0), withGasFraction(0.5),
                                        withGasFraction(1)};
    nlohmann::json input = nlohmann::json::array();
    for (const auto &c : cases)
        input.push_back(toJson(c));
    // An unknown member on one case must not turn into an error.
    input[1]["name"] = "extra members are ignored";
    const RunResult r = run("calc", input.dump());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto output = nlohmann::json::parse(r.out);
    ASSERT_EQ(output.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Each element is compared field by field with a fresh CalculateCase of the same inputs.
        expectSameResults(output[i], CalculateCase(cases[i]));
    }
    // No gas: only Hughmark, stopped at the Eaton step.
    EXPECT_EQ(output[1]["failedStep"], 3);
    EXPECT_EQ(output[1]["holdupHughmark"], 1);
}

TEST_F(CalcCli, SingleObjectFromFileGivesArrayOfOne)
{
    const fs::path file = write("case.json", toJson(kAirWater).dump());
    // The file holds a bare object rather than an array.
    const RunResult r = run("calc '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto output = nlohmann::json::parse(r.out);
    ASSERT_TRUE(output.is_array());
    ASSERT_EQ(output.size(), 1u);
    expectSameResults(output[0], CalculateCase(kAirWater));
}

// With fourteen fields reversed, gasMassFraction is the first column and massFlow the last. The
// name column comes fifth, after the fourth field from the end, and pop_back drops the trailing
// comma.
std::string csvHeaderShuffled()
{
    // Inputs in reverse order, with an extra quoted name column in between.
    std::string header;
    for (auto it = kInputFields.rbegin(); it != kInputFields.rend(); ++it) {
        header += std::string(it->name) + ",";
        if (it == kInputFields.rbegin() + 3)
            header += "name,";
    }
    header.pop_back();
    return header + "\n";
}

// Seventeen significant digits let each double read back exactly. The name is quoted by the tool's
// own CSV writer, and the row ends in CRLF.
std::string csvRowShuffled(const CaseInputs &in, const std::string &name)
{
    std::string row;
    for (auto it = kInputFields.rbegin(); it != kInputFields.rend(); ++it) {
        std::ostringstream s;
        s.precision(17);
        s << in.*(it->member);
        row += s.str() + ",";
        if (it == kInputFields.rbegin() + 3) {
            std::string quoted;
            units::AppendCsvField(quoted, name);
            row += quoted + ",";
        }
    }
    row.pop_back();
    return row + "\r\n";
}

// The records of the program's CSV output, read by the tool's own RFC 4180
// reader (tested on its own in csvtext_test.cpp).
std::vector<std::vector<std::string>> splitCsv(const std::string &text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    units::CsvReader reader(in);
    while (reader.next() == units::CsvReader::Status::Record)
        rows.emplace_back(reader.fields().begin(), reader.fields().end());
    return rows;
}

TEST_F(CalcCli, CsvAnyColumnOrderSameNumbersAsJson)
{
    const std::vector<CaseInputs> cases{kAirWater, withGasFraction(0), withGasFraction(0.2)};
    std::string input = csvHeaderShuffled();
    // Each CRLF row gets an extra \n appended, so a blank line follows every record and must be
    // skipped.
    for (std::size_t i = 0; i < cases.size(); ++i)
        input +=
            csvRowShuffled(cases[i], "line, \"" + std::to_string(i) + "\"") + "\n";  // blank lines between
    const fs::path file = write("cases.csv", input);
    const RunResult r = run("calc --csv '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = splitCsv(r.out);
    // The header plus one record per case; the blank lines give no record.
    ASSERT_EQ(rows.size(), cases.size() + 1);
    const auto &header = rows[0];
    // The name column comes first; then the inputs, results and status.
    constexpr std::size_t kFirstInput = 1;
    // 39 columns: name, the 14 inputs in kInputFields order, 18 results and 6 status columns. By
    // the offsets below, the numeric results start at +14 with patternBaker at +29. Then come
    // failed at +32, failedStep at +33 and the two points as x and y columns, ending with govierY
    // at +37.
    ASSERT_EQ(header.size(), 1u + 14u + 18u + 6u);
    EXPECT_EQ(header[0], "name");
    EXPECT_EQ(header[kFirstInput], "massFlow");
    EXPECT_EQ(header[kFirstInput + 14], "dpVdiHorizontal");
    EXPECT_EQ(header[kFirstInput + 32], "failed");
    EXPECT_EQ(header[kFirstInput + 37], "govierY");

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &row = rows[i + 1];
        ASSERT_EQ(row.size(), header.size());
        // The name, with its comma and quotes, comes back as the same text, so it was quoted on
        // output.
        EXPECT_EQ(row[0], "line, \"" + std::to_string(i) + "\"");
        const CaseResults expected = CalculateCase(cases[i]);
        for (std::size_t k = 0; k < kInputFields.size(); ++k)
            EXPECT_EQ(std::stod(row[kFirstInput + k]), cases[i].*kInputFields[k].member)
                << header[kFirstInput + k];
        for (int f = 0; f < kNumericResultCount; ++f) {
            const auto &value = numericResult(expected, static_cast<ResultField>(f));
            const std::string &text = row[kFirstInput + 14 + f];
            // A missing result is an empty cell, not zero.
            if (value) {
                EXPECT_EQ(std::stod(text), *value) << header[kFirstInput + 14 + f];
            } else {
                EXPECT_EQ(text, "") << header[kFirstInput + 14 + f];
            }
        }
        EXPECT_EQ(row[kFirstInput + 29], expected.patternBaker.value_or(""));
        EXPECT_EQ(row[kFirstInput + 32], expected.failed() ? "true" : "false");
        EXPECT_EQ(row[kFirstInput + 33], expected.failedStep ? std::to_string(*expected.failedStep) : "");
        // Only emptiness is checked for the point: an empty x cell means no Baker point.
        EXPECT_EQ(row[kFirstInput + 34].empty(), !expected.bakerPoint);
    }
}

TEST_F(CalcCli, CsvFromStandardInputStreamsCompleteRowsUntilABadLine)
{
    std::string input = csvHeaderShuffled() + csvRowShuffled(kAirWater, "a");
    std::string bad = csvRowShuffled(kAirWater, "b");
    // At 17 digits 0.03 prints as 0.029999..., so its first eight characters become 0.03x while
    // the remaining digits stay, leaving a value that is not a number.
    bad.replace(bad.find("0.029999"), 8, "0.03x");  // gasMassFraction, the first column
    input += bad + csvRowShuffled(kAirWater, "c");
    const RunResult r = run("calc --csv -", input);
    EXPECT_EQ(r.status, 2);
    // :3: is the input line of row b.
    EXPECT_NE(r.err.find(":3: field 'gasMassFraction'"), std::string::npos) << r.err;
    const auto rows = splitCsv(r.out);
    // Rows from standard input are written as they are read, so row a is out before row b fails,
    // and row c never appears.
    ASSERT_EQ(rows.size(), 2u);  // header and the first line, nothing of the bad one
    // The row that was written is complete, not cut off partway.
    EXPECT_EQ(rows[1].size(), rows[0].size());
}

// A sheet saved by a spreadsheet as "CSV UTF-8": a byte-order mark, CRLF,
// text columns before and between the inputs, names holding commas, quotes
// and a line break, and a stale result column from an earlier run.
std::string spreadsheetCsv()
{
    std::string text = "\xef\xbb\xbfname,";
    for (std::size_t k = 0; k < kInputFields.size(); ++k) {
        text += std::string(kInputFields[k].name) + ",";
        // Adds a note column after the seventh input, before the eighth.
        if (k == 6)
            text += "note,";
    }
    text += "dpBeggsBrill\r\n";
    const char *rows[] = {
        "\"Air-water, 3 in\"", "\"Say \"\"hi\"\"\"", "\"two\nlines\"", " padded ", "",
    };
    for (const char *name : rows) {
        text += std::string(name) + ",";
        for (std::size_t k = 0; k < kInputFields.size(); ++k) {
            std::ostringstream value;
            value.precision(17);
            value << kAirWater.*kInputFields[k].member;
            text += value.str() + ",";
            if (k == 6)
                text += "\"=1+2, a formula stays text\",";
        }
        // A stale dpBeggsBrill value that the run must replace.
        text += "999\r\n";
    }
    return text;
}

TEST_F(CalcCli, CsvCarriesTheOtherColumnsFirstAsSpreadsheetsWriteThem)
{
    const fs::path file = write("sheet.csv", spreadsheetCsv());
    const RunResult r = run("calc --csv '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = splitCsv(r.out);
    // The header and five records; the name holding a line break spans two physical lines but is
    // one record.
    ASSERT_EQ(rows.size(), 6u);
    const auto &header = rows[0];
    // Forty columns: the two text columns, then the usual 14, 18 and 6.
    ASSERT_EQ(header.size(), 2u + 14u + 18u + 6u);  // the stale result column is not carried
    EXPECT_EQ(header[0], "name");
    // Columns that are not inputs are carried first, in their input order, so note follows name.
    EXPECT_EQ(header[1], "note");
    EXPECT_EQ(header[2], "massFlow");
    // The input's dpBeggsBrill column is not carried alongside the result of the same name.
    EXPECT_EQ(std::count(header.begin(), header.end(), "dpBeggsBrill"), 1);

    const char *names[] = {"Air-water, 3 in", "Say \"hi\"", "two\nlines", " padded ", ""};
    const CaseResults expected = CalculateCase(kAirWater);
    // The position of the single dpBeggsBrill column, whatever the layout.
    const auto beggsBrill = std::find(header.begin(), header.end(), "dpBeggsBrill") - header.begin();
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto &row = rows[i + 1];
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[0], names[i]);
        EXPECT_EQ(row[1], "=1+2, a formula stays text");
        EXPECT_EQ(std::stod(row[2]), kAirWater.massFlow);
        EXPECT_EQ(std::stod(row[beggsBrill]), *expected.dpBeggsBrill);  // fresh, not the 999 read
    }

    // The output read back as input gives the same output: nothing is added
    // or lost on a second run.
    const fs::path again = write("again.csv", r.out);
    // The first run's output, read back as input, must reproduce that output byte for byte.
    const RunResult second = run("calc --csv '" + again.string() + "'");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, r.out);
}

TEST_F(CalcCli, CsvFromStandardInputDropsTheByteOrderMark)
{
    const std::string csv = spreadsheetCsv();
    const RunResult fromFile = run("calc --csv '" + write("sheet.csv", csv).string() + "'");
    // The same bytes, given on standard input.
    const RunResult fromInput = run("calc --csv -", csv);
    ASSERT_EQ(fromInput.status, 0) << fromInput.err;
    EXPECT_EQ(fromInput.out, fromFile.out);
    // The output starts with the header text itself, with no byte-order mark before name.
    EXPECT_EQ(fromInput.out.rfind("name,note,massFlow,", 0), 0u) << fromInput.out.substr(0, 40);
}

struct BadInputRow {
    const char *why;
    const char *args;     // "FILE" is replaced by the fixture file
    std::string content;  // the fixture file
    std::string message;  // expected in stderr
};

void PrintTo(const BadInputRow &row, std::ostream *os)
{
    *os << row.why;
}

// The bad-input rows reuse the CalcCli folder and run helpers.
class CalcCliBadInput : public CalcCli, public ::testing::WithParamInterface<BadInputRow> {};

TEST_P(CalcCliBadInput, ExitTwoWithMessageAndNoOutput)
{
    const BadInputRow &row = GetParam();
    const fs::path file = write("input", row.content);
    std::string args = row.args;
    // Only the first FILE is replaced, so in "calc FILE FILE" the second stays the literal word
    // and is the argument too many.
    if (const auto at = args.find("FILE"); at != std::string::npos)
        args.replace(at, 4, '\'' + file.string() + '\'');
    const RunResult r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // Only a part of the message is searched for, so a row can give just its distinctive text.
    EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
    // A message quotes at most the start of a huge value.
    EXPECT_LT(r.err.size(), 500u);
}

// Two copies of the reference case, which change edits before the array is dumped. Messages count
// cases from 1, so c[1] is case 2.
std::string jsonCases(const std::function<void(nlohmann::json &)> &change)
{
    nlohmann::json cases = nlohmann::json::array({toJson(kAirWater), toJson(kAirWater)});
    change(cases);
    return cases.dump();
}

std::string csvCases(const std::string &secondLine)
{
    std::string header;
    std::string line;
    for (const auto &field : kInputFields) {
        header += std::string(field.name) + ",";
        line += "1,";
    }
    header.pop_back();
    line.pop_back();
    return header + "\n" + line + "\n" + secondLine + "\n" + line + "\n";
}

// Thirteen values: with one more in front they complete a line of fourteen, and on their own they
// make the short line.
const std::string kThirteenOnes = "1,1,1,1,1,1,1,1,1,1,1,1,1";
// With an x appended this is a field of 100001 bytes, of which a message quotes only the first 80.
const std::string kHugeText(100000, '9');
// A project file of one line named "A" with every other field empty: the
// name as text (tag 8, length 1), then 32 times tag 0.
const std::string kOneLineProject = std::string("\x08\0\x01\0", 4) + "A" + std::string(32 * 2, '\0');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CalcCliBadInput, ::testing::Values(
    BadInputRow{"malformed JSON",   "calc FILE", "[{\"massFlow\": 1,", "malformed JSON"},
    BadInputRow{"missing field",    "calc FILE",
        jsonCases([](nlohmann::json &c) { c[1].erase("roughness"); }), "case 2: field 'roughness' is missing"},
    BadInputRow{"text field",       "calc FILE",
        jsonCases([](nlohmann::json &c) { c[0]["gasDensity"] = "7"; }), "case 1: field 'gasDensity' is not a number"},
    BadInputRow{"null field",       "calc FILE",
        jsonCases([](nlohmann::json &c) { c[1]["massFlow"] = nullptr; }), "case 2: field 'massFlow' is not a number"},
    BadInputRow{"not an object",    "calc FILE", "[1, 2]", "case 1: expected an object"},
    BadInputRow{"table, bad JSON",  "calc --table FILE", "{", "malformed JSON"},
    BadInputRow{"CSV missing column", "calc --csv FILE", "massFlow,temperature\n1,2\n", "missing column 'gaugePressure'"},
    BadInputRow{"CSV text value",   "calc --csv FILE", csvCases("abc," + kThirteenOnes), ":3: field 'massFlow': 'abc' is not a finite number"},
    BadInputRow{"CSV empty value",  "calc --csv FILE", csvCases("," + kThirteenOnes), ":3: field 'massFlow': empty"},
    BadInputRow{"CSV infinite value", "calc --csv FILE", csvCases("inf," + kThirteenOnes), ":3: field 'massFlow'"},
    BadInputRow{"CSV decimal comma", "calc --csv FILE", csvCases("1;5," + kThirteenOnes), ":3: field 'massFlow'"},
    BadInputRow{"CSV two signs",    "calc --csv FILE", csvCases("+-5," + kThirteenOnes), ":3: field 'massFlow': '+-5' is not a finite number"},
    BadInputRow{"CSV not a number", "calc --csv FILE", csvCases("nan," + kThirteenOnes), ":3: field 'massFlow': 'nan' is not a finite number"},
    BadInputRow{"CSV hexadecimal",  "calc --csv FILE", csvCases("1," + kThirteenOnes.substr(0, 23) + ",0x1"), ":3: field 'gasMassFraction': '0x1'"},
    BadInputRow{"CSV overflow",     "calc --csv FILE", csvCases("1e999," + kThirteenOnes), ":3: field 'massFlow': '1e999'"},
    BadInputRow{"CSV unterminated quote", "calc --csv FILE", csvCases("\"1," + kThirteenOnes), ":3: unterminated quote"},
    BadInputRow{"CSV byte-order mark only", "calc --csv FILE", "\xef\xbb\xbf\r\n", "no header line"},
    BadInputRow{"CSV huge value",   "calc --csv FILE", csvCases(kHugeText + "x," + kThirteenOnes),
        ":3: field 'massFlow': '" + kHugeText.substr(0, 80) + "... (100001 bytes)' is not a finite number"},
    BadInputRow{"CSV huge quoted value", "calc --csv FILE", csvCases("\"" + kHugeText + "x\"," + kThirteenOnes),
        "... (100001 bytes)' is not a finite number"},
    BadInputRow{"JSON huge token",  "calc FILE", "[\"" + kHugeText,
        "last read: '\"" + kHugeText.substr(0, 78) + "... (100003 bytes)"},
    BadInputRow{"CSV short line",   "calc --csv FILE", csvCases(kThirteenOnes), ":3: 13 fields where the header has 14"},
    BadInputRow{"CSV empty input",  "calc --csv FILE", "", "no header line"},
    BadInputRow{"no such file",     "calc /nonexistent/cases.json", "", "cannot open"},
    BadInputRow{"unknown option",   "calc --xml FILE", "", "unknown option '--xml'"},
    BadInputRow{"two modes",        "calc --csv --table FILE", "", "choose one"},
    BadInputRow{"table needs FILE", "calc --table", "", "--table needs a FILE"},
    BadInputRow{"project needs FILE", "calc --project", "", "--project needs a value; try --help"},
    BadInputRow{"two input files",  "calc FILE FILE", "", "unexpected argument '"},
    BadInputRow{"unknown method",   "calc --methods dpFriedel,dpBeggsBrill FILE", "", "--methods takes names of the method library separated by commas, or all, not 'dpFriedel,dpBeggsBrill': unknown method 'dpBeggsBrill'; try --help"},
    BadInputRow{"method twice",     "calc --csv --methods holdupZivi,dpTran,holdupZivi FILE", "", "method 'holdupZivi' is given twice"},
    BadInputRow{"empty method",     "calc --methods dpTran,, FILE", "", "unknown method ''"},
    BadInputRow{"methods no list",  "calc FILE --methods", "", "--methods needs a value; try --help"},
    BadInputRow{"methods, project", "calc --project FILE --methods all", kOneLineProject, "--methods goes with"}
));
// clang-format on

// Installed, the program finds the reference database in ../share/corvane
// from its own folder, and says where it looked when the file is nowhere.
TEST_F(CalcCli, ReferenceDatabaseFoundInTheInstalledLayout)
{
    // The temporary folder path is made canonical before the expected message paths are built from
    // it.
    const fs::path root = fs::canonical(m_dir);
    const fs::path bin = root / "prefix" / "bin";
    const fs::path share = root / "prefix" / "share" / "corvane";
    const fs::path work = root / "work";
    for (const fs::path &folder : {bin, share, work})
        fs::create_directories(folder);
    // Only the program is copied, so at first no database lies in work, bin or share.
    fs::copy_file(CORVANE_CALC, bin / "corvane-calc");

    // The copy looks for the database in the folder it runs in, in its own bin folder and in
    // bin/../share/corvane, and the message names them in that order.
    for (const char *command : {"units Longitud", "pipes"}) {
        SCOPED_TRACE(command);
        const RunResult missing = runProgram(bin / "corvane-calc", work, command);
        EXPECT_EQ(missing.status, 2);
        EXPECT_NE(missing.err.find("Dbase_01.mdb was not found in " + work.string() + ", " + bin.string() +
                                   " and " + share.string() + "\n"),
                  std::string::npos)
            << missing.err;
    }

    // A database placed in share is found by the copy started from work.
    fs::copy_file(fs::path(CORVANE_CALC).parent_path() / "Dbase_01.mdb", share / "Dbase_01.mdb");
    const RunResult found = runProgram(bin / "corvane-calc", work, "units Longitud");
    EXPECT_EQ(found.status, 0) << found.err;
    // A tab-separated row for inches with its factor shows the table was read.
    EXPECT_NE(found.out.find("\tin\t0.0254\t"), std::string::npos) << found.out;
}

TEST_F(CalcCli, HugeBadValuesOnStandardInputAreQuotedByTheirStart)
{
    const RunResult csv = run("calc --csv -", csvCases(kHugeText + "x," + kThirteenOnes));
    EXPECT_EQ(csv.status, 2);
    EXPECT_NE(csv.err.find("... (100001 bytes)' is not a finite number"), std::string::npos)
        << csv.err.size();
    EXPECT_LT(csv.err.size(), 500u);

    // The line "m", a tab, 100000 nines and "x" is 100003 bytes, so the quote holds its first 80
    // bytes: m, the tab and 78 nines.
    const RunResult convert = run("convert", "m\t" + kHugeText + "x\n");
    EXPECT_EQ(convert.status, 2);
    // The line that fails still leaves an empty line on standard output.
    EXPECT_EQ(convert.out, "\n");
    EXPECT_NE(convert.err.find("got 'm\t" + kHugeText.substr(0, 78) + "... (100003 bytes)'"),
              std::string::npos)
        << convert.err.size();
    EXPECT_LT(convert.err.size(), 500u);
}

// Output that cannot be written is a failure of every command, with a message,
// whatever the command itself reported.
struct FullOutputRow {
    const char *args;  // "FILE" is replaced by a fixture of the command's input
    const char *input;
};

void PrintTo(const FullOutputRow &row, std::ostream *os)
{
    *os << row.args;
}

class CalcCliFullOutput : public CalcCli, public ::testing::WithParamInterface<FullOutputRow> {};

TEST_P(CalcCliFullOutput, ExitTwoWithAMessage)
{
    // Every write to /dev/full fails, so the test cannot run without that device.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    const FullOutputRow &row = GetParam();
    std::string args = row.args;
    if (const auto at = args.find("FILE"); at != std::string::npos) {
        // CSV commands get a line of fourteen ones, project and show commands get the one-line
        // project, and the others get the reference case as JSON.
        const std::string fixture =
            args.find("--csv") != std::string::npos ? csvCases(kThirteenOnes + ",1")
            : args.find("--project") != std::string::npos || args.rfind("show", 0) == 0
                ? kOneLineProject
                : toJson(kAirWater).dump();
        args.replace(at, 4, "'" + write("input", fixture).string() + "'");
    }
    // Standard output goes to /dev/full, so out is not read back.
    const RunResult r = run(args, row.input, "/dev/full");
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, CalcCliFullOutput, ::testing::Values(
    FullOutputRow{"calc FILE",           ""},
    FullOutputRow{"calc --csv FILE",     ""},
    FullOutputRow{"calc --table FILE",   ""},
    FullOutputRow{"calc --project FILE", ""},
    FullOutputRow{"show FILE",           ""},
    FullOutputRow{"convert in 1",        ""},
    FullOutputRow{"convert",             "in\t1\nft\t2\n"},
    FullOutputRow{"units",               ""},
    FullOutputRow{"units Longitud",      ""},
    FullOutputRow{"pipes",               ""},
    FullOutputRow{"pipes --csv",         ""},
    FullOutputRow{"size FILE",           ""},
    FullOutputRow{"turndown --nps 3 --schedule Sch40 FILE", ""},
    FullOutputRow{"--help",              ""}
));
// clang-format on

// A reference database without any magnitude table lists nothing: that is
// reported, not an empty success.
TEST_F(CalcCli, UnitsOnADatabaseWithoutTablesFails)
{
    write("Dbase_01.mdb", "");  // an empty file is an SQLite database with no table
    // Run in the scratch folder, the first place searched, so this empty file is the database the
    // program uses.
    const RunResult r = run("units", "", "", m_dir.string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("holds no magnitude table"), std::string::npos) << r.err;
}

TEST_F(CalcCli, HelpNamesEveryInputWithItsUnit)
{
    const RunResult r = run("calc --help");
    EXPECT_EQ(r.status, 0);
    for (const auto &field : kInputFields) {
        const auto at = r.out.find(std::string(field.name));
        ASSERT_NE(at, std::string::npos) << field.name;
        // The unit must stand on the same line as the field name, searched from its first
        // occurrence to the end of that line.
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_NE(line.find(std::string(field.siUnit)), std::string::npos) << line;
    }
    for (const auto name : kResultFieldNames)
        EXPECT_NE(r.out.find(std::string(name)), std::string::npos) << name;
}

// --methods adds the library's values after the usual results, in the
// order asked, each the library's own bits, and leaves the usual results as
// they are without it.
TEST_F(CalcCli, MethodsAddTheLibrarysValuesAfterTheUsualResults)
{
    const std::vector<CaseInputs> cases{kAirWater, withGasFraction(0), withGasFraction(0.2)};
    const std::vector<Method> asked{Method::holdupZivi, Method::dpKimMudawar, Method::dpFriedel};
    const fs::path json = write(
        "cases.json", nlohmann::json::array({toJson(cases[0]), toJson(cases[1]), toJson(cases[2])}).dump());
    const RunResult plain = run("calc '" + json.string() + "'");
    // Spaces around the names are accepted, and the option may follow the file.
    const RunResult with =
        run("calc '" + json.string() + "' --methods ' holdupZivi,dpKimMudawar ,dpFriedel'");
    ASSERT_EQ(with.status, 0) << with.err;
    const auto plainArray = nlohmann::json::parse(plain.out);
    const auto array = nlohmann::json::parse(with.out);
    ASSERT_EQ(array.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // The asked members are checked and removed; what remains must equal the run without
        // --methods, so the usual results are untouched.
        nlohmann::json usual = array[i];
        for (const Method m : asked) {
            const std::string name(methodInfo(m).name);
            const std::optional<double> expected = EvaluateMethod(m, cases[i]);
            ASSERT_TRUE(usual.contains(name)) << name;
            if (expected) {
                EXPECT_EQ(usual[name].get<double>(), *expected) << name;
            } else {
                EXPECT_TRUE(usual[name].is_null()) << name;
            }
            usual.erase(name);
        }
        EXPECT_EQ(usual, plainArray[i]);
    }
    // Members in the order asked, after the usual ones.
    const std::size_t govier = with.out.find("\"govierPoint\"");
    const std::size_t zivi = with.out.find("\"holdupZivi\"");
    const std::size_t kim = with.out.find("\"dpKimMudawar\"");
    EXPECT_TRUE(govier < zivi && zivi < kim && kim < with.out.find("\"dpFriedel\"")) << with.out;
    // The case without gas has no Kim-Mudawar value, and the usual results
    // are all there.
    EXPECT_TRUE(array[1]["dpKimMudawar"].is_null());

    // CSV, every method: a column of each after govierY, in catalogue order;
    // an input column named like one of them is dropped, the others carried.
    std::string csv = "dpFriedel," + csvHeaderShuffled();
    for (std::size_t i = 0; i < cases.size(); ++i)
        csv += "stale," + csvRowShuffled(cases[i], "n" + std::to_string(i));
    const fs::path file = write("cases.csv", csv);
    // all asks for every method, and two jobs must not change the layout.
    const RunResult batch = run("calc --csv '" + file.string() + "' --methods all --jobs 2");
    ASSERT_EQ(batch.status, 0) << batch.err;
    const auto rows = splitCsv(batch.out);
    ASSERT_EQ(rows.size(), cases.size() + 1);
    // 39, the usual columns; the method columns follow in kMethods order.
    const std::size_t first = 1 + 14 + 18 + 6;  // name, inputs, results, status
    ASSERT_EQ(rows[0].size(), first + kMethods.size());
    EXPECT_EQ(rows[0][0], "name");
    EXPECT_EQ(rows[0][first - 1], "govierY");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(rows[i + 1].size(), rows[0].size());
        for (std::size_t k = 0; k < kMethods.size(); ++k) {
            EXPECT_EQ(rows[0][first + k], kMethods[k].name);
            const std::optional<double> expected = EvaluateMethod(kMethods[k].method, cases[i]);
            const std::string &text = rows[i + 1][first + k];
            if (expected) {
                EXPECT_EQ(std::stod(text), *expected) << kMethods[k].name << " line " << i;
            } else {
                EXPECT_EQ(text, "") << kMethods[k].name << " line " << i;
            }
        }
    }

    // The table: a heading for each kind, each method by its caption.
    const RunResult table = run("calc --table '" + json.string() + "' --methods dpFriedel,holdupZivi");
    ASSERT_EQ(table.status, 0) << table.err;
    for (const char *text : {"Library: friction", "Friedel", "Library: liquid volume", "Zivi"})
        EXPECT_NE(table.out.find(text), std::string::npos) << text;
}

TEST_F(CalcCli, TableShowsEveryMethodForAPerson)
{
    // The example file of the project, laid out for reading.
    const RunResult r = run("calc --table '" CORVANE_EXAMPLES "/air-water.json'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char *text : {"Line 1: Air-water", "VDI - Horizontal", "Lockhart-Martinelli", "78.77", "7.877",
                             "Hughmark", "34.48", "Slug", "Intermitent", "Plug", "Line 2"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
}

}  // namespace
}  // namespace corvane::engine

namespace corvane::engine {
namespace {

// Enough lines for several chunks of the batch, with failing cases spread
// through them (no gas, no liquid, no diameter) and quoted names; `badLine`
// (counted from 1, the header being line 1) gets a gas fraction that is not
// a number.
std::string ManyLinesCsv(int lines, int badLine)
{
    // A name column first, then the inputs in kInputFields order.
    std::string text = "name";
    for (const auto &field : kInputFields)
        text += "," + std::string(field.name);
    text += '\n';
    for (int i = 0; i < lines; ++i) {
        CaseInputs in = kAirWater;
        in.massFlow = 0.05 + 0.001 * (i % 5000);
        in.innerDiameter = i % 11 == 0 ? 0 : 0.02 + 0.00001 * (i % 3000);
        in.gasMassFraction = i % 7 == 0 ? 0 : i % 13 == 0 ? 1 : 0.0001 * (1 + i % 9000);
        text += "\"line, " + std::to_string(i) + "\"";
        for (const auto &field : kInputFields) {
            std::ostringstream value;
            value.precision(17);
            value << in.*field.member;
            text += ',' + (i + 2 == badLine && field.name == "gasMassFraction" ? "0.0x" : value.str());
        }
        text += '\n';
    }
    return text;
}

struct JobsRow {
    const char *name;
    bool standardInput;
    int badLine;  // 0 for none
};

void PrintTo(const JobsRow &row, std::ostream *os)
{
    *os << row.name;
}

class CalcCliJobs : public CalcCli, public ::testing::WithParamInterface<JobsRow> {};

// Every number of jobs writes the bytes one job writes, also when a bad line
// ends the run in the middle of a chunk.
TEST_P(CalcCliJobs, OutputIdenticalToOneJob)
{
    const JobsRow &row = GetParam();
    // Two chunks and a part of a third.
    const int lines = int(2 * tools::kCsvChunkRecords) + 3000;
    const std::string csv = ManyLinesCsv(lines, row.badLine);
    const fs::path file = write("lines.csv", csv);
    // The same bytes are given on standard input or as a file, with the jobs option appended.
    const auto runWith = [&](const std::string &jobs) {
        return row.standardInput ? run("calc --csv - " + jobs, csv)
                                 : run("calc --csv '" + file.string() + "' " + jobs);
    };
    const RunResult one = runWith("--jobs 1");
    EXPECT_EQ(one.status, row.badLine ? 2 : 0) << one.err;
    // Counting line breaks counts records, since no name here holds one.
    const std::size_t rows = std::count(one.out.begin(), one.out.end(), '\n');
    if (!row.badLine)
        EXPECT_EQ(rows, std::size_t(lines) + 1);
    else if (row.standardInput)
        EXPECT_EQ(rows, std::size_t(row.badLine - 1));  // the header and every line before the bad one
    else
        EXPECT_EQ(rows, 0u);  // a file is checked before anything is written
    // The empty option leaves the default number of jobs.
    for (const std::string jobs : {"--jobs 2", "--jobs 5", ""}) {
        SCOPED_TRACE(jobs);
        const RunResult many = runWith(jobs);
        // Status, message and every output byte must match the single-job run.
        EXPECT_EQ(many.status, one.status);
        EXPECT_EQ(many.err, one.err);
        EXPECT_TRUE(many.out == one.out);  // not printed: megabytes
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Batches, CalcCliJobs, ::testing::Values(
    JobsRow{"File",                        false, 0},
    JobsRow{"StandardInput",               true,  0},
    JobsRow{"FileWithABadLine",            false, int(tools::kCsvChunkRecords) + 12345},
    JobsRow{"StandardInputWithABadLine",   true,  int(tools::kCsvChunkRecords) + 12345}));
// clang-format on

TEST_F(CalcCli, JobsTakesAWholeNumberAndGoesWithTheBatchModes)
{
    const fs::path file = write("lines.csv", ManyLinesCsv(3, 0));
    // 0 and 1025 lie outside 1 to 1024, and 1.5 and x are not whole numbers.
    for (const std::string value : {"0", "1.5", "x", "1025"}) {
        const RunResult r = run("calc --csv '" + file.string() + "' --jobs " + value);
        EXPECT_EQ(r.status, 2) << value;
        EXPECT_EQ(r.err, "corvane-calc calc: --jobs takes a whole number of threads from 1 to 1024, not '" +
                             value + "'; try --help\n");
    }
    const RunResult none = run("calc --csv '" + file.string() + "' --jobs");
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "corvane-calc calc: --jobs needs a value; try --help\n");
    // JSON input refuses --jobs, even with a valid value.
    const RunResult json = run("calc --jobs 2 '" + file.string() + "'");
    EXPECT_EQ(json.status, 2);
    EXPECT_NE(json.err.find("--jobs goes with --csv or --project"), std::string::npos) << json.err;
}

}  // namespace
}  // namespace corvane::engine
