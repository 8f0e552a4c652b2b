#pragma once
#include <string>

constexpr int kArticlesPerIssue = 28;

// Writes at path a list page as the import writes it, of issues 1 to issues with generated article titles,
// whose links lead to root + "/peloraN/pub/aK.htm" (K from 0 to kArticlesPerIssue - 1); gives the path.
std::string writeListPage(const std::string& path, int issues, const std::string& root);
