/*
 * Sorts the names once, so that match can try a binary search for the exact spelling before it
 * folds case and asks the map.
 */
#include "platform/files/FolderListing.h"

#include <algorithm>

#include "platform/files/AnsiCase.h"

FolderListing::FolderListing(std::vector<std::string> names) : names_(std::move(names))
{
    std::sort(names_.begin(), names_.end());
    firstOfLowerCase_.reserve(names_.size());
    // emplace keeps a key's first index, so ascending order settles names that fold alike.
    for (size_t i = 0; i < names_.size(); ++i)
        firstOfLowerCase_.emplace(ansiLower(names_[i]), i);
}

const std::string* FolderListing::match(std::string_view name) const
{
    const auto exact = std::lower_bound(names_.begin(), names_.end(), name);
    if (exact != names_.end() && *exact == name)
        return &*exact;
    const auto found = firstOfLowerCase_.find(ansiLower(name));
    return found == firstOfLowerCase_.end() ? nullptr : &names_[found->second];
}
