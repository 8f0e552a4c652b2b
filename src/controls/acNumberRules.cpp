/*
 * Judges text typed as a decimal, hexadecimal or binary number and turns numbers back into such
 * text. judgeNumberText reads the number, drops the leading zeros of a typed decimal and asks
 * withinBound about the limit; the verdict it returns tells the edit what to do. withinBound looks
 * at the digits as well as the value, with numberText writing the limit in the same number system.
 */
#include "controls/acNumberRules.h"

#include <algorithm>

#include "controls/acUtils.h"
#include "platform/files/SysUtils.h"

const std::string& acceptedCharacters(TacNumberEditKind kind)
{
    static const std::string decimal = "0123456789";
    static const std::string hexadecimal = "0123456789abcdefABCDEF";
    static const std::string binary = "01";
    switch (kind) {
    case neHex:
        return hexadecimal;
    case neBin:
        return binary;
    default:
        return decimal;
    }
}

std::string numberText(TacNumberEditKind kind, int32_t value)
{
    switch (kind) {
    case neHex:
        return DWordToHex(value);
    case neBin:
        return DWordToBin(value);
    default:
        return IntToStr(value);
    }
}

int32_t clampedValue(int32_t value, int32_t maxValue)
{
    if (value < 0)
        return 0;
    if (maxValue != 0 && value > maxValue)
        return maxValue;
    return value;
}

namespace {

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    return text;
}

// Character order by unsigned code.
bool comesAfter(const std::string& text, const std::string& bound)
{
    return std::lexicographical_compare(bound.begin(), bound.end(), text.begin(), text.end(), [](char a, char b) {
        return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
    });
}

std::string withoutLeadingZeros(std::string text)
{
    while (text.size() > 1 && text.front() == '0')
        text.erase(0, 1);
    return text;
}

bool isDigit(uint16_t character) { return character >= '0' && character <= '9'; }

}  // namespace

bool withinBound(TacNumberEditKind kind, const std::string& text, int32_t number, int32_t maxValue)
{
    const std::string bound = numberText(kind, maxValue);
    // The length test also stops text whose value wrapped in 32 bits: hexadecimal "100000001"
    // reads as 1, but its nine digits are more than a limit can have.
    if (number > maxValue || number < 0 || text.size() > bound.size())
        return false;
    if (text.size() < bound.size())
        return true;
    // At equal length the order of the digits is the order of the values. Without the
    // upper-casing, "fe" would come after the limit text "FF" and be refused.
    return kind == neHex ? !comesAfter(upper(text), upper(bound)) : !comesAfter(text, bound);
}

NumberTextVerdict judgeNumberText(TacNumberEditKind kind, const std::string& text, uint16_t lastCharacter,
                                  int32_t maxValue)
{
    using Outcome = NumberTextVerdict::Outcome;
    NumberTextVerdict verdict;
    if (text.empty())
        return verdict;

    std::string shown = text;
    switch (kind) {
    case neDec:
        if (!TryStrToInt(text, verdict.number)) {
            verdict.outcome = Outcome::NotANumber;
            return verdict;
        }
        // After the Delete key lastCharacter is 0, so "105" cut down to "05" keeps its zero.
        if (isDigit(lastCharacter) && text.size() > 1 && text.front() == '0') {
            shown = withoutLeadingZeros(text);
            verdict.trimmed = shown;
            // Typing 5 after "0" gives "5" with the caret at the end; typing 0 in front of "5"
            // also gives "5", but the caret is not sent there.
            verdict.caretToEnd = !(lastCharacter == '0' && verdict.number != 0);
        }
        break;
    case neHex:
        verdict.number = HexToInt(text);
        break;
    case neBin:
        verdict.number = BinToInt(text);
        break;
    }

    // The trimmed text is tested: with a limit of 9, "05" would fail by its length while "5"
    // passes.
    const bool accepted = maxValue == 0 || withinBound(kind, shown, verdict.number, maxValue);
    verdict.outcome = accepted ? Outcome::Accepted : Outcome::Refused;
    return verdict;
}
