/*
 * Turns the staged lines into separate strings, unaffected by later changes to the list, and
 * passes them to saveLines.
 */
#include "platform/files/Strings.h"

#include "platform/files/FileReplacer.h"

std::vector<std::string> TStrings::lines() const
{
    std::vector<std::string> copies;
    copies.reserve(Count());
    for (size_t i = 0; i < Count(); ++i)
        copies.emplace_back((*this)[i]);
    return copies;
}

void TStrings::SaveToFile(const std::string& path) const { saveLines(path, lines()); }
