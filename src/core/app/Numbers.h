// The one number parser and the one number formatter of the program.
// Parsing accepts "," and "." alike as decimal separator and never depends on the
// process locale (Qt sets the C library locale from the environment). Displayed
// numbers use the decimal separator of the interface language; files keep their
// own fixed formats and do not come through here.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace norvak {

// Raised by ParseNumber for a text that is not a number.
class NumberFormatError : public std::runtime_error
{
public:
    explicit NumberFormatError(const std::string& text);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Reads a decimal number written with "," or "." as separator (the first of each is
// taken as the separator), with optional blanks around it, optional sign and
// exponent. The result is rounded to single precision. Throws NumberFormatError.
float ParseNumber(std::string_view text);

// Non-throwing form: false when the text is not a number (value unchanged).
bool TryParseNumber(std::string_view text, float& value);

// The lenient reading of table cells and dialog fields: the number the text starts
// with ("12,5 m" gives 12.5, "7x" gives 7), else 0. Never throws.
double LeadingNumber(std::string_view text);

// Double-precision variant for readers that keep doubles (same rules, no rounding
// to single precision).
bool TryParseDouble(std::string_view text, double& value);

// How many whole steps of `step` fit into `length` (both > 0): the integer part of
// length / step, except that a quotient within a small relative tolerance of an integer
// counts as that integer. Steps are single-precision values rounded from length / n, so
// the exact quotient n can come out as n - 0.0000003 and must not lose the last step.
// 0 when step is not positive or the quotient is not finite; at most `limit`.
int StepCount(double length, double step, int limit = 1000000);

// Decimal separator of an interface language: "," for Spanish (1), Catalan (3)
// and French (4), "." for English (2) and anything else.
char DecimalSeparatorFor(int language);

// `value` with `decimals` digits after the separator of `language`, like the
// display patterns "0", "0.0", "0.00". A result that rounds to zero shows no sign.
std::string FormatNumber(double value, int decimals, int language);

// The same with the point, for texts that must not depend on the language.
std::string FormatFixed(double value, int decimals);

// `value` in the general form (only the digits it needs: "2,5", "150", "0,035"), with
// the decimal separator of `language`; the way dialog fields show stored numbers.
std::string FormatGeneral(double value, int language);

} // namespace norvak
