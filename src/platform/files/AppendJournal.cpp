#include "platform/files/AppendJournal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/files/Cp1251Utf8.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/SystemCalls.h"

namespace {

// UTF-8 text that windows-1251 holds, in windows-1251.
std::string ownText(std::string_view utf8)
{
    std::string text;
    ansiFromUtf8(utf8, text);
    return text;
}

std::string journalNameOf(const std::string& fileName)
{
    const std::string folder = folderPrefixOf(fileName);
    // Kept within the file system's limit on a name's length.
    return folder + "." + fileName.substr(folder.size(), 200) + ".journal";
}

// What is read back from the file to check a record: the bytes from offset, at most size of them.
std::string bytesAt(int fd, off_t offset, size_t size)
{
    std::string bytes(size, '\0');
    ssize_t got = -1;
    do
        got = ::pread(fd, bytes.data(), size, offset);
    while (got < 0 && errno == EINTR);
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

constexpr size_t kLineSearchBlock = 64 * 1024;

}  // namespace

bool lockFileAt(const std::string& name, int& fd, int openFlags, int operation, struct stat& held)
{
    for (;;) {
        struct stat atName{};
        if (!lockFile(fd, operation) || ::fstat(fd, &held) != 0)
            return false;
        // A file taken away without a successor is still the one to use.
        if (::stat(name.c_str(), &atName) != 0 || sameFile(held, atName))
            return true;
        const int successor = openRegularFile(name, openFlags);
        if (successor < 0)
            return false;
        ::close(fd);
        fd = successor;
    }
}

void unlockFile(int fd) { lockCall(fd, LOCK_UN); }

FileState fileStateOf(const struct stat& info)
{
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), info.st_size, info.st_mtim.tv_sec,
            info.st_mtim.tv_nsec};
}

Tail tailOf(int fd, off_t length, std::string_view blockMark, std::string_view blockEnd)
{
    if (blockMark.empty())
        return Tail::whole;
    errno = 0;
    const auto size = static_cast<off_t>(blockEnd.size());
    if (length >= size && bytesAt(fd, length - size, blockEnd.size()) == blockEnd)
        return Tail::whole;
    // Back from the end in blocks that overlap by the mark's length: blank lines after the last block, as an
    // editor may leave, are no part of it; then the start of the last block, if any.
    const std::string blockStart = "\n" + std::string(blockMark);
    std::optional<off_t> textEnd;  // after the last line that is not blank
    for (off_t to = length; to > 0;) {
        const off_t from = std::max<off_t>(0, to - static_cast<off_t>(kLineSearchBlock));
        const std::string bytes = bytesAt(fd, from, static_cast<size_t>(to - from));
        if (bytes.size() != static_cast<size_t>(to - from))
            return errno != 0 ? Tail::unreadable : Tail::torn;
        if (!textEnd) {
            const size_t last = bytes.find_last_not_of(" \t\r\n");
            if (last != std::string::npos) {
                const size_t lineEnd = bytes.find('\n', last);
                if (lineEnd == std::string::npos)
                    return Tail::torn;
                textEnd = from + static_cast<off_t>(lineEnd) + 1;
                if (*textEnd >= size && bytesAt(fd, *textEnd - size, blockEnd.size()) == blockEnd)
                    return Tail::whole;
            }
        }
        if (bytes.find(blockStart) != std::string::npos || (from == 0 && bytes.starts_with(blockMark)))
            return Tail::torn;
        if (from == 0)
            break;
        to = from + static_cast<off_t>(blockStart.size()) - 1;
    }
    return Tail::whole;
}

std::string tornTailText(const std::string& path)
{
    return ownText("Файл ") + path +
           ownText(" кончается неполным блоком, который программа не обрезает наугад: "
                   "к нему ничего не дописано, пока его конец не исправлен");
}

std::string heldByAnotherText(const std::string& path)
{
    return ownText("Файл ") + path + ownText(" занят другой программой");
}

AppendJournal::AppendJournal(const std::string& fileName, std::string_view blockMark)
    : name_(journalNameOf(fileName)), blockMark_(blockMark)
{
}

AppendJournal::~AppendJournal() { close(); }

bool AppendJournal::open(bool create)
{
    if (mapped_)
        return true;
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    fd_ = create ? ::open(name_.c_str(), flags | O_CREAT | O_EXCL, 0600) : -1;
    const bool created = fd_ >= 0;
    if (!created && (!create || errno == EEXIST))
        fd_ = ::open(name_.c_str(), flags);
    struct stat info{};
    // In a shared folder anyone may have put a file of that name there, or a link to another file: only the
    // user's own file, that no one else may write, is used, and another is left alone.
    const bool trusted = fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                         info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    // The journal's room is written rather than left to the mapping, so that a full disk fails the write
    // here instead of the process at its first store; a journal of one record keeps it.
    const char none[kJournalSize] = {};
    const auto missing = static_cast<size_t>(std::max<off_t>(0, static_cast<off_t>(kJournalSize) - info.st_size));
    const bool usable = trusted && lockFile(fd_, LOCK_SH) &&
                        (missing == 0 ||
                         (create && ::pwrite(fd_, none, missing, info.st_size) == static_cast<ssize_t>(missing)));
    void* mapped = usable ? mapCall(nullptr, kJournalSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0) : MAP_FAILED;
    if (mapped == MAP_FAILED) {
        // A journal that never got to be used is of use to no one.
        if (created)
            unlinkIfStillAtName();
        close();
        return false;
    }
    mapped_ = static_cast<char*>(mapped);
    return true;
}

void AppendJournal::unlinkIfStillAtName()
{
    struct stat held{}, atName{};
    if (::fstat(fd_, &held) == 0 && ::lstat(name_.c_str(), &atName) == 0 && sameFile(held, atName))
        ::unlink(name_.c_str());
}

void AppendJournal::close()
{
    if (mapped_)
        ::munmap(mapped_, kJournalSize);
    mapped_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

off_t AppendJournal::mend(int fd, const struct stat& file, bool create)
{
    if (!open(create))
        return file.st_size;
    const std::optional<JournalRecord> last = readJournal({mapped_, kJournalSize});
    bool torn = last && recordsTornTail(*last, fileStateOf(file));
    if (torn) {
        const off_t beforeBlock = last->blockStart > 0 ? last->blockStart - 1 : 0;
        torn = tailMatchesRecord(*last, blockMark_, bytesAt(fd, beforeBlock, blockMark_.size() + 1),
                                 bytesAt(fd, last->writeStart, last->firstSize));
    }
    // The record of a torn tail stays until the tail is cut; any other tells nothing of this file.
    if (torn && ::ftruncate(fd, last->blockStart) != 0)
        return -1;
    record({});
    return torn ? last->blockStart : file.st_size;
}

// The system keeps the mapped page and the file's writes in the order they were made, which is all that
// a kill asks for.
void AppendJournal::record(const JournalRecord& record)
{
    current_ = record;
    if (mapped_)
        writeJournal(record, mapped_);
}

void AppendJournal::finish()
{
    if (!current_.finished) {
        current_.finished = true;
        record(current_);
    }
}

void AppendJournal::settle(int fd, const struct stat& file)
{
    const bool mended = mend(fd, file, false) >= 0;
    if (mended && fd_ >= 0 && (tryLockFile(fd_, LOCK_EX) || locksUnsupported(errno)))
        unlinkIfStillAtName();
    close();
}
