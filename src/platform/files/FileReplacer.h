#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Creates or replaces a file through a temporary file in the same folder, renamed over the target on
// commit, so that a failure leaves the old file whole. A target that exists and may not be written is an
// error as it would be without the rename. Creation failure raises "Cannot create file <path>", a failed
// write "Stream write error". Without commit() the temporary file is removed. The temporary files that
// killed replacements left are cleared away at a process's first replacement of the file.
class FileReplacer {
public:
    // Whether the new file is on the disk before it takes the old one's name. Only a file that can always
    // be made again may skip the wait.
    enum class Sync { synced, unsynced };

    explicit FileReplacer(const std::string& path, Sync sync = Sync::synced);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    void writeLine(std::string_view line);  // the line and CR LF
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Removes the temporary files that replacements of the file at target (the file system's name) left when
// their writers died.
void removeStaleTemporaries(const std::string& target);

// Saves lines, each followed by CR LF, through a FileReplacer.
void saveLines(const std::string& path, const std::vector<std::string>& lines);
