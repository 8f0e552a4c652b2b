/*
 * Lets a test wait until another process is blocked on a lock of a given open file, by polling the
 * kernel's lock list for that file's device and inode.
 */
#include "common/LockWaiter.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// The system lists each lock a process waits for as "N: -> FLOCK ADVISORY WRITE pid maj:min:inode ...".
bool anotherWaits(const std::string& file)
{
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, arrow, kind, mode, access, owner, id;
        if (!(fields >> number >> arrow >> kind >> mode >> access >> owner >> id))
            continue;
        // A held lock has no arrow, so its second field is the lock's kind and fails the first
        // comparison.
        if (arrow == "->" && id == file && owner != std::to_string(::getpid()))
            return true;
    }
    return false;
}

}  // namespace

bool waitForAnotherLockWaiter(int fd, int milliseconds)
{
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return false;
    char file[64];
    // Must match the kernel's spelling exactly: device numbers in hexadecimal with at least two
    // digits, the inode in decimal, as in "08:01:1234".
    std::snprintf(file, sizeof file, "%02x:%02x:%lu", major(info.st_dev), minor(info.st_dev),
                  static_cast<unsigned long>(info.st_ino));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The list is read before the clock, so even a zero timeout looks once.
    while (!anotherWaits(file)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
