#pragma once
#include <string>

class TStrings;

// An emptied list page: the header lines and no issue block.

// Makes the staging list hold exactly the lines of an empty list page.
void stageEmptyListPage(TStrings& staging);

// Creates or replaces the file at path with an empty list page.
void writeEmptyListPage(const std::string& path);
