#include "platform/files/TextReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/files/AppendJournal.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/ReadableFile.h"

namespace {

// A read buffer whose bytes are not cleared.
class ReadBlock {
public:
    explicit ReadBlock(size_t size) : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}
    char* data() { return data_.get(); }
    size_t size() const { return size_; }
    // Doubles the size, keeping the first used bytes.
    void grow(size_t used)
    {
        auto larger = std::make_unique_for_overwrite<char[]>(size_ * 2);
        std::memcpy(larger.get(), data_.get(), used);
        data_ = std::move(larger);
        size_ *= 2;
    }

private:
    std::unique_ptr<char[]> data_;
    size_t size_;
};

}  // namespace

struct TextReader::Impl {
    ReadableFile file;
    // Left uninitialised: a reader is made for every contents frame, and clearing the block would cost
    // more than reading a small file.
    ReadBlock block{kTextBlockSize};
    size_t pos = 0;  // the unread text is block[pos, end)
    size_t end = 0;

    // Keeps the unread text and reads more behind it, growing the block when the unread text fills it;
    // false at the end of the file.
    bool readMore()
    {
        if (pos > 0) {
            std::memmove(block.data(), block.data() + pos, end - pos);
            end -= pos;
            pos = 0;
        }
        if (end == block.size())
            block.grow(end);
        const ssize_t count = file.read(block.data() + end, block.size() - end);
        if (count < 0)
            throw Error(ioErrorText(errno));
        end += static_cast<size_t>(count);
        return count > 0;
    }
};

namespace {

// Every CR of a line is dropped: the one before LF ends the line, a lone one is not part of the text. The
// line is shortened in place and its new size given.
size_t dropCrs(char* line, size_t size)
{
    if (size > 0 && line[size - 1] == '\r')
        --size;
    auto* out = static_cast<char*>(std::memchr(line, '\r', size));
    if (!out)
        return size;
    for (const char* in = out; in != line + size; ++in)
        if (*in != '\r')
            *out++ = *in;
    return static_cast<size_t>(out - line);
}

}  // namespace

TextReader::TextReader(const std::string& path, Blocks blocks) : impl_(std::make_unique<Impl>())
{
    impl_->file = ReadableFile(path);
    struct stat locked{};
    if (blocks == Blocks::wholeOnly &&
        !lockFileAt(fileSystemName(path), impl_->file.descriptor(), O_RDONLY, LOCK_SH, locked)) {
        const int failure = errno;
        close();
        throw Error(failure == EWOULDBLOCK ? heldByAnotherText(path) : ioErrorText(failure));
    }
}

TextReader::~TextReader() { close(); }

bool TextReader::readLine(std::string& line)
{
    std::string_view text;
    const bool read = readLine(text);
    line.assign(text);
    return read;
}

bool TextReader::readLine(std::string_view& line)
{
    Impl& in = *impl_;
    const char* lineFeed = nullptr;
    // The unread text up to searched holds no LF; more is read behind it until one comes or the file ends.
    for (size_t searched = 0;;) {
        const size_t available = in.end - in.pos;
        lineFeed = static_cast<const char*>(
            std::memchr(in.block.data() + in.pos + searched, '\n', available - searched));
        if (lineFeed)
            break;
        searched = available;
        if (!in.readMore())
            break;
    }
    char* start = in.block.data() + in.pos;
    const size_t size = lineFeed ? static_cast<size_t>(lineFeed - start) : in.end - in.pos;
    in.pos += lineFeed ? size + 1 : size;
    line = std::string_view(start, dropCrs(start, size));
    // A last line without its line end counts only if something is left once its CRs are dropped.
    return lineFeed || !line.empty();
}

bool TextReader::readLineBlock(std::string_view& lines)
{
    Impl& in = *impl_;
    for (;;) {
        const char* start = in.block.data() + in.pos;
        const size_t available = in.end - in.pos;
        if (const void* lastLineFeed = ::memrchr(start, '\n', available)) {
            const size_t size = static_cast<size_t>(static_cast<const char*>(lastLineFeed) - start) + 1;
            lines = std::string_view(start, size);
            in.pos += size;
            return true;
        }
        if (!in.readMore()) {
            lines = std::string_view(in.block.data() + in.pos, in.end - in.pos);
            in.pos = in.end;
            return !lines.empty();
        }
    }
}

bool TextReader::atEnd() const { return impl_->pos == impl_->end && !impl_->readMore(); }

void TextReader::close()
{
    impl_->file.close();
    impl_->pos = impl_->end = 0;
}
