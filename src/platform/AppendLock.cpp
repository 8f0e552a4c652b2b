#include "platform/AppendLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileAccess.h"
#include "platform/FileReplacer.h"

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string journalNameOf(const std::string& fileName)
{
    const std::string folder = folderPrefixOf(fileName);
    // Kept within the file system's limit on a name's length.
    return folder + "." + fileName.substr(folder.size(), 200) + ".journal";
}

// What the journal holds, as this machine lays it out: it never leaves the machine.
struct JournalRecord {
    off_t blockStart;
    off_t blockEnd;
};

}  // namespace

off_t lockFileAt(const std::string& name, int& fd, int openFlags)
{
    for (;;) {
        int locked = -1;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        struct stat held {}, atName {};
        if (locked != 0 || ::fstat(fd, &held) != 0)
            return -1;
        // A file taken away without a successor is still the one to write.
        if (::stat(name.c_str(), &atName) != 0 || sameFile(held, atName))
            return held.st_size;
        const int successor = openRegularFile(name, openFlags);
        if (successor < 0)
            return -1;
        ::close(fd);
        fd = successor;
    }
}

void unlockFile(int fd) { ::flock(fd, LOCK_UN); }

AppendJournal::AppendJournal(const std::string& fileName) : name_(journalNameOf(fileName)) {}

AppendJournal::~AppendJournal()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Another writer that settled the file removed the journal this one holds open.
bool AppendJournal::open()
{
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && info.st_nlink > 0)
        return true;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = ::open(name_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    return fd_ >= 0;
}

off_t AppendJournal::mend(int fd, off_t length)
{
    JournalRecord last {};
    if (!open() || ::pread(fd_, &last, sizeof last, 0) != static_cast<ssize_t>(sizeof last))
        return length;
    const bool torn = last.blockStart >= 0 && last.blockStart < length &&
                      (last.blockEnd == kUnknownEnd || length < last.blockEnd);
    return torn && ::ftruncate(fd, last.blockStart) == 0 ? last.blockStart : length;
}

// One small write, without a sync: it has only to outlast the process, whose writes the system keeps in order.
void AppendJournal::record(off_t blockStart, off_t blockEnd)
{
    if (fd_ < 0)
        fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
    const JournalRecord next{blockStart, blockEnd};
    if (fd_ >= 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, &next, sizeof next, 0);
    }
}

void AppendJournal::settle(int fd, off_t length)
{
    mend(fd, length);
    if (fd_ < 0)
        return;
    ::unlink(name_.c_str());
    ::close(fd_);
    fd_ = -1;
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
