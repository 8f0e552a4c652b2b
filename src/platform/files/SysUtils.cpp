/*
 * Converts between integers and text. TryStrToInt strips the outer spaces, then one sign, then
 * "$", in that order, and gathers the remaining digits into a 64-bit magnitude; value is written
 * only on success. StrToInt calls it and turns false into an Error, so both accept the same forms.
 */
#include "platform/files/SysUtils.h"

#include <limits>
#include <string_view>

#include "platform/files/Error.h"

namespace {

std::string_view trimBlanks(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int digitValue(char c, int base)
{
    int value = 16;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // The starting 16 is a digit in neither base, so an unknown character gives -1, as does 'a'
    // (10) in base 10.
    return value < base ? value : -1;
}

}  // namespace

std::string IntToStr(int64_t value) { return std::to_string(value); }

bool TryStrToInt(const std::string& text, int32_t& value)
{
    std::string_view rest = trimBlanks(text);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    // Only "$" marks hexadecimal: a "0x" form would let the numeric edit's leading-zero rule turn a pasted
    // "0x10" into "x10", which no later conversion accepts.
    if (rest.starts_with('$')) {
        base = 16;
        rest.remove_prefix(1);
    }
    if (rest.empty())
        return false;

    // The magnitude may reach 2^31 only for a negative number.
    const int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
    int64_t magnitude = 0;
    for (const char c : rest) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the magnitude stays far from overflowing 64 bits however
        // long the text is. "$80000000" stops here at 2147483648, while "-$80000000" passes.
        if (magnitude > limit)
            return false;
    }
    value = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}

int32_t StrToInt(const std::string& text)
{
    int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw Error("'" + text + "' is not a valid integer value");
    return value;
}
