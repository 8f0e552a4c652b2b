#pragma once
#include <string>
#include <string_view>

// An article is read in the charset it declares in its first bytes, else in windows-1251, as the view reads
// it; the index holds its text as UTF-8.

// The page's bytes as UTF-8, decoded in its declared charset, else (none, or one unknown here) windows-1251.
std::string pageAsUtf8(std::string_view page);

// UTF-8 text as windows-1251 for a generated page: a character the code page lacks becomes its numeric
// character reference.
std::string utf8ToCp1251Html(std::string_view text);
