#include "platform/files/AppendLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FileAccess.h"
#include "platform/files/FileReplacer.h"

namespace {

std::string journalNameOf(const std::string& fileName)
{
    const std::string folder = folderPrefixOf(fileName);
    // Kept within the file system's limit on a name's length.
    return folder + "." + fileName.substr(folder.size(), 200) + ".journal";
}

}  // namespace

off_t lockFileAt(const std::string& name, int& fd, int openFlags)
{
    for (;;) {
        struct stat held {}, atName {};
        if (!lockExclusive(fd) || ::fstat(fd, &held) != 0)
            return -1;
        // A file with one name is still the one at name: a replacement takes its name away. A file taken
        // away without a successor is still the one to write.
        if (held.st_nlink == 1 || ::stat(name.c_str(), &atName) != 0 || sameFile(held, atName))
            return held.st_size;
        const int successor = openRegularFile(name, openFlags);
        if (successor < 0)
            return -1;
        ::close(fd);
        fd = successor;
    }
}

void unlockFile(int fd) { ::flock(fd, LOCK_UN); }

// As this machine lays it out: it never leaves the machine.
struct AppendJournal::Record {
    off_t blockStart;
    off_t blockEnd;
};

AppendJournal::AppendJournal(const std::string& fileName) : name_(journalNameOf(fileName)) {}

AppendJournal::~AppendJournal() { close(); }

bool AppendJournal::open(bool create)
{
    if (record_)
        return true;
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (create ? O_CREAT : 0);
    fd_ = ::open(name_.c_str(), flags, 0666);
    struct stat info {};
    // A new record is written rather than left to the mapping, so that a full disk fails the write here
    // instead of the process at its first store.
    const Record none{};
    const bool usable = fd_ >= 0 && ::flock(fd_, LOCK_SH) == 0 && ::fstat(fd_, &info) == 0 &&
                        S_ISREG(info.st_mode) &&
                        (info.st_size >= static_cast<off_t>(sizeof(Record)) ||
                         (create && ::pwrite(fd_, &none, sizeof none, 0) == static_cast<ssize_t>(sizeof none)));
    void* mapped = usable ? ::mmap(nullptr, sizeof(Record), PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0) : MAP_FAILED;
    if (mapped == MAP_FAILED) {
        // A journal that never got its record is of use to no one.
        if (create && fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_size < static_cast<off_t>(sizeof(Record)))
            ::unlink(name_.c_str());
        close();
        return false;
    }
    record_ = static_cast<Record*>(mapped);
    return true;
}

void AppendJournal::close()
{
    if (record_)
        ::munmap(record_, sizeof(Record));
    record_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

off_t AppendJournal::mend(int fd, off_t length, bool create)
{
    if (!open(create))
        return length;
    const Record last = *record_;
    const bool torn = last.blockStart >= 0 && last.blockStart < length &&
                      (last.blockEnd == kUnknownEnd || length < last.blockEnd);
    return torn && ::ftruncate(fd, last.blockStart) == 0 ? last.blockStart : length;
}

// The system keeps the mapped page and the file's writes in the order they were made, which is all that
// a kill asks for.
void AppendJournal::record(off_t blockStart, off_t blockEnd)
{
    if (record_)
        *record_ = {blockStart, blockEnd};
}

void AppendJournal::settle(int fd, off_t length)
{
    mend(fd, length, false);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name_.c_str());
    close();
}

void replaceAppendedFile(const std::string& path, const std::vector<std::string>& lines)
{
    const std::string name = fileSystemName(path);
    // Without a file to lock there is no appender to wait for; a file that cannot be opened is the
    // replacement's to report.
    int fd = openRegularFile(name, O_WRONLY);
    if (fd >= 0) {
        AppendJournal journal(name);
        const off_t length = lockFileAt(name, fd, O_WRONLY);
        if (length >= 0)
            journal.settle(fd, length);
    }
    try {
        saveLines(path, lines);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        throw;
    }
    if (fd >= 0)
        ::close(fd);
}
