#pragma once
#include <string>

// The configuration file: line 1 the start page, line 2 the archive folder; later lines are not read.
struct Configuration {
    std::string startPage;
    std::string archiveFolder;
};

// Reads the file at path into values. A value read before a failure stays replaced; a file that cannot
// be opened changes nothing. Missing lines give empty values.
void readConfiguration(const std::string& path, Configuration& values);
