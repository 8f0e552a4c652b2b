#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// A generated archive for the full-text benchmarks: issues with contents frames that link 20 articles
// each, the articles about 8 KiB of windows-1251 HTML whose words follow a Zipf-like law over a large
// vocabulary of Russian-looking words in several endings, and the list page made by the import.
struct GeneratedTextArchive {
    std::string folder;  // the archive folder and root: plrlst.htm and peloraN/ lie here
    std::vector<std::string> articles;
    int64_t articleBytes = 0;
};

// `pelora_bench --write-text-archive FOLDER ISSUES`: writes such an archive to measure and profile by hand.
inline constexpr std::string_view kWriteTextArchiveOption = "--write-text-archive";

// Writes an archive of issues x 20 articles into folder.
GeneratedTextArchive writeTextArchive(const std::string& folder, int issues);

// Words as the articles use them (UTF-8), for queries: the word of rank rank (0 the most frequent) with
// its plain ending.
std::string vocabularyWord(size_t rank);
