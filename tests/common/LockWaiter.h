#pragma once

// Waits, for at most milliseconds, until a process other than this one is kept waiting for the advisory
// lock of the open file fd: the moment two writers of one file are known to overlap. True when seen.
bool waitForAnotherLockWaiter(int fd, int milliseconds = 10000);
