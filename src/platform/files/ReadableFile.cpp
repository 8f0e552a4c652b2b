/*
 * Reads a file by position, whether it lies in the file system or inside a disc image. The
 * constructor settles which: either fd_ is open, or image_ and entry_ are set. Reading and size
 * then follow that choice, and read keeps its own position in at_ on top of readAt.
 */
#include "platform/files/ReadableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/files/DiscImagePath.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

ReadableFile::ReadableFile(const std::string& path)
{
    const std::string name = fileSystemName(path);
    fd_ = openRegularFile(name, O_RDONLY);
    if (fd_ >= 0)
        return;
    // Kept at once, as later calls may change errno before the message is made.
    const int failure = errno;
    // The system sees a file where the path goes on: it may be a disc image.
    const std::optional<PlaceInImage> place = failure == ENOTDIR ? placeInImage(path) : std::nullopt;
    if (!place)
        throw Error(openErrorText(failure, name));
    const std::optional<ImageEntry> entry = place->image->find(place->inner, place->inner.size());
    if (!entry) {
        // For "a/b.txt" the folder is "a"; without a slash it is empty. Whether that folder exists
        // decides between the two messages.
        const size_t slash = place->inner.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : place->inner.substr(0, slash);
        const std::optional<ImageEntry> parent = place->image->find(folder, folder.size());
        throw Error(parent && parent->folder ? "File not found" : "Invalid filename");
    }
    if (entry->folder)
        throw Error("File access denied");
    place->image->vet(*entry);
    image_ = place->image;
    entry_ = *entry;
}

ReadableFile::~ReadableFile() { close(); }

// Taking the descriptor and leaving -1 keeps the other object's destructor from closing it.
ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), image_(std::move(other.image_)), entry_(std::move(other.entry_)),
      at_(other.at_)
{
}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        image_ = std::move(other.image_);
        entry_ = std::move(other.entry_);
        at_ = other.at_;
    }
    return *this;
}

ssize_t ReadableFile::read(char* into, size_t size)
{
    const ssize_t got = readAt(at_, into, size);
    if (got > 0)
        at_ += static_cast<uint64_t>(got);
    return got;
}

ssize_t ReadableFile::readAt(uint64_t at, char* into, size_t size)
{
    if (image_)
        return image_->read(entry_, at, into, size);
    if (fd_ < 0)
        return 0;
    // pread leaves the descriptor's own offset alone, so at_ is the only position. A read
    // interrupted by a signal is tried again.
    ssize_t got = -1;
    do
        got = ::pread(fd_, into, size, static_cast<off_t>(at));
    while (got < 0 && errno == EINTR);
    return got;
}

uint64_t ReadableFile::size()
{
    if (image_)
        return entry_.size;
    struct stat state{};
    return fd_ >= 0 && ::fstat(fd_, &state) == 0 ? static_cast<uint64_t>(state.st_size) : 0;
}

void ReadableFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    image_.reset();
    at_ = 0;
}
