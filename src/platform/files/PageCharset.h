#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// How many of a page's first bytes are looked at for a declaration of its encoding.
constexpr size_t kCharsetDeclarationReach = 64 * 1024;

// Whether a page's first bytes declare its encoding where the engine looks for one: a byte-order mark, or a
// <meta> with a charset (charset= or http-equiv) in the head or in the first 1024 bytes.
bool declaresCharset(std::string_view start);

// The charset those bytes declare, lower-cased: "utf-8", "utf-16le" or "utf-16be" for a byte-order mark,
// else the name after "charset" in the first such <meta> that names one; empty when none is named.
std::string declaredCharset(std::string_view start);
