#pragma once
#include <cstddef>
#include <string>

// Archives come from discs whose system takes a path in any letter case, and keep whatever case their
// authors typed; here the file system tells the cases apart.

// The path of an existing file as the disc spells it: path itself when it exists as written. Otherwise each
// component after the first fixedLength bytes (which end at a separator, or are none) is matched against
// its folder's entries by FolderListing's rule, and the path so found is given. When some component
// matches nothing, path itself, so that opening it fails as it does without the lookup. Folder listings
// are read only on a miss, and kept for a folder while it is unchanged.
std::string pathIgnoringCase(const std::string& path, size_t fixedLength = 0);
