#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

// ASCII letters only, whatever the locale: for the markup's tag and attribute names, never for a text's
// own letters (see AnsiCase.h).
inline char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiLower(std::string text)
{
    for (char& c : text)
        c = asciiLower(c);
    return text;
}

// Where lowerNeedle (lower-case ASCII) occurs in text from from on, its letters in any case; npos when it
// does not.
inline size_t findIgnoringCase(std::string_view text, std::string_view lowerNeedle, size_t from = 0)
{
    const auto start = text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size()));
    const auto at = std::search(start, text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                                [](char t, char n) { return asciiLower(t) == n; });
    return at == text.end() ? std::string_view::npos : static_cast<size_t>(at - text.begin());
}
