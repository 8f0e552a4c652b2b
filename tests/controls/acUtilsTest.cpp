/*
 * Checks the conversions between 32-bit integers and their hex and binary texts in both
 * directions. Tables of fixed cases pin down the edges: text widths, negative values, overlong
 * input and characters that are no digits. A last test sends a shared spread of values through
 * formatter and parser, comparing the texts with ones built independently from the standard
 * library.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "controls/acUtils.h"

namespace {

struct FormatCase {
    int32_t value;
    std::string hex;
    std::string bin;
};

TEST(acUtilsFormat, DWordTextsDropLeadingZerosButKeepOneDigit)
{
    // Negative values appear as their two's complement bits, so -256 gives FFFFFF00. Zero still
    // gives one digit, not an empty text.
    const std::vector<FormatCase> cases = {
        {0, "0", "0"},
        {1, "1", "1"},
        {5, "5", "101"},
        {10, "A", "1010"},
        {255, "FF", "11111111"},
        {256, "100", "100000000"},
        {4096, "1000", "1000000000000"},
        {0x12345678, "12345678", "10010001101000101011001111000"},
        {INT32_MAX, "7FFFFFFF", std::string(31, '1')},
        {-1, "FFFFFFFF", std::string(32, '1')},
        {INT32_MIN, "80000000", "1" + std::string(31, '0')},
        {-256, "FFFFFF00", std::string(24, '1') + std::string(8, '0')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DWordToHex(c.value), c.hex) << c.value;
        EXPECT_EQ(DWordToBin(c.value), c.bin) << c.value;
    }
}

TEST(acUtilsFormat, ByteAndWordTextsKeepTheirWidth)
{
    EXPECT_EQ(ByteToHex(0), "00");
    EXPECT_EQ(ByteToHex(10), "0A");
    EXPECT_EQ(ByteToHex(0xF0), "F0");
    EXPECT_EQ(WordToHex(255), "00FF");
    EXPECT_EQ(WordToHex(0xABCD), "ABCD");
    EXPECT_EQ(WordToHex(0x0100), "0100");
    EXPECT_EQ(ByteToBin(0), "00000000");
    EXPECT_EQ(ByteToBin(5), "00000101");
    EXPECT_EQ(ByteToBin(0x80), "10000000");
    EXPECT_EQ(WordToBin(0x8001), "1000000000000001");
    EXPECT_EQ(WordToBin(0x00FF), "0000000011111111");
}

struct ParseCase {
    std::string text;
    int32_t value;
};

TEST(acUtilsParse, HexToIntWrapsAndCountsEveryCharacter)
{
    // No character is rejected: codes up to '9' count as code minus 48, so a space is -16, and
    // others outside a-f as code minus 55, so "G" is 16. Thus "1G" is 1 * 16 + 16 = 32. Digits
    // beyond the last eight are shifted out. The "\xFF" literal is split because the escape would
    // otherwise swallow the 0.
    const std::vector<ParseCase> cases = {
        {"", 0},
        {"0", 0},
        {"FF", 255},
        {"ff", 255},
        {"fF", 255},
        {"0000FF", 255},
        {"abcdef", 0xABCDEF},
        {"7FFFFFFF", INT32_MAX},
        {"80000000", INT32_MIN},
        {"FFFFFFFF", -1},
        {"100000000", 0},
        {"1FFFFFFFF", -1},
        {"xyz12345678", 0x12345678},
        {"G", 16},
        {"1G", 32},
        {" ", -16},
        {"1 ", 0},
        {"/", -1},
        {":", 3},
        {"g", 48},
        {"\xC0", 0xC0 - 55},
        {"\xFF"
         "0",
         (0xFF - 55) * 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(acUtilsParse, BinToIntTakesOnlyOnesAsSetBits)
{
    // Any character but '1' is a zero bit that still takes a place: "1x1" gives 4 + 0 + 1 = 5.
    const std::vector<ParseCase> cases = {
        {"", 0},
        {"0", 0},
        {"1", 1},
        {"101", 5},
        {"1x1", 5},
        {"2", 0},
        {"\xB1"
         "1",
         1},
        {std::string(31, '1'), INT32_MAX},
        {std::string(32, '1'), -1},
        {std::string(33, '1'), -1},
        {"1" + std::string(31, '0'), INT32_MIN},
        {"1" + std::string(32, '0'), 0},
        {std::string(40, '1') + std::string(32, '0'), 0},
        {std::string(40, '0') + "101", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BinToInt(c.text), c.value) << '"' << c.text << '"';
}

std::vector<int32_t> spreadOfValues()
{
    std::vector<int32_t> values = {INT32_MIN, INT32_MIN + 1, -65536, -65535, -256,          -1,       0, 1, 15, 16,
                                   255,       256,           65535,  65536,  INT32_MAX - 1, INT32_MAX};
    // The shift is unsigned because bit 31 does not fit a positive int32_t.
    for (int shift = 0; shift < 32; ++shift)
        values.push_back(static_cast<int32_t>(1u << shift));
    // The fixed seed gives the same values in every run, so a failure can be repeated.
    std::mt19937 generator(20240613u);
    for (int i = 0; i < 5000; ++i)
        values.push_back(static_cast<int32_t>(generator()));
    return values;
}

std::string printedHex(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%" PRIX32, static_cast<uint32_t>(value));
    return text;
}

std::string printedBin(int32_t value)
{
    const std::string full = std::bitset<32>(static_cast<uint32_t>(value)).to_string();
    // Only zero has no '1' at all; for 5 the first is at index 29, leaving "101".
    const size_t first = full.find('1');
    return first == std::string::npos ? "0" : full.substr(first);
}

TEST(acUtilsRoundTrip, ParsersUndoFormattersOverASpreadOfValues)
{
    for (const int32_t value : spreadOfValues()) {
        const std::string hex = DWordToHex(value);
        const std::string bin = DWordToBin(value);
        // These assertions come before the padding below, where a text longer than the full width
        // would make the unsigned subtraction wrap.
        ASSERT_EQ(hex, printedHex(value)) << value;
        ASSERT_EQ(bin, printedBin(value)) << value;
        ASSERT_EQ(HexToInt(hex), value) << hex;
        ASSERT_EQ(BinToInt(bin), value) << bin;
        const std::string padded = std::string(8 - hex.size(), '0') + hex;
        // Padding to eight digits pushes the prefix wholly out of the 32 bits: 255 is parsed from
        // "DEADBEEF000000FF".
        ASSERT_EQ(HexToInt("DEADBEEF" + padded), value) << padded;
        ASSERT_EQ(BinToInt("1111" + std::string(32 - bin.size(), '0') + bin), value) << bin;
    }
}

}  // namespace
