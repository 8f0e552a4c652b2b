#include "controls/acUtils.h"

namespace {

const char HexDigits[] = "0123456789ABCDEF";

std::string withoutLeadingZeros(std::string text)
{
    const size_t firstKept = text.find_first_not_of('0');
    text.erase(0, firstKept == std::string::npos ? text.size() - 1 : firstKept);
    return text;
}

// Any character counts: up to "9" by its code - 48, above it by its code - 55 (unsigned, wrapping).
uint32_t hexDigitValue(char character)
{
    const uint32_t code = static_cast<unsigned char>(character);
    if (code >= 'a' && code <= 'f')
        return code - 'a' + 10;
    return code <= '9' ? code - 48u : code - 55u;
}

uint32_t lowWord(int32_t value) { return static_cast<uint32_t>(value) & 0xFFFFu; }
uint32_t highWord(int32_t value) { return static_cast<uint32_t>(value) >> 16; }

} // namespace

std::string ByteToHex(uint8_t value)
{
    return {HexDigits[value >> 4], HexDigits[value & 0x0F]};
}

std::string WordToHex(uint16_t value)
{
    return ByteToHex(static_cast<uint8_t>(value >> 8)) + ByteToHex(static_cast<uint8_t>(value & 0xFF));
}

std::string DWordToHex(int32_t value)
{
    return withoutLeadingZeros(WordToHex(static_cast<uint16_t>(highWord(value)))
                               + WordToHex(static_cast<uint16_t>(lowWord(value))));
}

int32_t HexToInt(const std::string& text)
{
    uint32_t result = 0;
    uint32_t weight = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        result += hexDigitValue(*it) * weight;
        weight *= 16u;
    }
    return static_cast<int32_t>(result);
}

std::string ByteToBin(uint8_t value)
{
    std::string text(8, '0');
    for (int bit = 0; bit < 8; ++bit)
        if (value & (1u << bit))
            text[7 - bit] = '1';
    return text;
}

std::string WordToBin(uint16_t value)
{
    return ByteToBin(static_cast<uint8_t>(value >> 8)) + ByteToBin(static_cast<uint8_t>(value & 0xFF));
}

std::string DWordToBin(int32_t value)
{
    return withoutLeadingZeros(WordToBin(static_cast<uint16_t>(highWord(value)))
                               + WordToBin(static_cast<uint16_t>(lowWord(value))));
}

int32_t BinToInt(const std::string& text)
{
    uint32_t result = 0;
    uint32_t weight = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (*it == '1')
            result += weight;
        weight <<= 1;
    }
    return static_cast<int32_t>(result);
}
