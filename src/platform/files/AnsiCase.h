#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Lower-cases Latin and Cyrillic capitals (Ё included) of windows-1251 text in place; other bytes stay.
void ansiLowerInPlace(char* text, size_t length);
std::string ansiLower(std::string_view text);
