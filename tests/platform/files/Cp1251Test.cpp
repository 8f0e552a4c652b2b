/*
 * Checks the windows-1251 conversions and lower-casing against tables written out here and against
 * Qt's own lower-casing. everyByte() sends all 256 byte values through them, so a slip at a single
 * code shows.
 */
#include <gtest/gtest.h>

#include "platform/files/AnsiCase.h"
#include "platform/files/Cp1251.h"

namespace {

std::string everyByte()
{
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = static_cast<char>(b);
    return bytes;
}

TEST(Cp1251, LowersLatinAndEveryCyrillicCapitalAndNothingElse)
{
    std::string expected = everyByte();
    for (int b = 'A'; b <= 'Z'; ++b)
        expected[b] = static_cast<char>(b + 0x20);
    // These capitals lie 0x20 below their small letters, so 0xC0 becomes 0xE0. The ones listed
    // next keep no common distance: 0xA8 goes to 0xB8, but 0x81 to 0x83.
    for (int b = 0xC0; b <= 0xDF; ++b)  // А..Я
        expected[b] = static_cast<char>(b + 0x20);
    const std::vector<std::pair<unsigned char, unsigned char>> otherCapitals = {
        {0xA8, 0xB8}, {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
        {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
    };
    for (const auto& [capital, small] : otherCapitals)
        expected[capital] = static_cast<char>(small);

    const std::string lowered = ansiLower(everyByte());
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(static_cast<unsigned char>(lowered[b]), static_cast<unsigned char>(expected[b])) << "byte " << b;

    std::string inPlace = everyByte();
    ansiLowerInPlace(inPlace.data(), inPlace.size());
    EXPECT_EQ(inPlace, lowered);
    EXPECT_EQ(fromAnsi(lowered), fromAnsi(everyByte()).toLower()) << "agrees with Unicode lower-casing";
}

TEST(Cp1251, ConvertsToAndFromQtStrings)
{
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"Pelora 12", "Pelora 12"},
        {"\xCF\xEE\xE8\xF1\xEA \xE2 \xE1\xE0\xE7\xE5", "Поиск в базе"},
        {"\xA8\xB8\xC0\xDF\xE0\xFF", "ЁёАЯая"},
        {"\x80\x81\x8A\x8F\x90\x9F\xA1\xA2\xA3\xA5\xAA\xAF\xB2\xB3\xB4\xBC\xBD\xBE\xBF", "ЂЃЉЏђџЎўЈҐЄЇІіґјЅѕї"},
        {"\x82\x84\x85\x88\x96\x97\x99\xA0\xAB\xB9\xBB", "‚„…€–—™\u00A0«№»"},
    };
    for (const auto& [ansi, utf8] : cases) {
        EXPECT_EQ(fromAnsi(ansi), QString::fromUtf8(utf8)) << utf8;
        EXPECT_EQ(toAnsi(QString::fromUtf8(utf8)), ansi) << utf8;
    }
}

// Windows-1251 assigns no character to 0x98, yet it too must become one UTF-16 unit that toAnsi
// turns back into the same byte.
TEST(Cp1251, EveryByteSurvivesARoundTrip)
{
    EXPECT_EQ(fromAnsi(everyByte()).size(), 256);
    EXPECT_EQ(toAnsi(fromAnsi(everyByte())), everyByte());
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // The last character before "c" takes two UTF-16 units in a QString but must give one question
    // mark, not two: one mark after "a", then two after "b" for two characters.
    EXPECT_EQ(toAnsi(QString::fromUtf8("a\u00E9b\u4E2D\U0001F600c")), "a?b??c");
}

}  // namespace
