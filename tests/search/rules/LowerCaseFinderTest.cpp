#include <gtest/gtest.h>

#include "platform/files/AnsiCase.h"
#include "search/rules/LowerCaseFinder.h"

namespace {

struct FindCase {
    std::string query;
    std::string text;
    size_t from;
    size_t found;
};

constexpr size_t kNone = std::string_view::npos;

TEST(LowerCaseFinder, FindsTheQueryInTheLowerCasedText)
{
    const std::vector<FindCase> cases = {
        {"pelora", "Pelora 7", 0, 0},
        {"pelora", "xPELORA", 0, 1},
        {"Pelora", "Pelora", 0, kNone},  // the text is lower-cased, the query is not
        {"", "anything", 0, kNone},
        {"abc", "ab", 0, kNone},
        {"aab", "aaab", 0, 1},  // a window that nearly matches before the match
        {"abab", "abaabab", 0, 3},
        {"ab", "abxab", 1, 3},
        {"ab", "abxab", 4, kNone},
        {"b", "aB", 0, 1},
        {"b", "aB", 9, kNone},
        {"\xB8\xEB\xEA\xE0", "\xD1\xF2\xE0\xF2\xFC\xFF \xA8\xEB\xEA\xE0", 7, 7},  // ёлка in "Статья Ёлка"
        {"\xE2\xE5\xF1\xED\xE0", "\xC2\xC5\xD1\xCD\xC0", 0, 0},                   // весна in ВЕСНА
        {"\x90\x83\x9a\xbc\xb4\xb3", "\x80\x81\x8A\xA3\xA5\xB2", 0, 0},           // Ђ Ѓ Љ Ј Ґ І
        {"\xF1\xF2", "\xF1\xF1\xF2", 0, 1},
    };
    for (const FindCase& c : cases) {
        const LowerCaseFinder finder(c.query);
        EXPECT_EQ(finder.find(c.text, c.from), c.found) << "'" << c.query << "' in '" << c.text << "'";
    }
}

TEST(LowerCaseFinder, AgreesWithSearchingALowerCasedCopy)
{
    // Texts long enough to be sifted 16 places at a time, over a small alphabet of small letters, their
    // capitals and a byte that is no letter, so that near-matches abound.
    const std::string alphabet = "aAb\xE0\xC0\xB8\xA8-";
    std::vector<std::string> texts;
    uint32_t seed = 1251;
    for (size_t length = 0; length <= 90; length += 3) {
        std::string text;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += alphabet[(seed >> 16) % alphabet.size()];
        }
        texts.push_back(text);
    }
    std::vector<std::string> queries;
    for (const char a : alphabet)
        for (const char b : alphabet)
            queries.push_back(ansiLower(std::string{a, b}));
    for (const std::string& text : texts)  // longer queries, found at least once
        for (size_t length = 3; length <= 20 && length <= text.size(); length += 5)
            queries.push_back(ansiLower(text.substr(text.size() / 3, length)));

    for (const std::string& text : texts) {
        const std::string lowered = ansiLower(text);
        for (const std::string& query : queries) {
            const LowerCaseFinder finder(query);
            for (size_t from = 0; from <= text.size(); ++from)
                ASSERT_EQ(finder.find(text, from), lowered.find(query, from))
                    << "'" << query << "' in '" << text << "' from " << from;
        }
    }
}

}  // namespace
