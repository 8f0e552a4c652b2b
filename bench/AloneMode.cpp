/*
 * Both ends of a measurement in a separate process: runAlone starts this same executable with the
 * option as its first argument, and there measureAlone does the work and prints two numbers, which
 * runAlone parses back.
 */
#include "AloneMode.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ChildProcess.h"

namespace {

long long statusKiB(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    // stoll skips the padding and stops at the unit: "VmRSS:   5120 kB" gives 5120.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stoll(line.substr(field.size()));
    return 0;
}

}  // namespace

long long residentKiB() { return statusKiB("VmRSS:"); }

long long peakResidentKiB() { return statusKiB("VmHWM:"); }

int measureAlone(const std::function<void()>& work)
{
    const long long before = residentKiB();
    try {
        work();
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    // The peak is read after the work, which may raise it; runAlone reads the numbers in this
    // order.
    std::cout << before << ' ' << peakResidentKiB() << std::endl;
    return 0;
}

std::optional<AloneMemory> runAlone(std::string_view option, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), std::string(option));
    const auto run = runChild("/proc/self/exe", std::move(arguments));
    if (!run || run->exitStatus != 0)
        return std::nullopt;
    double beforeKiB = 0, peakKiB = 0;
    if (!(std::istringstream(run->printed) >> beforeKiB >> peakKiB))
        return std::nullopt;
    return AloneMemory{beforeKiB / 1024.0, peakKiB / 1024.0};
}
