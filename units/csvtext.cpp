#include "units/csvtext.h"

namespace corvane::units {

bool CsvReader::readLine()
{
    if (!std::getline(m_in, m_line))
        return false;
    ++m_lineNumber;
    if (m_lineNumber == 1 && m_line.starts_with("\xEF\xBB\xBF"))
        m_line.erase(0, 3);
    if (!m_line.empty() && m_line.back() == '\r')
        m_line.pop_back();
    return true;
}

CsvReader::Status CsvReader::next()
{
    m_fields.clear();
    m_bounds.clear();
    m_text.clear();
    do {
        if (!readLine())
            return m_in.bad() ? Status::ReadError : Status::End;
    } while (m_line.find_first_not_of(" \t") == std::string::npos);
    m_recordLine = m_lineNumber;

    enum class State { Start, Unquoted, Quoted, QuoteInQuoted } state = State::Start;
    std::size_t fieldStart = 0;
    const auto endField = [&] {
        m_bounds.emplace_back(fieldStart, m_text.size() - fieldStart);
        fieldStart = m_text.size();
        state = State::Start;
    };
    for (;;) {
        const std::string_view line(m_line);
        std::size_t pos = 0;
        while (pos < line.size()) {
            const char c = line[pos];
            switch (state) {
            case State::Start:
                if (c == '"') {
                    m_text.resize(fieldStart);  // the spaces before the quote
                    state = State::Quoted;
                    ++pos;
                    continue;
                }
                if (c != ' ')
                    state = State::Unquoted;
                break;
            case State::QuoteInQuoted:
                if (c == '"') {  // a doubled quote
                    m_text += '"';
                    state = State::Quoted;
                    ++pos;
                    continue;
                }
                state = State::Unquoted;  // the field was closed; keep what follows
                break;
            case State::Quoted: {
                const std::size_t quote = line.find('"', pos);
                const std::size_t end = quote == std::string_view::npos ? line.size() : quote;
                m_text.append(line.substr(pos, end - pos));
                pos = end;
                if (quote != std::string_view::npos) {
                    state = State::QuoteInQuoted;
                    ++pos;
                }
                continue;
            }
            case State::Unquoted:
                break;
            }
            // Start (a space) or Unquoted: plain text up to the next comma.
            if (c == ',') {
                endField();
                ++pos;
                continue;
            }
            const std::size_t comma = line.find(',', pos);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            if (state == State::Start) {
                m_text += c;  // a space; the field may still turn out to be quoted
                ++pos;
            } else {
                m_text.append(line.substr(pos, end - pos));
                pos = end;
            }
        }
        if (state != State::Quoted)
            break;
        // The line break belongs to the quoted field.
        if (!readLine())
            return m_in.bad() ? Status::ReadError : Status::UnterminatedQuote;
        m_text += '\n';
    }
    endField();

    m_fields.reserve(m_bounds.size());
    for (const auto &[start, length] : m_bounds)
        m_fields.emplace_back(m_text.data() + start, length);
    return Status::Record;
}

void AppendCsvField(std::string &out, std::string_view text)
{
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendTextField(std::string &out, std::string_view text, TextForm form)
{
    if (form == TextForm::Csv) {
        AppendCsvField(out, text);
        return;
    }
    for (const char c : text)
        out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

char FieldSeparator(TextForm form)
{
    return form == TextForm::Csv ? ',' : '\t';
}

std::string_view TrimCellSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace corvane::units
