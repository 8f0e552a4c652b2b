/*
 * Checks the marking of texts as words of 64 bits, one bit a byte, with line feeds in one set and
 * candidate places in another. The byte tests that the sifts are built from come first, then the
 * scalar pass against bits worked out by hand. The scalar pass then serves as the reference for
 * the vector passes over random texts. Last come the range lookups, which read the words left by
 * the latest call of mark.
 */
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "search/rules/LineMarks.h"

namespace {

constexpr size_t kNone = LineMarks::npos;

// Texts of every length around a few 64-byte words, over bytes that the sifts and the line rules look at.
std::vector<std::string> sampleTexts()
{
    const std::string alphabet = "\r\n<PabB\xE0\xC0\xA3\xBC\xBF";
    // The fixed seed gives the same texts on each run, so a failure reported by its length can be
    // repeated.
    std::mt19937 random(64);
    std::vector<std::string> texts;
    for (size_t length = 0; length <= 300; ++length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

// A place passes when its byte is a or A and the byte three on is 0xE0 or 0xC0. Each pair differs
// in one bit, so the tests let no other byte through.
const PlaceSift kQuery{true, ByteTest::eitherOf('a', 'A'), ByteTest::eitherOf(0xE0, 0xC0), 3};
// With a distance of 38 the second byte often lies in the next word: for a '<' at 30 the 'P' is at
// 68, bit 4 of word 1.
const PlaceSift kHeading{true, ByteTest::eitherOf('<', '<'), ByteTest::eitherOf('P', 'P'), 38};

TEST(ByteTest, PassesBothBytesAndExactlyThemWhenTheyDifferInOneBit)
{
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b) {
            const ByteTest test = ByteTest::eitherOf(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
            ASSERT_TRUE(test.passes(static_cast<unsigned char>(a)) && test.passes(static_cast<unsigned char>(b)))
                << a << " " << b;
            // With two or more differing bits only the passing of both bytes is promised, so the
            // other bytes are not checked. Equal bytes stay in.
            if (std::popcount(a ^ b) > 1)
                continue;
            for (unsigned other = 0; other < 256; ++other)
                ASSERT_EQ(test.passes(static_cast<unsigned char>(other)), other == a || other == b)
                    << a << " " << b << " " << other;
        }
}

TEST(LineMarks, MarksEachByteByTheRules)
{
    // A query sift for "a" with an LF three bytes on, and an inactive heading sift that would take NUL.
    const std::string text = std::string("a\r\r\n") + '\0' + "\n\r";
    LineMarks marks(PlaceSift{true, ByteTest::eitherOf('a', 'a'), ByteTest::eitherOf('\n', '\n'), 3}, PlaceSift{},
                    MarkInstructions::scalar);
    marks.mark(text);
    ASSERT_EQ(marks.words().size(), 1u);
    // Bit 0 is the first byte, so the line feeds at 3 and 5 give 0b0101000.
    EXPECT_EQ(marks.words()[0].lineFeed, 0b0101000u);
    // The query's place, the CR before another CR and the CR that ends the text.
    EXPECT_EQ(marks.words()[0].candidates, 0b1000011u);
}

TEST(LineMarks, VectorPassesMarkWhatTheBytewisePassMarks)
{
    // 0xA3 and 0xBC differ in five bits, so this test may pass further bytes, and the passes must
    // agree on those too.
    const PlaceSift looseQuery{true, ByteTest::eitherOf(0xA3, 0xBC), ByteTest::eitherOf('b', 'B'), 0};
    const std::vector<std::vector<PlaceSift>> siftPairs = {
        {kQuery, kHeading}, {PlaceSift{}, kHeading}, {looseQuery, kHeading}};
    std::vector<MarkInstructions> vectorSets;
    if (bestMarkInstructions() != MarkInstructions::scalar)
        vectorSets.push_back(MarkInstructions::sse2);
    if (bestMarkInstructions() == MarkInstructions::avx2)
        vectorSets.push_back(MarkInstructions::avx2);
    if (vectorSets.empty())
        GTEST_SKIP() << "this processor has no vector pass";
    for (const auto& sifts : siftPairs) {
        LineMarks bytewise(sifts[0], sifts[1], MarkInstructions::scalar);
        for (const MarkInstructions instructions : vectorSets) {
            LineMarks vector(sifts[0], sifts[1], instructions);
            for (const std::string& text : sampleTexts()) {
                // Both objects are reused from text to text, so words left from an earlier one
                // would show up as a difference.
                bytewise.mark(text);
                vector.mark(text);
                ASSERT_EQ(vector.words(), bytewise.words())
                    << "instructions " << static_cast<int>(instructions) << ", length " << text.size();
            }
        }
    }
}

TEST(LineMarks, FindsTheFirstAndLastMarkOfARange)
{
    std::string text(200, 'x');
    // 63 and 64 lie on either side of a word boundary, and 199 is the last byte, in a word that is
    // only partly filled.
    for (const size_t at : {0, 63, 64, 130, 199})
        text[at] = '\n';
    text[100] = 'a';
    text[103] = '\xC0';
    LineMarks marks(kQuery, kHeading);
    marks.mark(text);
    const LineMarks::Kind lineFeed = &MarkWord::lineFeed;
    struct RangeCase {
        size_t from, to, next, last;
    };
    // The end is excluded: 1..199 has its last mark at 130, not 199. An empty range gives kNone,
    // and ends or starts past the text's 200 bytes are allowed.
    const std::vector<RangeCase> cases = {
        {0, 200, 0, 199},    {1, 200, 63, 199}, {1, 199, 63, 130},    {64, 65, 64, 64},      {65, 130, kNone, kNone},
        {65, 131, 130, 130}, {0, 1, 0, 0},      {5, 5, kNone, kNone}, {150, 1000, 199, 199}, {300, 400, kNone, kNone},
    };
    for (const RangeCase& c : cases) {
        EXPECT_EQ(marks.next(lineFeed, c.from, c.to), c.next) << c.from << ".." << c.to;
        EXPECT_EQ(marks.last(lineFeed, c.from, c.to), c.last) << c.from << ".." << c.to;
    }
    EXPECT_EQ(marks.next(&MarkWord::candidates, 0, 200), 100u);
    // The mark stands at the sift's first byte, 100, and not at the 0xC0 it looks for at 103.
    EXPECT_EQ(marks.next(&MarkWord::candidates, 101, 200), kNone);
}

}  // namespace
