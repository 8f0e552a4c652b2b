#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An archive of generated contents frames shaped like the demo issues: a head, a title table, sections with
// their coloured titles and article links (some with small fonts, some over three lines), a footer and the
// closing tag. The same number gives the same frame.
struct GeneratedArchive {
    std::vector<std::string> frames;  // the contents frames' paths, issue 1 first
    int64_t frameBytes = 0;
};

// `pelora_bench --write-archive ROOT ISSUES`: writes such an archive for the benchmark scripts and prints its
// frames' paths, one a line.
inline constexpr std::string_view kWriteArchiveOption = "--write-archive";

// Writes the frames of issues 1 to issues under root.
GeneratedArchive writeGeneratedArchive(const std::string& root, int issues);
