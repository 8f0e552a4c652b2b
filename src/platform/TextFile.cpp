#include "platform/TextFile.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Cp1251.h"
#include "platform/Error.h"

namespace {

constexpr size_t kBlockSize = 256 * 1024;

// Paths are 8-bit text like all other text; the file system wants its own encoding of the name. The name
// ends at a NUL byte for the system, so a path holding one would name another file.
std::string fileSystemName(const std::string& path)
{
    if (path.find('\0') != std::string::npos)
        throw Error("Invalid filename");
    for (const char c : path)
        if (static_cast<unsigned char>(c) >= 0x80)
            return QFile::encodeName(fromAnsi(path)).toStdString();
    return path;
}

// The folder part with its trailing separator; empty for a bare name, which lies in the current folder.
std::string folderPrefixOf(const std::string& name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

bool isFolder(const std::string& name)
{
    struct stat info {};
    return ::stat(name.empty() ? "." : name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing file in a missing folder is a bad name rather than a missing file.
std::string openErrorText(int errnoValue, const std::string& name)
{
    if (errnoValue == ENOENT && !isFolder(folderPrefixOf(name)))
        return "Invalid filename";
    return ioErrorText(errnoValue);
}

// Only a regular file is a text file: a FIFO would block the open or the reads for ever and a device such
// as /dev/zero never ends, so the file is opened without blocking and looked at first (through a link,
// the target counts). -1 with errno set when it cannot be opened or is not a regular file.
int openRegularFile(const std::string& name, int flags)
{
    int fd = -1;
    do
        fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO without a reader or a device without its hardware.
        if (errno == ENXIO)
            errno = EACCES;
        return -1;
    }
    struct stat info {};
    const bool looked = ::fstat(fd, &info) == 0;
    if (!looked || !S_ISREG(info.st_mode)) {
        const int failure = looked ? EACCES : errno;
        ::close(fd);
        errno = failure;
        return -1;
    }
    // A regular file never blocks; the flag goes so that nothing else sees a difference.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int openFile(const std::string& path, int flags)
{
    const std::string name = fileSystemName(path);
    const int fd = openRegularFile(name, flags);
    if (fd < 0)
        throw Error(openErrorText(errno, name));
    return fd;
}

// The rename is an entry of the folder: the folder is synced too, so that a crash right after cannot
// bring the old file back or lose the new one. A folder that cannot be opened to be synced is left as it is.
bool syncFolderOf(const std::string& file)
{
    const std::string folder = folderPrefixOf(file);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

// False with errno set when the data could not all be written.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void appendLineTo(std::string& buffer, std::string_view line)
{
    buffer.append(line);
    buffer.append("\r\n", 2);
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string ioErrorText(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return "File access denied";
    case ENOSPC:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(errnoValue);
    }
}

// ---- TextReader

namespace {

// A read buffer whose bytes are not cleared.
class ReadBlock {
public:
    explicit ReadBlock(size_t size) : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}
    char* data() { return data_.get(); }
    size_t size() const { return size_; }
    // Doubles the size, keeping the first used bytes.
    void grow(size_t used)
    {
        auto larger = std::make_unique_for_overwrite<char[]>(size_ * 2);
        std::memcpy(larger.get(), data_.get(), used);
        data_ = std::move(larger);
        size_ *= 2;
    }

private:
    std::unique_ptr<char[]> data_;
    size_t size_;
};

}  // namespace

struct TextReader::Impl {
    int fd = -1;
    // Left uninitialised: a reader is made for every contents frame, and clearing the block would cost
    // more than reading a small file.
    ReadBlock block{kBlockSize};
    size_t pos = 0;  // the unread text is block[pos, end)
    size_t end = 0;

    // Keeps the unread text and reads more behind it, growing the block when the unread text fills it;
    // false at the end of the file.
    bool readMore()
    {
        if (fd < 0)
            return false;
        if (pos > 0) {
            std::memmove(block.data(), block.data() + pos, end - pos);
            end -= pos;
            pos = 0;
        }
        if (end == block.size())
            block.grow(end);
        ssize_t count = -1;
        do
            count = ::read(fd, block.data() + end, block.size() - end);
        while (count < 0 && errno == EINTR);
        if (count < 0)
            throw Error(ioErrorText(errno));
        end += static_cast<size_t>(count);
        return count > 0;
    }
};

namespace {

// Every CR of a line is dropped: the one before LF ends the line, a lone one is not part of the text.
void appendWithoutCr(std::string& line, const char* data, size_t size)
{
    while (size > 0) {
        const auto* cr = static_cast<const char*>(std::memchr(data, '\r', size));
        const size_t piece = cr ? static_cast<size_t>(cr - data) : size;
        line.append(data, piece);
        if (!cr)
            return;
        data += piece + 1;
        size -= piece + 1;
    }
}

}  // namespace

TextReader::TextReader(const std::string& path) : impl_(std::make_unique<Impl>())
{
    impl_->fd = openFile(path, O_RDONLY);
}

TextReader::~TextReader()
{
    close();
}

bool TextReader::readLine(std::string& line)
{
    line.clear();
    Impl& in = *impl_;
    while (in.pos < in.end || in.readMore()) {
        const char* start = in.block.data() + in.pos;
        const size_t available = in.end - in.pos;
        const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
        const size_t size = lineFeed ? static_cast<size_t>(lineFeed - start) : available;
        appendWithoutCr(line, start, size);
        in.pos += size;
        if (lineFeed) {
            ++in.pos;
            return true;
        }
    }
    // A last line without its line end counts only if something is left once its CRs are dropped.
    return !line.empty();
}

bool TextReader::readLineBlock(std::string_view& lines)
{
    Impl& in = *impl_;
    for (;;) {
        const char* start = in.block.data() + in.pos;
        const size_t available = in.end - in.pos;
        if (const void* lastLineFeed = ::memrchr(start, '\n', available)) {
            const size_t size = static_cast<size_t>(static_cast<const char*>(lastLineFeed) - start) + 1;
            lines = std::string_view(start, size);
            in.pos += size;
            return true;
        }
        if (!in.readMore()) {
            lines = std::string_view(in.block.data() + in.pos, in.end - in.pos);
            in.pos = in.end;
            return !lines.empty();
        }
    }
}

bool TextReader::atEnd() const
{
    return impl_->pos == impl_->end && !impl_->readMore();
}

void TextReader::close()
{
    if (impl_->fd >= 0)
        ::close(impl_->fd);
    impl_->fd = -1;
    impl_->pos = impl_->end = 0;
}

// ---- TextAppender

struct TextAppender::Impl {
    int fd = -1;
    std::string pending;
    // The file's length when the block being written began; -1 before its first write.
    off_t blockStart = -1;

    void writePending()
    {
        if (pending.empty())
            return;
        if (fd < 0)
            throw Error(ioErrorText(EBADF));
        if (blockStart < 0)
            blockStart = ::lseek(fd, 0, SEEK_END);
        const bool written = blockStart >= 0 && writeAll(fd, pending.data(), pending.size());
        pending.clear();
        if (!written) {
            const int failure = errno;
            if (blockStart >= 0) {
                // Should this fail too, the write's failure is still the one to report.
                [[maybe_unused]] const int truncated = ::ftruncate(fd, blockStart);
            }
            blockStart = -1;
            throw Error(ioErrorText(failure));
        }
    }

    void endBlock()
    {
        writePending();
        blockStart = -1;
    }
};

TextAppender::TextAppender(const std::string& path) : impl_(std::make_unique<Impl>())
{
    impl_->fd = openFile(path, O_WRONLY | O_APPEND);
    impl_->pending.reserve(kBlockSize + 1024);
}

TextAppender::~TextAppender()
{
    try {
        close();
    } catch (const Error&) {
        // Nothing can report it here; the file is back to its last whole block.
    }
}

void TextAppender::writeLine(std::string_view line)
{
    appendLineTo(impl_->pending, line);
    if (impl_->pending.size() >= kBlockSize)
        impl_->writePending();
}

void TextAppender::flush()
{
    impl_->endBlock();
}

void TextAppender::close()
{
    Impl& out = *impl_;
    if (out.fd < 0)
        return;
    try {
        out.writePending();
    } catch (const Error&) {
        ::close(out.fd);
        out.fd = -1;
        throw;
    }
    // What was appended (the list page's new blocks) is on the disk once the file is closed.
    const int syncError = ::fsync(out.fd) == 0 ? 0 : errno;
    const int result = ::close(out.fd);
    const int closeError = errno;
    out.fd = -1;
    if (syncError != 0 && syncError != EINVAL)
        throw Error(ioErrorText(syncError));
    if (result != 0 && closeError != EINTR)
        throw Error(ioErrorText(closeError));
}

// ---- FileReplacer

struct FileReplacer::Impl {
    std::string path;        // as given, for the error text
    std::string target;      // the file system's name of the file that gets replaced
    std::string temporary;   // the file being written
    int fd = -1;
    bool synced = true;
    bool committed = false;
    std::string pending;

    ~Impl()
    {
        if (fd >= 0)
            ::close(fd);
        if (!committed && !temporary.empty())
            ::unlink(temporary.c_str());
    }

    [[noreturn]] void cannotCreate() const { throw Error("Cannot create file " + path); }

    void writePending()
    {
        if (fd < 0 || !writeAll(fd, pending.data(), pending.size())) {
            pending.clear();
            throw Error("Stream write error");
        }
        pending.clear();
    }
};

FileReplacer::FileReplacer(const std::string& path, Sync sync) : impl_(std::make_unique<Impl>())
{
    Impl& out = *impl_;
    out.path = path;
    out.synced = sync == Sync::synced;
    out.target = fileSystemName(path);

    // A link is written through, as opening the file for writing would.
    struct stat info {};
    if (::lstat(out.target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = ::realpath(out.target.c_str(), nullptr)) {
            out.target = resolved;
            std::free(resolved);
        }
    }

    const bool replacing = ::stat(out.target.c_str(), &info) == 0;
    // Only a file is replaced: never a folder, nor a device that writing would merely have fed.
    if (replacing && (!S_ISREG(info.st_mode) || ::access(out.target.c_str(), W_OK) != 0))
        out.cannotCreate();

    const std::string folder = folderPrefixOf(out.target);
    // Keep the temporary name within the file system's limit on a name's length.
    const std::string name = out.target.substr(folder.size(), 200);
    out.temporary = folder + "." + name + ".XXXXXX";
    out.fd = ::mkostemp(out.temporary.data(), O_CLOEXEC);
    if (out.fd < 0) {
        const int error = errno;
        out.temporary.clear();
        // A writable file in a folder that takes no new file is rewritten in place, as it would be without
        // the rename; it then has no protection against a failure part way.
        if (replacing && (error == EACCES || error == EPERM)) {
            out.fd = openRegularFile(out.target, O_WRONLY | O_TRUNC);
            if (out.fd < 0) out.cannotCreate();
            out.pending.reserve(kBlockSize + 1024);
            return;
        }
        out.cannotCreate();
    }
    // The new file looks like the one it replaces, or like any newly created file.
    if (::fchmod(out.fd, replacing ? info.st_mode & 0777 : newFileMode()) != 0)
        out.cannotCreate();
    if (replacing) {
        // Only the super-user may give a file away; anyone else keeps it as their own.
        [[maybe_unused]] const int owned = ::fchown(out.fd, info.st_uid, info.st_gid);
    }
    out.pending.reserve(kBlockSize + 1024);
}

// Without commit the temporary file goes away with Impl.
FileReplacer::~FileReplacer() = default;

void FileReplacer::writeLine(std::string_view line)
{
    appendLineTo(impl_->pending, line);
    if (impl_->pending.size() >= kBlockSize)
        impl_->writePending();
}

void FileReplacer::commit()
{
    Impl& out = *impl_;
    if (out.committed)
        return;
    out.writePending();
    // A synced file is on the disk before it takes the old file's name, so that a crash cannot leave an
    // empty page.
    const bool synced = !out.synced || ::fsync(out.fd) == 0 || errno == EINVAL;
    const int result = ::close(out.fd);
    out.fd = -1;
    if (!synced || (result != 0 && errno != EINTR))
        throw Error("Stream write error");
    if (!out.temporary.empty() && ::rename(out.temporary.c_str(), out.target.c_str()) != 0)
        out.cannotCreate();
    out.committed = true;
    if (out.synced && !out.temporary.empty() && !syncFolderOf(out.target))
        throw Error("Stream write error");
}

void saveLines(const std::string& path, const std::vector<std::string>& lines)
{
    FileReplacer file(path);
    for (const std::string& line : lines)
        file.writeLine(line);
    file.commit();
}
