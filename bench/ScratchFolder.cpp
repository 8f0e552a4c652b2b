/*
 * Makes a uniquely named folder, or aborts, and deletes it recursively on destruction.
 */
#include "ScratchFolder.h"

#include <cstdlib>

ScratchFolder::ScratchFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in pattern with the name it chose.
    if (!mkdtemp(pattern.data()))
        std::abort();
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() { std::filesystem::remove_all(path_); }
