#pragma once
#include <string>
#include <sys/stat.h>
#include <vector>

#include "common/TempFolder.h"
#include "common/Wait.h"

// A program that only writes down what it was started with: each argument, ended by a NUL, to its path
// + ".args", which appears whole, and the hint variable a snap's entry sets to its path + ".hint".
inline void writeStandInProgram(const std::string& path)
{
    writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args.tmp\"\n"
                    "printf '%s' \"$BAMF_DESKTOP_FILE_HINT\" > \"$0.hint\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
    chmod(path.c_str(), 0755);
}

// The arguments the stand-in at path received, once it has run.
inline std::vector<std::string> standInArguments(const std::string& path)
{
    const std::string file = path + ".args";
    if (!waitFor([&] { return fileExists(file); }))
        return {"(not started)"};
    std::vector<std::string> arguments;
    const std::string bytes = readFile(file);
    for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(bytes.substr(start, end - start));
    return arguments;
}
