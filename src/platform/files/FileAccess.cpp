#include "platform/files/FileAccess.h"

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/Cp1251Utf8.h"
#include "platform/files/Error.h"
#include "platform/files/SystemCalls.h"

namespace {

bool isFolder(const std::string& name)
{
    struct stat info{};
    return ::stat(name.empty() ? "." : name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// A missing file in a missing folder is a bad name rather than a missing file.
std::string openErrorText(int errnoValue, const std::string& name)
{
    if (errnoValue == ENOENT && !isFolder(folderPrefixOf(name)))
        return "Invalid filename";
    return ioErrorText(errnoValue);
}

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

// Paths are 8-bit text like all other text; the file system's names are UTF-8, as Qt has them. The name
// ends at a NUL byte for the system, so a path holding one would name another file.
std::string fileSystemName(const std::string& path)
{
    if (path.find('\0') != std::string::npos)
        throw Error("Invalid filename");
    for (const char c : path)
        if (static_cast<unsigned char>(c) >= 0x80)
            return utf8FromAnsi(path);
    return path;
}

std::string pathFromFileSystemName(const std::string& name)
{
    std::string path;
    if (!ansiFromUtf8(name, path))
        throw Error("Invalid filename");
    return path;
}

std::string folderPrefixOf(const std::string& name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Only a regular file is a text file: a FIFO would block the open or the reads for ever and a device such
// as /dev/zero never ends, so the file is opened without blocking and looked at first (through a link,
// the target counts).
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
    struct stat info{};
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

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool locksUnsupported(int errnoValue)
{
    return errnoValue == ENOLCK || errnoValue == EINVAL || errnoValue == EOPNOTSUPP || errnoValue == ENOSYS;
}

namespace {

struct LockWait {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    int result = -1;
    int error = 0;
};

// The wait is the system's, so that an unlock wakes it at once and the holder sees it waiting, on a thread
// of its own that is left to it once the time is up. It waits on a copy of the descriptor, which shares the
// lock: a lock that comes after all goes with the copy's close, once the caller has closed its own.
bool waitForLock(int fd, int operation)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    const auto wait = std::make_shared<LockWait>();
    try {
        std::thread([wait, copy, operation] {
            int result = -1;
            do
                result = lockCall(copy, operation);
            while (result != 0 && errno == EINTR);
            const int error = errno;
            ::close(copy);
            const std::lock_guard lock(wait->mutex);
            wait->done = true;
            wait->result = result;
            wait->error = error;
            wait->ended.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        ::close(copy);
        errno = EAGAIN;
        return false;
    }
    std::unique_lock lock(wait->mutex);
    if (!wait->ended.wait_for(lock, lockWaitLimit(), [&] { return wait->done; })) {
        errno = EWOULDBLOCK;
        return false;
    }
    errno = wait->error;
    return wait->result == 0 || locksUnsupported(wait->error);
}

}  // namespace

bool lockFile(int fd, int operation)
{
    if (tryLockFile(fd, operation))
        return true;
    if (errno != EWOULDBLOCK)
        return locksUnsupported(errno);
    return waitForLock(fd, operation);
}

bool tryLockFile(int fd, int operation) { return lockCall(fd, operation | LOCK_NB) == 0; }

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

bool writeAll(int fd, const char* data, size_t size, WriteCall write)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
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
