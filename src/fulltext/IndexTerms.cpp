/*
 * Rewrites UTF-8 text in place of its bytes, at unchanged length, for indexing and querying alike,
 * and counts letters.
 */
#include "fulltext/IndexTerms.h"

std::string withoutYo(std::string_view text)
{
    std::string out(text);
    // "ё" is D1 91 and becomes D0 B5, so both bytes change; "Ё" below, D0 81, keeps its first.
    for (size_t at = out.find('\xD1'); at != std::string::npos && at + 1 < out.size(); at = out.find('\xD1', at + 1))
        if (out[at + 1] == '\x91') {
            out[at] = '\xD0';
            out[at + 1] = '\xB5';
        }
    for (size_t at = out.find('\xD0'); at != std::string::npos && at + 1 < out.size(); at = out.find('\xD0', at + 1))
        if (out[at + 1] == '\x81')
            out[at + 1] = '\x95';
    return out;
}

std::string matchingForm(std::string_view text)
{
    std::string out = withoutYo(text);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // The search starts at 1 so that a byte before the sign exists: "255;0;0" becomes "255 0 0".
    for (size_t at = out.find_first_of(";,&", 1); at != std::string::npos && at + 1 < out.size();
         at = out.find_first_of(";,&", at + 1))
        if (isDigit(out[at - 1]) && isDigit(out[at + 1]))
            out[at] = ' ';
    return out;
}

size_t utf8Letters(std::string_view text)
{
    size_t letters = 0;
    for (const char c : text)
        letters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return letters;
}
