#pragma once
#include <string>

// What the view's memory asks of the program's own pages: a page's title from the list page's link to it,
// and which pages are written for one answer.

// The text of the first link of the list page at listPagePath (8-bit) to the file at filePath (8-bit), as
// UTF-8; empty when it has none.
std::string listPageLinkTitle(const std::string& listPagePath, const std::string& filePath);

// Gives the view's memory the main window's answers.
void installPageMemoryHooks();
