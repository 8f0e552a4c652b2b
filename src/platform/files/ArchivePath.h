#pragma once
#include <string>

// The one rule by which a file of the archive folder gets its path: an empty folder leaves the bare name
// (resolved against the current folder), a folder ending with "/" takes the name directly, any other
// folder gets "/" and the name. Nothing else is changed.
std::string joinArchivePath(const std::string& folder, const std::string& fileName);

// The files that both programs keep in the archive folder.
inline constexpr const char* kConfigFileName = "plrbrows.ini";
inline constexpr const char* kListPageFileName = "plrlst.htm";
inline constexpr const char* kSearchPageFileName = "search.htm";
