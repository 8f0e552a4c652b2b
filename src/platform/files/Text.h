#pragma once
#include <string_view>

// Compares ASCII identifiers without regard to letter case.
bool sameText(std::string_view a, std::string_view b);
