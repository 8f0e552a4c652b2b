#include "platform/files/ReadableFile.h"

#include <cerrno>
#include <fcntl.h>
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
    const int failure = errno;
    // The system sees a file where the path goes on: it may be a disc image.
    const std::optional<PlaceInImage> place = failure == ENOTDIR ? placeInImage(path) : std::nullopt;
    if (!place)
        throw Error(openErrorText(failure, name));
    const std::optional<ImageEntry> entry = place->image->find(place->inner, place->inner.size());
    if (!entry) {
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

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), image_(std::move(other.image_)), entry_(std::move(other.entry_)), at_(other.at_)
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
    ssize_t got = -1;
    if (image_) {
        got = image_->read(entry_, at_, into, size);
    } else if (fd_ >= 0) {
        do
            got = ::read(fd_, into, size);
        while (got < 0 && errno == EINTR);
    } else {
        return 0;
    }
    if (got > 0)
        at_ += static_cast<uint64_t>(got);
    return got;
}

void ReadableFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    image_.reset();
    at_ = 0;
}
