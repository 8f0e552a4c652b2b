/*
 * Pins both directions of number text: the decimal output of IntToStr, and the texts that StrToInt
 * and TryStrToInt take or refuse. Both parsers run over the same tables, so they cannot drift
 * apart.
 */
#include <gtest/gtest.h>

#include "platform/files/Error.h"
#include "platform/files/SysUtils.h"

namespace {

TEST(SysUtils, IntToStrWritesPlainDecimal)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(42), "42");
    EXPECT_EQ(IntToStr(-7), "-7");
    EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
    EXPECT_EQ(IntToStr(9000000000LL), "9000000000");
}

TEST(SysUtils, StrToIntAcceptsTheNumberForms)
{
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"0", 0},
        {"123", 123},
        {"007", 7},
        {"+5", 5},
        {"-5", -5},
        {"  12  ", 12},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FF", 255},
        {"$ff", 255},
        {"-$10", -16},
        {"$7FFFFFFF", 2147483647},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(StrToInt(text), value) << text;
        int32_t tried = -1;
        EXPECT_TRUE(TryStrToInt(text, tried)) << text;
        EXPECT_EQ(tried, value) << text;
    }
}

TEST(SysUtils, StrToIntRejectsWhatIsNoNumber)
{
    // The range is checked in hexadecimal too: $7FFFFFFF is the largest value taken, while
    // $80000000, which is 2147483648, is refused and not wrapped to a negative number.
    const std::vector<std::string> cases = {
        "",    "   ", "-",   "+",   "$",          "0x",          "0x1A",      "0X1a",
        "12a", "1 2", "- 1", "1.5", "2147483648", "-2147483649", "$80000000", "99999999999999999999",
        "$G",  "--1", "\t1",
    };
    for (const std::string& text : cases) {
        // A refused text must leave the caller's variable alone, so 77 has to survive the call.
        int32_t value = 77;
        EXPECT_FALSE(TryStrToInt(text, value)) << text;
        EXPECT_EQ(value, 77) << text;
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

}  // namespace
