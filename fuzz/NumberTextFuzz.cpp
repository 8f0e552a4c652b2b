// The number conversions against plain models of their rules: StrToInt and TryStrToInt agree with each
// other and with a model of the decimal and "$" forms; HexToInt and BinToInt wrap in 32 bits over every
// character; each formatter's text reads back as its value.
#include <cstring>

#include "FuzzInput.h"
#include "controls/acUtils.h"
#include "platform/files/Error.h"
#include "platform/files/SysUtils.h"

namespace {

// Spaces around, a sign, then decimal digits or "$" and hexadecimal digits; the value within 32 bits.
bool modelStrToInt(const std::string& text, int32_t& value)
{
    size_t first = 0, last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    bool negative = false;
    if (first < last && (text[first] == '+' || text[first] == '-'))
        negative = text[first++] == '-';
    int base = 10;
    if (first < last && text[first] == '$') {
        base = 16;
        ++first;
    }
    if (first == last)
        return false;
    const std::string digits = base == 10 ? "0123456789" : "0123456789abcdefABCDEF";
    int64_t magnitude = 0;
    for (size_t i = first; i < last; ++i) {
        const size_t at = digits.find(text[i]);
        if (at == std::string::npos)
            return false;
        magnitude = magnitude * base + (at < 16 ? at : at - 6);
        if (magnitude > (int64_t{1} << 40))
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

int32_t modelHexToInt(const std::string& text)
{
    uint32_t result = 0, weight = 1;
    for (size_t i = text.size(); i-- > 0;) {
        const auto c = static_cast<unsigned char>(text[i]);
        uint32_t digit;
        if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            digit = c <= '9' ? c - 48u : c - 55u;
        result += digit * weight;
        weight *= 16;
    }
    return static_cast<int32_t>(result);
}

int32_t modelBinToInt(const std::string& text)
{
    uint32_t result = 0, weight = 1;
    for (size_t i = text.size(); i-- > 0;) {
        if (text[i] == '1')
            result += weight;
        weight *= 2;
    }
    return static_cast<int32_t>(result);
}

std::string shownNumber(int64_t n) { return std::to_string(n); }

void checkStrToInt(const std::string& text)
{
    int32_t expected = 0;
    const bool valid = modelStrToInt(text, expected);
    int32_t tried = 0;
    const bool triedValid = TryStrToInt(text, tried);
    if (triedValid != valid)
        reportMismatch(("TryStrToInt accepts '" + text + "'").c_str(), valid ? "true" : "false",
                       triedValid ? "true" : "false");
    try {
        const int32_t value = StrToInt(text);
        if (!valid)
            reportMismatch(("StrToInt '" + text + "'").c_str(), "an error", shownNumber(value));
        if (value != expected || tried != expected)
            reportMismatch(("StrToInt '" + text + "'").c_str(), shownNumber(expected), shownNumber(value));
    } catch (const Error& error) {
        if (valid)
            reportMismatch(("StrToInt '" + text + "'").c_str(), shownNumber(expected), error.what());
        // what() ends at a NUL of the text, as the error box's text does.
        const std::string message = std::string(("'" + text + "' is not a valid integer value").c_str());
        if (error.what() != message)
            reportMismatch("StrToInt's error text", message, error.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = inputText(data, size);
    checkStrToInt(text);

    const int32_t hex = HexToInt(text);
    if (hex != modelHexToInt(text))
        reportMismatch(("HexToInt '" + text + "'").c_str(), shownNumber(modelHexToInt(text)), shownNumber(hex));
    const int32_t bin = BinToInt(text);
    if (bin != modelBinToInt(text))
        reportMismatch(("BinToInt '" + text + "'").c_str(), shownNumber(modelBinToInt(text)), shownNumber(bin));

    // Any 32-bit value the input holds: its texts read back as the value.
    int32_t n = 0;
    std::memcpy(&n, data, std::min(size, sizeof n));
    if (HexToInt(DWordToHex(n)) != n)
        reportMismatch("HexToInt(DWordToHex(n))", shownNumber(n), DWordToHex(n));
    if (BinToInt(DWordToBin(n)) != n)
        reportMismatch("BinToInt(DWordToBin(n))", shownNumber(n), DWordToBin(n));
    if (StrToInt(IntToStr(n)) != n)
        reportMismatch("StrToInt(IntToStr(n))", shownNumber(n), IntToStr(n));
    return 0;
}
