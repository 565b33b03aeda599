// corvane-calc calc on any JSON or CSV input, read from a file and from
// standard input: both give the same exit status and messages, and the same
// output when they succeed (on a failure the file run writes nothing, as it
// checks the whole file first). Successful JSON output is valid JSON with one
// result per case, successful CSV output has the header's columns on every row.
//
// CSV runs on every core give what one job gives.
//
// Input: the first byte picks the mode (JSON, CSV, table), the rest is the
// content.

#include <algorithm>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/fuzz/fuzzcheck.h"
#include "tools/commands.h"
#include "units/csvtext.h"

using namespace corvane;
using fuzz::Check;

namespace {

struct Run {
    int status = 0;
    std::string out;
    std::string err;
};

Run Calc(const tools::Args &args, const std::string &standardInput)
{
    std::istringstream in(standardInput);
    std::ostringstream out;
    std::ostringstream err;
    Run run;
    run.status = tools::runCalc(args, {in, out, err});
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The messages of a file run as a standard-input run words them: each names
// its input right after the command's prefix.
std::string AsStandardInput(const std::string &messages, const std::string &path)
{
    const std::string fileName = "corvane-calc calc: " + path;
    std::istringstream lines(messages);
    std::string result;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(fileName, 0) == 0)
            line.replace(0, fileName.size(), "corvane-calc calc: <stdin>");
        result += line + '\n';
    }
    return result;
}

void CheckJsonOutput(const std::string &content, const std::string &out)
{
    const nlohmann::json input = nlohmann::json::parse(content);
    const nlohmann::json output = nlohmann::json::parse(out, nullptr, false);
    Check(!output.is_discarded() && output.is_array(), "JSON output is a JSON array");
    Check(output.size() == (input.is_array() ? input.size() : 1), "one result per case");
}

// The output read back by the CSV reader: quoted names may hold commas and
// line breaks, so records are counted as a spreadsheet reads them.
void CheckCsvOutput(const std::string &out)
{
    std::istringstream in(out);
    units::CsvReader reader(in);
    Check(reader.next() == units::CsvReader::Status::Record, "CSV output has a header");
    const std::size_t columns = reader.fields().size();
    units::CsvReader::Status status;
    while ((status = reader.next()) == units::CsvReader::Status::Record)
        Check(reader.fields().size() == columns, "every CSV row has the header's columns");
    Check(status == units::CsvReader::Status::End, "CSV output reads to its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string content(fuzz::Bytes(data + 1, size - 1));
    tools::Args options;
    switch (data[0] % 3) {
    case 1:
        options = {"--csv"};
        break;
    case 2:
        options = {"--table"};
        break;
    default:
        break;
    }

    static fuzz::MemoryFile file;
    const std::string &path = file.hold(content);
    tools::Args fromFile = options;
    fromFile.push_back(path);
    tools::Args fromStandardInput = options;
    fromStandardInput.push_back("-");

    const Run byFile = Calc(fromFile, "");
    const Run byStream = Calc(fromStandardInput, content);
    Check(byFile.status == byStream.status, "file and standard input give the same status");
    Check(AsStandardInput(byFile.err, path) == AsStandardInput(byStream.err, "<stdin>"),
          "file and standard input give the same messages");
    if (!options.empty() && options.front() == "--csv") {
        tools::Args oneJob = fromStandardInput;
        oneJob.insert(oneJob.end(), {"--jobs", "1"});
        const Run single = Calc(oneJob, content);
        Check(single.status == byStream.status && single.out == byStream.out && single.err == byStream.err,
              "one job and every core give the same run");
    }
    Check(byFile.status == 0 || byFile.status == 2, "status 0 or 2");
    Check((byFile.status == 0) == byFile.err.empty(), "a message exactly when the input is refused");
    if (byFile.status != 0) {
        Check(byFile.out.empty(), "a refused file writes nothing");
        return 0;
    }
    Check(byFile.out == byStream.out, "file and standard input give the same output");
    if (options.empty())
        CheckJsonOutput(content, byFile.out);
    else if (options.front() == "--csv")
        CheckCsvOutput(byFile.out);
    return 0;
}
