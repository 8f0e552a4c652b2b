#pragma once
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/files/DiscImage.h"

// A file opened for reading: a regular file, or a file inside a disc image that a component of its path
// names (DiscImagePath.h), read from its extent in the image.
class ReadableFile {
public:
    ReadableFile() = default;
    // Raises the platform's error texts, or the image's damage.
    explicit ReadableFile(const std::string& path);
    ~ReadableFile();
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;

    // Reads the next bytes, up to size; 0 at the end, -1 with errno set on a failure.
    ssize_t read(char* into, size_t size);
    // The same from offset at of the file, whatever was read before.
    ssize_t readAt(uint64_t at, char* into, size_t size);
    // The file's size in bytes; 0 for a closed file.
    uint64_t size();
    // The file's own descriptor; -1 for a file inside an image or a closed file. A lock of the file may put
    // the file now at its path in its place.
    int& descriptor() { return fd_; }
    void close();

private:
    int fd_ = -1;
    std::shared_ptr<DiscImage> image_;
    ImageEntry entry_;
    uint64_t at_ = 0;
};
