#pragma once
#include <string>

// The one rule by which a file of the archive folder gets its path: an empty folder leaves the bare name
// (resolved against the current folder), a folder ending with "/" takes the name directly, any other
// folder gets "/" and the name. Nothing else is changed.
std::string joinArchivePath(const std::string& folder, const std::string& fileName);

constexpr const char* kConfigFileName = "plrbrows.ini";
constexpr const char* kListPageFileName = "plrlst.htm";
constexpr const char* kSearchPageFileName = "search.htm";

// The configuration file: line 1 the start page, line 2 the archive folder; later lines are not read.
struct Configuration {
    std::string startPage;
    std::string archiveFolder;
};

// Reads the file at path into values. A value read before a failure stays replaced; a file that cannot
// be opened changes nothing. Missing lines give empty values.
void readConfiguration(const std::string& path, Configuration& values);

// The two lines that make folder the archive folder.
Configuration configurationFor(const std::string& folder);
