#include "platform/files/SyncRecorder.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

std::vector<SyncedFile>& syncedFiles()
{
    static std::vector<SyncedFile> files;
    return files;
}

// Takes the place of the C library's fsync in this program and hands each call on to it.
extern "C" int fsync(int fd)
{
    struct stat info{};
    if (::fstat(fd, &info) == 0)
        syncedFiles().push_back({info.st_dev, info.st_ino, S_ISDIR(info.st_mode)});
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}
