#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

// The byte ranges [first, second) of a text (UTF-8) to mark, in their order.
using TextMarks = std::function<std::vector<std::pair<size_t, size_t>>(std::string_view text)>;

// The words of a full-text query (UTF-8, as the search window ran it) that an article opened from its
// result page has marked: every form that the result lines' snippets show in bold, and none of those the
// query excludes.
TextMarks queryMarks(std::string_view query);
