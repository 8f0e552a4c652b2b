#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Creates or replaces a file through a temporary file in the same folder, renamed over the target on
// commit, so that a failure or a kill leaves the old file whole. A target that exists and may not be
// written is an error as it would be without the rename. Creation failure raises "Cannot create file
// <path>", a failed write "Stream write error". Without commit() the temporary file is removed. The
// temporary files that killed replacements left are cleared away at a process's first replacement of the
// file.
class FileReplacer {
public:
    // synced: a file that holds the user's data (the list page, the configuration). It is on the disk before
    // it takes the old one's name, a link at the name is written through, and the new file keeps the old
    // one's owner and permissions; a writable file in a folder that takes no new file is rewritten in place.
    // unsynced: a page that can always be made again from other files. It is not waited for, and it is
    // always put in the name's place by the rename as a new file of this user's own: a link there, or a file
    // of someone else's, is replaced, never written through, and nothing is ever rewritten in place.
    enum class Sync { synced, unsynced };

    explicit FileReplacer(const std::string& path, Sync sync = Sync::synced);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    void writeLine(std::string_view line);  // the line and CR LF
    void write(std::string_view bytes);     // as they are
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

// Replaces a file that appenders write to with lines, under their lock, once its torn tail is mended and
// its journal gone; see saveLines for what the replacement does and its errors.
void replaceAppendedFile(const std::string& path, const std::vector<std::string>& lines);
