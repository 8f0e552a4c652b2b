#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/Shell.h"

// While it lives, the program's shell records what it is asked to open or start instead of doing it.
class ShellRecorder {
public:
    struct Request {
        std::string what;  // "open" an address, or "start" a program
        std::string target;
        std::vector<std::string> arguments;
        bool operator==(const Request&) const = default;
    };
    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    std::vector<Request> requests;
    bool programsStart = true;  // what a start reports
};

// A classes tree in memory: key paths (without the leading "\") with their value and sub-keys.
class MemoryClassesRoot : public ClassesRoot {
public:
    MemoryClassesRoot& key(const std::string& path, const std::string& value = {},
                           std::vector<std::string> subKeys = {});
    std::optional<Key> openKey(const std::string& path) const override;

private:
    std::map<std::string, Key> keys_;
};

// While it lives, the program's classes root is the given tree.
class ScopedClassesRoot {
public:
    explicit ScopedClassesRoot(const MemoryClassesRoot& root);
    ~ScopedClassesRoot();
    ScopedClassesRoot(const ScopedClassesRoot&) = delete;
    ScopedClassesRoot& operator=(const ScopedClassesRoot&) = delete;
};
