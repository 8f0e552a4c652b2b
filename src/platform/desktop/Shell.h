#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The desktop's shell: opening an address with the handler of its scheme, and starting a program. Neither
// reports a failure to the user. An address is 8-bit text (windows-1251); programs and their arguments are
// UTF-8, as the file system names them and the desktop's entries write them.
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    // Hands the address, unchanged and as one argument, to the desktop's opener.
    virtual void openAddress(const std::string& address) = 0;
    // Starts the program with the arguments as given, never through a command interpreter. False when the
    // program could not be started; what it does once started is not followed.
    virtual bool startProgram(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// The shell in use: the desktop's own unless a test installed another (nullptr puts the desktop's back).
ShellLauncher& Shell();
void setShell(std::unique_ptr<ShellLauncher> shell);

// A read-only tree of keys in the shape of the system's file-type classes: every key has an unnamed text
// value and named sub-keys in a fixed order. Key paths are names joined by "\"; a leading "\" is the root.
// Names and values are UTF-8 text.
class ClassesRoot {
public:
    struct Key {
        std::string value;                 // the unnamed value, empty when it has none
        std::vector<std::string> subKeys;  // in the order the tree gives them
    };
    virtual ~ClassesRoot() = default;
    // The key, or nothing when it cannot be opened.
    virtual std::optional<Key> openKey(const std::string& path) const = 0;
};

// The classes root in use: the desktop's file-type data unless a test installed another.
const ClassesRoot& classesRoot();
void setClassesRoot(std::unique_ptr<ClassesRoot> root);
