/*
 * Sends each call through one table shared by the whole process, so that a test can swap a single
 * call or the lock wait.
 */
#include "archive/rules/PlannedSystemCalls.h"

PlannedSystemCalls& plannedSystemCalls()
{
    // Built at first use, with the defaults from the header.
    static PlannedSystemCalls calls;
    return calls;
}

int lockCall(int fd, int operation) { return plannedSystemCalls().flock(fd, operation); }

void* mapCall(void* address, size_t size, int protection, int flags, int fd, off_t offset)
{
    return plannedSystemCalls().mmap(address, size, protection, flags, fd, offset);
}

ssize_t appendWriteCall(int fd, const void* data, size_t size)
{
    return plannedSystemCalls().appendWrite(fd, data, size);
}

std::chrono::milliseconds lockWaitLimit() { return plannedSystemCalls().lockWait; }
