#include "platform/files/TextAppender.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files/AppendJournal.h"
#include "platform/files/Error.h"
#include "platform/files/FileReplacer.h"
#include "platform/files/SystemCalls.h"

namespace {

// Readable too, so that a torn tail is checked before it is cut.
constexpr int kAppendFlags = O_RDWR | O_APPEND;

}  // namespace

struct TextAppender::Impl {
    Impl(const std::string& path, std::string_view blockMark, std::string_view blockEnd)
        : path(path), name(fileSystemName(path)), blockMark(blockMark), blockEnd(blockEnd), journal(name, blockMark)
    {
    }

    // The lock is kept from one block to the next for a short while, so that a long import pays for it
    // once in a while rather than for every block; another writer waits that long, for the block being
    // written and for the lines of the next one being gathered.
    static constexpr std::chrono::milliseconds kLockHold{5};

    std::string path;  // as given, for the error texts
    std::string name;  // the file system's name, for the file that may take this one's place
    std::string blockMark;
    std::string blockEnd;
    int fd = -1;
    std::string pending;
    AppendJournal journal;
    bool locked = false;
    std::chrono::steady_clock::time_point lockedAt;
    struct stat lockedFile{};  // the file as the lock found it
    off_t length = 0;          // the file's length while it is locked
    // Where the block being written began, under the lock; -1 while no block is open.
    off_t blockStart = -1;

    // A torn tail that cannot be cut is reported: nothing goes after it.
    void lock()
    {
        if (!lockFileAt(name, fd, kAppendFlags, LOCK_EX, lockedFile))
            refuse(errno == EWOULDBLOCK ? heldByAnotherText(path) : ioErrorText(errno));
        locked = true;
        lockedAt = std::chrono::steady_clock::now();
        length = journal.mend(fd, lockedFile, true);
        const Tail tail = length < 0 ? Tail::unreadable : tailOf(fd, length, blockMark, blockEnd);
        if (tail != Tail::whole)
            refuse(tail == Tail::torn ? tornTailText(path) : ioErrorText(errno));
    }

    // The block under way is not written.
    [[noreturn]] void refuse(const std::string& text)
    {
        pending.clear();
        unlock();
        throw Error(text);
    }

    void unlock()
    {
        if (locked)
            unlockFile(fd);
        locked = false;
    }

    // The journal learns of each write before it is made, and of the block's end once it is whole.
    void writePending(bool endsBlock)
    {
        if (!pending.empty()) {
            if (fd < 0)
                throw Error(ioErrorText(EBADF));
            if (!locked)
                lock();
            if (blockStart < 0)
                blockStart = length;
            const off_t end = length + static_cast<off_t>(pending.size());
            journal.record(writeRecord(fileStateOf(lockedFile), blockStart, length, pending, endsBlock));
            const bool written = writeAll(fd, pending.data(), pending.size(), appendWriteCall);
            pending.clear();
            if (!written) {
                const int failure = errno;
                // Should this fail too, the write's failure is still the one to report, and the journal
                // still tells the next writer of the torn block.
                if (::ftruncate(fd, blockStart) == 0)
                    journal.finish();
                blockStart = -1;
                unlock();
                throw Error(ioErrorText(failure));
            }
            length = end;
        }
        if (!endsBlock)
            return;
        if (blockStart >= 0)
            journal.finish();
        blockStart = -1;
        if (locked && std::chrono::steady_clock::now() - lockedAt >= kLockHold)
            unlock();
    }

    // Done with the file: its torn tail, if another writer left one, is cut back and the journal goes.
    void settle()
    {
        unlock();
        if (!journal.inUse())
            return;
        struct stat found{};
        if (lockFileAt(name, fd, kAppendFlags, LOCK_EX, found))
            journal.settle(fd, found);
        unlockFile(fd);
    }

    void closeFile()
    {
        ::close(fd);
        fd = -1;
    }
};

TextAppender::TextAppender(const std::string& path, std::string_view blockMark, std::string_view blockEnd)
    : impl_(std::make_unique<Impl>(path, blockMark, blockEnd))
{
    impl_->fd = openFile(path, kAppendFlags);
    // A replacement of the file that died left its temporary file; this writer clears it away.
    removeStaleTemporaries(impl_->name);
    impl_->pending.reserve(kTextBlockSize + 1024);
}

TextAppender::~TextAppender()
{
    try {
        close();
    } catch (const Error&) {
        // Nothing can report it here; the file is back to its last whole block.
    }
}

void TextAppender::writeLine(std::string_view line)
{
    appendLineTo(impl_->pending, line);
    if (impl_->pending.size() >= kTextBlockSize)
        impl_->writePending(false);
}

void TextAppender::flush() { impl_->writePending(true); }

void TextAppender::close()
{
    Impl& out = *impl_;
    if (out.fd < 0)
        return;
    try {
        out.writePending(true);
    } catch (const Error&) {
        out.settle();
        out.closeFile();
        throw;
    }
    out.unlock();
    // What was appended (the list page's new blocks) is on the disk once the file is closed.
    const int syncError = ::fsync(out.fd) == 0 ? 0 : errno;
    out.settle();
    const int result = ::close(out.fd);
    const int closeError = errno;
    out.fd = -1;
    if (syncError != 0 && syncError != EINVAL)
        throw Error(ioErrorText(syncError));
    if (result != 0 && closeError != EINTR)
        throw Error(ioErrorText(closeError));
}
