#pragma once
#include <string>
#include <string_view>

// text[from, to) into out in the form its words are matched in, where that keeps their length in UTF-8:
// Latin A to Z and Cyrillic А to Я lower-cased, ё and Ё made е. Enough to find where a word may be;
// whether it is one is then asked of the word itself. The bytes just outside the range are read too, so that a letter cut by its edge is told right.
void lowerSameLength(std::string_view text, size_t from, size_t to, std::string& out);
