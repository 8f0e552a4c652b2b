#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Which words of a page's text to mark: the byte ranges [first, second) of text (UTF-8), in their order.
using WordMarker = std::function<std::vector<std::pair<size_t, size_t>>(const std::string& text)>;
