/*
 * Opens the input once: standard input for "-" or an empty path, otherwise the file in binary
 * mode, leaving the stream unset when the file cannot be opened.
 */
#include "tools/calcinput.h"

namespace corvane::tools {

CalcInput::CalcInput(const std::string &path, std::istream &standardInput) : m_path(path.empty() ? "-" : path)
{
    if (m_path == "-") {
        m_stream = &standardInput;
    } else {
        m_file = std::make_unique<std::ifstream>(m_path, std::ios::binary);
        if (*m_file)
            m_stream = m_file.get();
    }
}

bool CalcInput::rewind()
{
    if (!m_file)
        return false;
    m_file->clear();
    m_file->seekg(0);
    return static_cast<bool>(*m_file);
}

}  // namespace corvane::tools
