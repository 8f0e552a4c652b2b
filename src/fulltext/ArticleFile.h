#pragma once
#include <string>

// Larger files are indexed by their first bytes only.
inline constexpr size_t kMaxArticleBytes = 16 * 1024 * 1024;

// Reads the article file at path (8-bit) whole, up to kMaxArticleBytes and its size when opened, in large
// blocks; false when it is missing, not a regular file or cannot be read.
bool readArticleFile(const std::string& path, std::string& bytes);
