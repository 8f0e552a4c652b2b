#pragma once
// The search page by its rules, written plainly, for the tests and the fuzz target to hold the product's
// search against. It lower-cases with a table of its own, so that a fault in the product's table cannot
// hide in both.
#include <array>
#include <string>
#include <string_view>

#include "common/PageLines.h"

// Lower-casing of windows-1251 text: Latin and Cyrillic capitals, each to its small letter.
inline std::string modelLower(std::string text)
{
    static const std::array<unsigned char, 256> lower = [] {
        std::array<unsigned char, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[b] = static_cast<unsigned char>(b);
        for (int b = 'A'; b <= 'Z'; ++b)
            table[b] = static_cast<unsigned char>(b - 'A' + 'a');
        for (int b = 0xC0; b <= 0xDF; ++b)
            table[b] = static_cast<unsigned char>(b + 0x20);  // А..Я
        // Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ
        const std::pair<int, int> others[] = {{0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
                                              {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
                                              {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
        for (const auto& [capital, small] : others)
            table[capital] = static_cast<unsigned char>(small);
        return table;
    }();
    for (char& c : text)
        c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
    return text;
}

// The search page for the query (already lower-cased) over the list page, one line at a time: lines end
// at LF, every CR is dropped, the lower-cased line is searched for the query, a heading is reduced.
inline std::string modelSearchPage(std::string_view listPage, const std::string& query)
{
    constexpr std::string_view kHeadingStart = "<center><font size=+3 color=\"#008080\">Pelora";
    auto replaceFirst = [](std::string& text, std::string_view from, std::string_view to) {
        if (const size_t at = text.find(from); at != std::string::npos)
            text.replace(at, from.size(), to);
    };
    std::string page = kPageHeader;
    for (size_t start = 0; start < listPage.size();) {
        const size_t lineFeed = listPage.find('\n', start);
        const size_t end = lineFeed == std::string_view::npos ? listPage.size() : lineFeed;
        std::string line(listPage.substr(start, end - start));
        start = end + 1;
        std::erase(line, '\r');
        if (!query.empty() && modelLower(line).find(query) != std::string::npos)
            page += line + "\r\n</a><br>\r\n";
        if (line.find(kHeadingStart) != std::string::npos) {
            replaceFirst(line, "size=+3", "size=+1");
            replaceFirst(line, "<center>", "");
            replaceFirst(line, "</center>", "");
            page += line + "\r\n<br>\r\n";
        }
    }
    return page;
}
