#include <gtest/gtest.h>

#include <random>

#include "platform/files/ByteScans.h"

namespace {

constexpr size_t kNone = std::string_view::npos;

// A range is lower-cased as it lies in the whole text, also where its edges or the sixteen-byte steps cut
// a letter in two.
TEST(SameLengthLower, ARangeIsLowerCasedAsInTheWholeText)
{
    const std::string text = "ЯБЛОКО и Груша, PEAR; ЁЖ ёлка Ѐ€ РЯДЫ ПЕРСИКОВ АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ Z";
    // "Ё" and "ё" are matched as "е"; "Ѐ" is no Russian letter and keeps its case.
    const std::string expected = "яблоко и груша, pear; еж елка Ѐ€ ряды персиков абвгдежзийклмнопрстуфхцчшщъыьэюя z";
    ASSERT_EQ(text.size(), expected.size());
    std::string out;
    for (size_t from = 0; from <= text.size(); from += 7)
        for (size_t to = from; to <= text.size(); to += 5) {
            lowerSameLength(text, from, to, out);
            ASSERT_EQ(out, expected.substr(from, to - from)) << from << ".." << to;
        }
}

// Every piece of a text is found where the standard search finds it, in any step of sixteen places.
TEST(FindBytes, FindsWhereTheStandardSearchFinds)
{
    const std::string text = "письмо, письма и письмами; ПИСЬМО: писать письмо письмом, и снова письмо.";
    for (size_t from = 0; from < text.size(); from += 3)
        for (size_t size = 1; from + size <= text.size(); size += 2) {
            const std::string_view part = std::string_view(text).substr(from, size);
            ASSERT_EQ(findBytes(text, part), text.find(part)) << from << "+" << size;
        }
    for (const char* absent : {"писем", "письмоо", ".."})
        EXPECT_EQ(findBytes(text, absent), std::string::npos) << absent;
}

// Texts of every length around a few vectors, over bytes that the byte tests below tell apart.
std::vector<std::string> sampleTexts()
{
    const std::string alphabet = ".=a\xE0\xC0\xB8\xA8";
    std::mt19937 random(16);
    std::vector<std::string> texts;
    for (size_t length = 0; length <= 70; ++length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

TEST(FindEitherByte, FindsTheFirstOfTheTwoBytesFromAnyPlace)
{
    for (const std::string& text : sampleTexts())
        for (size_t from = 0; from <= text.size() + 1; ++from) {
            ASSERT_EQ(findEitherByte(text, from, '.', '='), text.find_first_of(".=", from)) << text << " " << from;
            ASSERT_EQ(findEitherByte(text, from, 'a', 'a'), text.find('a', from)) << text << " " << from;
        }
}

TEST(FindSiftedPlace, FindsTheFirstPlaceWhoseTwoBytesPass)
{
    const std::vector<PlaceSift> sifts = {
        {true, ByteTest::eitherOf(0xE0, 0xC0), ByteTest::eitherOf('a', 'a'), 0},
        {true, ByteTest::eitherOf('.', '.'), ByteTest::eitherOf(0xB8, 0xA8), 1},
        {true, ByteTest::eitherOf('=', 'a'), ByteTest::eitherOf(0xE0, 0xC0), 20},
        {false, ByteTest::eitherOf('.', '.'), ByteTest::eitherOf('.', '.'), 0},
    };
    for (const PlaceSift& sift : sifts)
        for (const std::string& text : sampleTexts())
            for (size_t from = 0; from <= text.size() + 1; ++from) {
                size_t expected = kNone;
                for (size_t at = from; sift.active && expected == kNone && at + sift.probeOffset < text.size(); ++at)
                    if (sift.first.passes(static_cast<unsigned char>(text[at])) &&
                        sift.probe.passes(static_cast<unsigned char>(text[at + sift.probeOffset])))
                        expected = at;
                ASSERT_EQ(findSiftedPlace(text, from, sift), expected)
                    << text << " from " << from << " probe " << sift.probeOffset;
            }
}

}  // namespace
