// The lowest layer of the DXF reader: a DXF file is a sequence of pairs of lines, a
// group code (an integer that says what the value is) and a value. This reader walks
// the pairs of a text held in memory, keeping the line numbers for messages.
//
// Lines may end with CR LF, LF or CR. Blanks around a group code and around numeric
// values are ignored; text values keep their leading blanks.
#pragma once

#include <string>
#include <string_view>

namespace norvak::dxf {

// Why a DXF file cannot be read: a text id of the reason, the line (1-based, 0 when no
// line applies) and a detail shown after the reason (a quoted line, an entity name).
struct DxfFailure
{
    int reason = 0;
    int line = 0;
    std::string detail;
};

// Text ids of the reasons.
namespace DxfReason {
inline constexpr int kBinary = 5800;
inline constexpr int kDwg = 5801;
inline constexpr int kNotDxf = 5802;
inline constexpr int kTruncated = 5803;
inline constexpr int kBadCode = 5804;
inline constexpr int kBadNumber = 5805;
inline constexpr int kTooLarge = 5806;
inline constexpr int kTooDeep = 5807;
inline constexpr int kRecursive = 5808;
inline constexpr int kFileTooBig = 5809;
inline constexpr int kMissingData = 5810;
inline constexpr int kBadCount = 5811;
inline constexpr int kNoFile = 5815;
} // namespace DxfReason

class GroupReader
{
public:
    explicit GroupReader(std::string_view text) : text_(text) {}

    // Moves to the next pair; false at the end of the text. Throws DxfFailure when the
    // code line is not an integer or the value line is missing.
    bool next();
    // The next call of next() gives the current pair again.
    void back() { repeat_ = true; }

    int code() const { return code_; }
    // The value line without its line end.
    std::string_view value() const { return value_; }
    // The value without blanks around it.
    std::string_view trimmed() const;
    // Line number of the current pair's code line.
    int line() const { return codeLine_; }
    // Number of the last line read (the last line of the file once next() gave false).
    int lastLine() const { return nextLine_ - 1; }
    // The current pair is "0" followed by `name`.
    bool is(std::string_view name) const { return code_ == 0 && trimmed() == name; }

    // The value as a number; throws DxfFailure (bad number, on the value's line).
    double real() const;
    // The value as an integer (a number with decimals is cut to its integer part, and
    // values beyond +-2^31 are held at the limits); throws DxfFailure.
    int integer() const;

private:
    bool readLine(std::string_view& line);

    std::string_view text_;
    size_t pos_ = 0;
    int nextLine_ = 1;
    int code_ = 0;
    std::string_view value_;
    int codeLine_ = 0;
    bool repeat_ = false;
};

} // namespace norvak::dxf
