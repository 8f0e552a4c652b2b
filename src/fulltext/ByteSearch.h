#pragma once
#include <string_view>

// Where part first occurs in text, npos when it does not: as std::string_view::find, sixteen places at a
// time. Two of part's bytes are looked for first, the second and the last, which in Russian text (where
// every other byte begins a letter) pass far fewer places on than its first.
size_t findBytes(std::string_view text, std::string_view part);
