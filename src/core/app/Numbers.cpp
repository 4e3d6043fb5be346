#include "core/app/Numbers.h"

#include "core/app/Strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace norvak {

NumberFormatError::NumberFormatError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid number"), text_(text)
{
}

bool TryParseDouble(std::string_view text, double& value)
{
    std::string s(TrimBlanks(text));
    // The first comma and then the first point become the separator.
    if (const auto c = s.find(','); c != std::string::npos) {
        s[c] = '.';
    }
    if (!s.empty() && s.front() == '+') {
        s.erase(0, 1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
            return false;
        }
    }
    if (s.empty()) {
        return false;
    }
    double v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool TryParseNumber(std::string_view text, float& value)
{
    double v = 0;
    if (!TryParseDouble(text, v)) {
        return false;
    }
    if (std::fabs(v) > 3.4028234663852886e38) {
        return false;
    }
    value = static_cast<float>(v);
    return true;
}

float ParseNumber(std::string_view text)
{
    float v = 0;
    if (!TryParseNumber(text, v)) {
        throw NumberFormatError(std::string(text));
    }
    return v;
}

int StepCount(double length, double step, int limit)
{
    const double q = length / step;
    if (!(step > 0) || !std::isfinite(q) || q <= 0) {
        return 0;
    }
    // Two float roundings (the step and the length) put the quotient at most a few parts
    // in 10^7 from the intended integer; 10^-5 is far above that and far below any real
    // fraction of a step. The absolute cap keeps long counts from rounding up a real part.
    const double nearest = std::round(q);
    const double tolerance = std::min(1e-5 * nearest, 1e-3);
    const double n = std::fabs(q - nearest) <= tolerance ? nearest : std::floor(q);
    return static_cast<int>(std::min(n, static_cast<double>(limit)));
}

char DecimalSeparatorFor(int language)
{
    return (language == 1 || language == 3 || language == 4) ? ',' : '.';
}

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return "-";
    }
    if (decimals < 0) {
        decimals = 0;
    }
    std::string s = fmt::format("{:.{}f}", value, decimals);
    // "-0.00" reads as a negative figure; show it as zero.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) {
        s.erase(0, 1);
    }
    return s;
}

std::string FormatNumber(double value, int decimals, int language)
{
    std::string s = FormatFixed(value, decimals);
    if (const auto p = s.find('.'); p != std::string::npos) {
        s[p] = DecimalSeparatorFor(language);
    }
    return s;
}

std::string FormatGeneral(double value, int language)
{
    std::string s = fmt::format("{:.15g}", value == 0 ? 0.0 : value);
    const char separator = DecimalSeparatorFor(language);
    std::replace(s.begin(), s.end(), '.', separator);
    return s;
}

double LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        return i - from;
    };
    std::size_t count = digits();
    if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') &&
        std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
        ++i;
        count += digits();
    }
    double v = 0;
    if (count == 0 || !TryParseDouble(text.substr(start, i - start), v)) {
        return 0;
    }
    return v;
}

} // namespace norvak
