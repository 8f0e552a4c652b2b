#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A folder's entries, as 8-bit names, matched as the discs' own system matches names: without regard to
// letter case (Latin and the Cyrillic letters of windows-1251, as ansiLower folds them).
class FolderListing {
public:
    // The names in any order, as the folder gives them.
    explicit FolderListing(std::vector<std::string> names);

    // The entry that name stands for: the entry spelt exactly so, else the first in byte order whose
    // lower-case form is name's, so that two entries differing only in case give the same one every time;
    // nullptr when there is none.
    const std::string* match(std::string_view name) const;

private:
    std::vector<std::string> names_;  // in byte order
    std::unordered_map<std::string, size_t> firstOfLowerCase_;
};
