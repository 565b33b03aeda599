#include "ui/shownnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace corvane::ui {

QString ShownNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    const double magnitude = std::fabs(value);
    int decimals = 0;
    if (magnitude > 0 && magnitude < 1000)
        decimals = std::min(9, 3 - int(std::floor(std::log10(magnitude))));
    return QString::number(value, 'f', decimals);
}

QString FullNumber(double value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? QString::fromLatin1(buffer, int(end - buffer)) : QString();
}

}  // namespace corvane::ui
