#include <benchmark/benchmark.h>

#include <fstream>
#include <iostream>

#include "SearchChild.h"
#include "search/SearchFilter.h"

namespace {

// A field of this process's status, in KiB. The peak belongs to the program's own memory since it started,
// unlike the peak of getrusage, which a spawned child inherits from its parent.
std::string statusKiB(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::to_string(std::stoll(line.substr(field.size())));
    return "0";
}

std::string residentKiB()
{
    return statusKiB("VmRSS:");
}

std::string peakResidentKiB()
{
    return statusKiB("VmHWM:");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && argv[1] == kSearchChildOption) {
        const std::string before = residentKiB();
        writeSearchPage(argv[2], argv[3], argv[4]);
        std::cout << before << ' ' << peakResidentKiB() << std::endl;
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
