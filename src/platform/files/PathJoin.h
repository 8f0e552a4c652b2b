#pragma once
#include <string>

// The path of a name in a folder: an empty folder leaves the bare name (resolved against the current
// folder), a folder ending with "/" takes the name directly, any other folder gets "/" and the name.
// Nothing else is changed.
std::string joinPath(const std::string& folder, const std::string& fileName);
