#include "core/app/DatPry.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <fmt/format.h>

namespace norvak {

std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::string ShortDateText(int year, int month, int day)
{
    return fmt::format("{:02}/{:02}/{:04}", day, month, year);
}

std::string TodayShortDateText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ShortDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool ParseShortDate(std::string_view text, int& year, int& month, int& day)
{
    int parts[3] = {};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        const auto [next, ec] = std::from_chars(p, end, parts[i]);
        const auto digits = next - p;
        if (ec != std::errc() || (i < 2 ? digits < 1 || digits > 2 : digits != 4)) {
            return false;
        }
        p = next;
        if (i < 2) {
            if (p == end || (*p != '/' && *p != '-' && *p != '.')) {
                return false;
            }
            ++p;
        }
    }
    if (p != end) {
        return false;
    }
    const std::chrono::year_month_day ymd{std::chrono::year(parts[2]), std::chrono::month(unsigned(parts[1])),
                                          std::chrono::day(unsigned(parts[0]))};
    if (!ymd.ok()) {
        return false;
    }
    day = parts[0];
    month = parts[1];
    year = parts[2];
    return true;
}

} // namespace norvak
