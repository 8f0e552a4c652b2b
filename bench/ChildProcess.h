#pragma once
#include <optional>
#include <string>
#include <vector>

struct ChildRun {
    int exitStatus = 0;
    std::string printed;  // empty when the output went to a file
};

// Runs a program without a shell and with LC_ALL=C, its output into outputFile or, without one, collected.
// Empty when it could not be started or did not exit by itself; what its exit status means is the caller's.
std::optional<ChildRun> runChild(const std::string& program, std::vector<std::string> arguments,
                                 const std::string& outputFile = {});
