#pragma once
#include <string>
#include <string_view>

// text with &, <, > and " written as entities.
std::string escapedHtml(std::string_view text);
