#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Work measured in a process that does nothing else: the benchmark runs itself in a child mode, which does
// the work once and prints the process's resident memory before it and its peak, in KiB.

// `pelora_bench --search-alone LIST_PAGE SEARCH_PAGE QUERY`: one search page.
inline constexpr std::string_view kSearchAloneOption = "--search-alone";
// `pelora_bench --import-alone LIST_PAGE ROOT FIRST LAST`: one import into an existing list page.
inline constexpr std::string_view kImportAloneOption = "--import-alone";
// `pelora_bench --text-index-alone LIST_PAGE INDEX_FOLDER`: the full-text index brought in step.
inline constexpr std::string_view kTextIndexAloneOption = "--text-index-alone";

// This process's memory in KiB, from /proc/self/status. The peak counts only what the program used since it
// started, unlike the peak of getrusage, which a spawned child inherits from its parent through the exec.
long long residentKiB();
long long peakResidentKiB();

// In the child: does the work and prints the memory; gives the process's exit status.
int measureAlone(const std::function<void()>& work);

struct AloneMemory {
    double beforeMiB = 0;
    double peakMiB = 0;
};

// Runs this program in a child mode; empty when the child failed.
std::optional<AloneMemory> runAlone(std::string_view option, std::vector<std::string> arguments);
