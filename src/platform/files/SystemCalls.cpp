/*
 * Passes each call unchanged to flock, mmap or write, leaving the result and errno to the caller,
 * and gives kLockWait as the limit.
 */
#include "platform/files/SystemCalls.h"

#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

int lockCall(int fd, int operation) { return ::flock(fd, operation); }

void* mapCall(void* address, size_t size, int protection, int flags, int fd, off_t offset)
{
    return ::mmap(address, size, protection, flags, fd, offset);
}

ssize_t appendWriteCall(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

std::chrono::milliseconds lockWaitLimit() { return kLockWait; }
