/*
 * Checks the number-edit rules and the edit layout arithmetic by plain function calls, with no
 * window or control involved. The bound and verdict tests run tables: each row holds the input and
 * the expected result, and a loop passes it to withinBound or judgeNumberText. Clamping, number
 * formatting and the layout rectangles are checked with single calls. The rows share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/acEditLayout.h"
#include "controls/acNumberRules.h"

namespace {

struct BoundCase {
    TacNumberEditKind kind;
    std::string text;
    int32_t number;
    int32_t maxValue;
    bool within;
};

TEST(acNumberRules, BoundTestComparesNumberLengthAndCharacters)
{
    // Equal value is not enough: "0100" is refused at 100 because it has more characters than
    // "100", while "099" has three and passes. The hexadecimal rows show the same with "0FF"
    // against 255, whose own text is "FF".
    const std::vector<BoundCase> cases = {
        {neDec, "100", 100, 100, true},   {neDec, "101", 101, 100, false}, {neDec, "099", 99, 100, true},
        {neDec, "0100", 100, 100, false}, {neDec, "-5", -5, 100, false},   {neHex, "FF", 255, 255, true},
        {neHex, "ff", 255, 255, true},    {neHex, "0FF", 255, 255, false}, {neHex, "1f", 31, 31, true},
        {neBin, "101", 5, 5, true},       {neBin, "110", 6, 5, false},     {neDec, "0", 0, -1, false},
    };
    for (const BoundCase& c : cases)
        EXPECT_EQ(withinBound(c.kind, c.text, c.number, c.maxValue), c.within) << c.text << " within " << c.maxValue;
}

struct VerdictCase {
    TacNumberEditKind kind;
    std::string text;
    uint16_t lastCharacter;
    int32_t maxValue;
    NumberTextVerdict::Outcome outcome;
    int32_t number;
    std::string trimmed;  // empty: no trimmed write
    bool caretToEnd;
};

TEST(acNumberRules, VerdictTrimsDecimalZerosOnlyAfterATypedDigit)
{
    using O = NumberTextVerdict::Outcome;
    // A maxValue of 0 sets no limit here, so 5 is accepted with it. Leading zeros go only when
    // lastCharacter is a digit: "05" after '5' becomes "5" with the caret at the end, but after 0
    // or 8 it stays.
    const std::vector<VerdictCase> cases = {
        {neDec, "", '5', 0, O::Emptied, 0, "", false},
        {neDec, "05", '5', 0, O::Accepted, 5, "5", true},
        {neDec, "05", '0', 0, O::Accepted, 5, "5", false},
        {neDec, "00", '0', 0, O::Accepted, 0, "0", true},
        {neDec, "05", 0, 0, O::Accepted, 5, "", false},
        {neDec, "05", 8, 0, O::Accepted, 5, "", false},
        {neDec, "05", '5', 5, O::Accepted, 5, "5", true},
        {neDec, "06", '6', 5, O::Refused, 6, "6", true},
        {neDec, "12a", 'a', 0, O::NotANumber, 0, "", false},
        {neDec, "2147483648", '8', 0, O::NotANumber, 0, "", false},
        {neHex, "00ff", '0', 0, O::Accepted, 255, "", false},
        {neBin, "x1", '1', 0, O::Accepted, 1, "", false},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.text + " after " + std::to_string(c.lastCharacter));
        const NumberTextVerdict v = judgeNumberText(c.kind, c.text, c.lastCharacter, c.maxValue);
        EXPECT_EQ(v.outcome, c.outcome);
        // For the other outcomes the number in the table is only a filler.
        if (c.outcome == O::Accepted || c.outcome == O::Refused) {
            EXPECT_EQ(v.number, c.number);
        }
        // A missing trimmed text and an empty one compare alike here.
        EXPECT_EQ(v.trimmed.value_or(""), c.trimmed);
        EXPECT_EQ(v.caretToEnd, c.caretToEnd);
    }
}

TEST(acNumberRules, ClampAndTexts)
{
    // The lower limit of 0 holds even when a maximum of 0 leaves the top open.
    EXPECT_EQ(clampedValue(-5, 0), 0);
    EXPECT_EQ(clampedValue(500, 255), 255);
    EXPECT_EQ(clampedValue(500, 0), 500);
    EXPECT_EQ(numberText(neDec, 255), "255");
    EXPECT_EQ(numberText(neHex, 255), "FF");
    EXPECT_EQ(numberText(neBin, 255), "11111111");
    EXPECT_EQ(acceptedCharacters(neHex), "0123456789abcdefABCDEF");
}

TEST(acEditLayout, MinimumHeightAndTextArea)
{
    // Swapping the last two arguments changes nothing, which fits the larger plus twice the first:
    // 16 + 2 * 1 = 18.
    EXPECT_EQ(minimumEditHeight(1, 16, 13), 18);
    EXPECT_EQ(minimumEditHeight(1, 13, 16), 18);
    EXPECT_EQ(textAreaRect(117, 17, 0), (EditRect{0, 0, 115, 18}));
    EXPECT_EQ(textAreaRect(117, 17, 20), (EditRect{0, 0, 95, 18}));
    EXPECT_EQ(buttonAreaPlace(121, 21, 20), (ButtonAreaPlace{97, 0, 17}));
}

}  // namespace
