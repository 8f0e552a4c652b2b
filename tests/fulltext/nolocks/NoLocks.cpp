// Loaded before the C library into a program under test: record locks of files below
// $PELORA_NO_LOCKS_UNDER are refused with ENOLCK, as on a network mount without its lock service.
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The descriptor is turned back into a path through its /proc/self/fd link, since fcntl receives
// only a number.
bool refused(int fd, int command)
{
    // Other commands, such as F_GETFL, leave here before the environment or /proc is consulted;
    // both process-owned and open-file-description locks go on.
    if (command != F_SETLK && command != F_SETLKW && command != F_GETLK && command != F_OFD_SETLK &&
        command != F_OFD_SETLKW && command != F_OFD_GETLK)
        return false;
    const char* under = std::getenv("PELORA_NO_LOCKS_UNDER");
    char path[4096];
    const ssize_t size = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    // An unset variable or a failed readlink, which gives -1, means the lock is not refused.
    return under && size > 0 && std::strncmp(path, under, std::strlen(under)) == 0;
}

int forward(const char* name, int fd, int command, void* argument)
{
    using Fcntl = int (*)(int, int, ...);
    // RTLD_NEXT finds the next definition after this library's own; calling the name directly
    // would re-enter the wrapper without end.
    const auto real = reinterpret_cast<Fcntl>(::dlsym(RTLD_NEXT, name));
    return real(fd, command, argument);
}

}  // namespace

#define PELORA_NO_LOCKS_CALL(name)                    \
    extern "C" int name(int fd, int command, ...)     \
    {                                                 \
        va_list arguments;                            \
        va_start(arguments, command);                 \
        void* argument = va_arg(arguments, void*);    \
        va_end(arguments);                            \
        if (refused(fd, command)) {                   \
            errno = ENOLCK;                           \
            return -1;                                \
        }                                             \
        return forward(#name, fd, command, argument); \
    }

// Both names are wrapped because programs built for large files may call fcntl64.
PELORA_NO_LOCKS_CALL(fcntl)
PELORA_NO_LOCKS_CALL(fcntl64)
