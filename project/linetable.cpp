#include "project/linetable.h"

#include <algorithm>
#include <cmath>

namespace corvane::project {

std::vector<std::string> LineTable::names() const
{
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(m_count));
    for (int r = 0; r < m_count; ++r)
        result.push_back(m_rows[r].name());
    return result;
}

std::vector<LineRecord> LineTable::lines() const
{
    return {m_rows.begin(), m_rows.begin() + m_count};
}

DefineResult LineTable::define(const LineRecord &line)
{
    const std::string name = line.name();
    int target = -1;
    for (int i = 0; i < m_count; ++i) {
        if (m_rows[i].name() == name)
            target = i;  // a later equal entry wins
    }
    DefineStatus status = DefineStatus::Updated;
    if (target < 0) {
        if (m_count >= kMaxLines)
            return {DefineStatus::TableFull, -1};
        target = m_count++;
        status = DefineStatus::Appended;
    }
    m_rows[target] = line;
    return {status, target};
}

RemoveResult LineTable::remove(const std::string &name, int selectedIndex)
{
    if (selectedIndex < 0)
        return {RemoveStatus::NothingSelected, -1};
    for (int i = 0; i < m_count; ++i) {
        if (m_rows[i].name() != name)
            continue;
        // Rows i+1..49 move up one; row 49 keeps its content.
        std::copy(m_rows.begin() + i + 1, m_rows.end(), m_rows.begin() + i);
        --m_count;
        return {RemoveStatus::Removed, i};
    }
    return {RemoveStatus::NotFound, -1};
}

std::optional<LineView> LineTable::show(int r) const
{
    if (r < 0 || r >= m_count)
        return std::nullopt;
    return m_rows[r].view();
}

void LineTable::clearAll()
{
    m_rows.fill(LineRecord::cleared());
    m_count = 0;
}

int LineTable::load(const std::vector<LineRecord> &records)
{
    clearAll();
    const int taken = static_cast<int>(std::min<std::size_t>(records.size(), kMaxLines));
    std::copy_n(records.begin(), taken, m_rows.begin());
    m_count = taken;
    return taken;
}

std::string MadeUpLineName(float random01)
{
    // Whole number of 1000 * r in single precision, kept within 0..999.
    const float scaled = std::floor(1000.0f * random01);
    const int number = std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, 0.0f, 999.0f)) : 0;
    return "Line # " + std::string(" ") + std::to_string(number);
}

float LineNameRandom::next()
{
    // The top 24 bits of a 32-bit draw scaled by 2^-24: exactly representable
    // in a float and always below 1.
    return static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace corvane::project
