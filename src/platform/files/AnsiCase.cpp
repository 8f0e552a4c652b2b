/*
 * Lower-cases windows-1251 text through a 256-entry table built at compile time: one lookup per
 * byte, whatever the locale, and the length never changes.
 */
#include "platform/files/AnsiCase.h"

#include <array>
#include <utility>

namespace {

// Capital letter -> small letter; every other byte maps to itself.
constexpr std::array<unsigned char, 256> makeLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        table[b] = static_cast<unsigned char>(b + 0x20);
    // The small letters lie 0x20 higher: 0xC0 becomes 0xE0, and 0xDF becomes 0xFF, still within a
    // byte.
    for (int b = 0xC0; b <= 0xDF; ++b)
        table[b] = static_cast<unsigned char>(b + 0x20);
    // Capitals at no fixed distance from their small letters: 0xA8 moves up by 0x10, 0xBD by one.
    constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kOtherCapitals = {{
        {0x80, 0x90},
        {0x81, 0x83},
        {0x8A, 0x9A},
        {0x8C, 0x9C},
        {0x8D, 0x9D},
        {0x8E, 0x9E},
        {0x8F, 0x9F},
        {0xA1, 0xA2},
        {0xA3, 0xBC},
        {0xA5, 0xB4},
        {0xA8, 0xB8},
        {0xAA, 0xBA},
        {0xAF, 0xBF},
        {0xB2, 0xB3},
        {0xBD, 0xBE},
    }};
    for (const auto& [capital, small] : kOtherCapitals)
        table[capital] = small;
    return table;
}

constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

}  // namespace

void ansiLowerInPlace(char* text, size_t length)
{
    // Where plain char is signed, a byte from 0x80 up would index the table below zero.
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = kLower[bytes[i]];
}

std::string ansiLower(std::string_view text)
{
    std::string result(text);
    ansiLowerInPlace(result.data(), result.size());
    return result;
}
