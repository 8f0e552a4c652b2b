#pragma once
#include <chrono>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/files/SystemCalls.h"

// This suite links PlannedSystemCalls.cpp in place of the files room's SystemCalls unit: each call goes to
// the one set here, the system's own unless a test sets another.
struct PlannedSystemCalls {
    int (*flock)(int fd, int operation) = ::flock;
    void* (*mmap)(void* address, size_t size, int protection, int flags, int fd, off_t offset) = ::mmap;
    ssize_t (*appendWrite)(int fd, const void* data, size_t size) = ::write;
    std::chrono::milliseconds lockWait = kLockWait;
};
PlannedSystemCalls& plannedSystemCalls();
