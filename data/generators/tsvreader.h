#pragma once
// The one reader of the tab-separated text sources in data/ (units.tsv,
// presets.tsv), shared by the build-time generators.
//
// A source is UTF-8 text, one record per line, columns separated by single
// tabs. Blank lines and lines starting with '#' are comments. A trailing
// carriage return (a file saved on Windows) is dropped.

#include <fstream>
#include <string>
#include <vector>

namespace corvane::data {

struct TsvRecord {
    int lineNumber = 0;  // 1-based, for messages "file:line: ..."
    std::vector<std::string> fields;
};

// The columns of one line; a line without tabs is one column.
inline std::vector<std::string> SplitTabs(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// Every record of the file at `path`, comments skipped. False with a message
// in `error` when the file cannot be opened.
inline bool ReadTsv(const std::string &path, std::vector<TsvRecord> &records, std::string &error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        records.push_back({number, SplitTabs(line)});
    }
    return true;
}

}  // namespace corvane::data
