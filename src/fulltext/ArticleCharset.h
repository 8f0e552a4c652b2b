#pragma once
#include <string>
#include <string_view>

// An article is read in the charset it declares in its first bytes, else in windows-1251, as the view reads
// it; the index holds its text as UTF-8.

// The charset a page's first bytes declare, lower-cased: a byte-order mark ("utf-8", "utf-16le",
// "utf-16be") or the charset of a <meta> in the head; empty when they declare none.
std::string declaredCharset(std::string_view page);

// The page's bytes as UTF-8, decoded in its declared charset, else (none, or one unknown here) windows-1251.
std::string pageAsUtf8(std::string_view page);

// windows-1251 text as UTF-8.
std::string cp1251ToUtf8(std::string_view text);

// UTF-8 text as windows-1251 for a generated page: a character the code page lacks becomes its numeric
// character reference.
std::string utf8ToCp1251Html(std::string_view text);
