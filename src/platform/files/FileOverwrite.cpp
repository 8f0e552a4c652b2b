#include "platform/files/FileOverwrite.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

namespace {

// How often a file that another writer created meanwhile is opened again; a link to nowhere stays so.
constexpr int kOpenAttempts = 4;

// The regular file at name for writing, created when there is none; -1 with errno set when it cannot be.
int openOrCreate(const std::string& name)
{
    int fd = -1;
    for (int attempt = 0; attempt < kOpenAttempts && fd < 0; ++attempt) {
        fd = openRegularFile(name, O_WRONLY);
        if (fd < 0 && errno == ENOENT)
            fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}

}  // namespace

void overwriteFile(const std::string& path, std::string_view bytes)
{
    const int fd = openOrCreate(fileSystemName(path));
    if (fd < 0)
        throw Error("Cannot create file " + path);
    // One writer at a time, so that two at once leave one whole page.
    const bool written = lockFile(fd, LOCK_EX) && ::lseek(fd, 0, SEEK_SET) == 0 &&
                         writeAll(fd, bytes.data(), bytes.size(), ::write) &&
                         ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    if (!written || !closed)
        throw Error("Stream write error");
}
