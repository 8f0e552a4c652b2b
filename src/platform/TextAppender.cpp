#include "platform/TextAppender.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/AppendLock.h"
#include "platform/Error.h"

namespace {

constexpr int kAppendFlags = O_WRONLY | O_APPEND;

WriteCall appendWrite = ::write;

}  // namespace

struct TextAppender::Impl {
    explicit Impl(const std::string& path) : name(fileSystemName(path)), journal(name) {}

    std::string name;  // the file system's name, for the file that may take this one's place
    int fd = -1;
    std::string pending;
    AppendJournal journal;
    // The file's length under the lock when the block being written began; -1 while no block is open.
    off_t blockStart = -1;
    off_t blockWritten = 0;

    void beginBlock()
    {
        const off_t length = lockFileAt(name, fd, kAppendFlags);
        if (length < 0)
            throw Error(ioErrorText(errno));
        blockStart = journal.mend(fd, length);
        blockWritten = 0;
    }

    void endBlock()
    {
        if (blockStart >= 0)
            unlockFile(fd);
        blockStart = -1;
    }

    // The journal learns the block's end with its last write; until then the block counts as unfinished.
    void writePending(bool endsBlock)
    {
        if (!pending.empty()) {
            if (fd < 0)
                throw Error(ioErrorText(EBADF));
            if (blockStart < 0)
                beginBlock();
            const off_t end = blockStart + blockWritten + static_cast<off_t>(pending.size());
            if (endsBlock || blockWritten == 0)
                journal.record(blockStart, endsBlock ? end : AppendJournal::kUnknownEnd);
            const bool written = writeAll(fd, pending.data(), pending.size(), appendWrite);
            pending.clear();
            if (!written) {
                const int failure = errno;
                // Should this fail too, the write's failure is still the one to report.
                [[maybe_unused]] const int truncated = ::ftruncate(fd, blockStart);
                endBlock();
                throw Error(ioErrorText(failure));
            }
            blockWritten = end - blockStart;
        } else if (endsBlock && blockStart >= 0) {
            journal.record(blockStart, blockStart + blockWritten);
        }
        if (endsBlock)
            endBlock();
    }

    // Done with the file: its torn tail, if another writer left one, is cut back and the journal goes.
    void settle()
    {
        if (!journal.inUse())
            return;
        const off_t length = lockFileAt(name, fd, kAppendFlags);
        if (length >= 0)
            journal.settle(fd, length);
        unlockFile(fd);
    }

    void closeFile()
    {
        ::close(fd);
        fd = -1;
    }
};

TextAppender::TextAppender(const std::string& path) : impl_(std::make_unique<Impl>(path))
{
    impl_->fd = openFile(path, kAppendFlags);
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

void TextAppender::flush()
{
    impl_->writePending(true);
}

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

void TextAppender::setWriteCall(WriteCall write) { appendWrite = write; }
