#pragma once
#include <string>

// A small file system of its own (tmpfs), mounted on a temporary folder, that a test fills to the last
// byte. Mounting needs root and a kernel that lets this process mount; where it cannot, whyNot() says why.
class FullDisk {
public:
    // Empty when a disk can be mounted here, otherwise the reason, for the test's skip message.
    static std::string whyNot();

    explicit FullDisk(size_t bytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // The mount point, as the system reports it.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Takes all free space but freeBytes (rounded to the file system's pages) with the file "filler".
    void fill(size_t freeBytes = 0);
    static constexpr const char* kFiller = "filler";

private:
    std::string path_;
};
