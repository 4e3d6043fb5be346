#include "core/dxf/DxfGroups.h"

#include "core/app/Numbers.h"
#include "core/app/Strings.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace norvak::dxf {

namespace {

// A line as it may be quoted in a message: at most 40 characters.
std::string quoted(std::string_view line)
{
    std::string s(line.substr(0, 40));
    if (line.size() > 40) {
        s += "...";
    }
    return "\"" + s + "\"";
}

} // namespace

bool GroupReader::readLine(std::string_view& line)
{
    if (pos_ >= text_.size()) {
        return false;
    }
    const size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
        line = text_.substr(pos_);
        pos_ = text_.size();
    } else {
        line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
            ++pos_;
        }
    }
    ++nextLine_;
    return true;
}

bool GroupReader::next()
{
    if (repeat_) {
        repeat_ = false;
        return true;
    }
    std::string_view codeText;
    // Blank lines between pairs (some writers end the file with several) are passed over.
    do {
        codeLine_ = nextLine_;
        if (!readLine(codeText)) {
            return false;
        }
    } while (TrimBlanks(codeText).empty() && pos_ < text_.size());
    const std::string_view t = TrimBlanks(codeText);
    if (t.empty()) {
        return false;
    }
    long long code = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), code);
    if (ec != std::errc() || end != t.data() + t.size() || code < -5 || code > 1071) {
        throw DxfFailure{DxfReason::kBadCode, codeLine_, quoted(codeText)};
    }
    code_ = static_cast<int>(code);
    if (!readLine(value_)) {
        throw DxfFailure{DxfReason::kTruncated, lastLine(), {}};
    }
    return true;
}

std::string_view GroupReader::trimmed() const
{
    return TrimBlanks(value_);
}

double GroupReader::real() const
{
    double v = 0;
    if (!TryParseDouble(value_, v)) {
        throw DxfFailure{DxfReason::kBadNumber, codeLine_ + 1, quoted(value_)};
    }
    return v;
}

int GroupReader::integer() const
{
    const std::string_view t = trimmed();
    long long v = 0;
    const char* first = t.data();
    if (!t.empty() && t.front() == '+') {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    if (ec == std::errc() && end == t.data() + t.size() && first != end) {
        return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    }
    // Some writers put integers with decimals ("1.0").
    const double d = real();
    return static_cast<int>(std::clamp<double>(std::trunc(d), INT_MIN, INT_MAX));
}

} // namespace norvak::dxf
