#pragma once
#include <chrono>
#include <cstddef>
#include <sys/types.h>

// The system's calls that some file systems refuse (a network mount without its lock service, a mount that
// maps no file), the write of an append's blocks, and how long a lock is waited for. They are a unit of
// their own so that a test program can link its own unit in this one's place and refuse them, or stop an
// append part way as a kill or a full disk would.
int lockCall(int fd, int operation);
void* mapCall(void* address, size_t size, int protection, int flags, int fd, off_t offset);
ssize_t appendWriteCall(int fd, const void* data, size_t size);
std::chrono::milliseconds lockWaitLimit();

// Far longer than any writer of ours holds a lock; anyone who can read a file can lock it, and one that
// holds it longer is taken to hold it for good.
inline constexpr std::chrono::milliseconds kLockWait{10'000};
