/*
 * Keeps texts end to end in one plain file per part. The writer gathers them in memory, writes
 * them out in blocks, and hands back for each the offset, size and check that the reader later
 * needs to fetch it. A place given out can be read only once its bytes have been written, and sync
 * must come before the commit that records the size it returns. That size, given to the next
 * writer, decides whether the file is continued or made anew.
 */
#include "fulltext/ArticleTexts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <xapian.h>

#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW;

[[noreturn]] void fail() { throw Error(ioErrorText(errno)); }

[[noreturn]] void damaged(const char* what) { throw Xapian::DatabaseCorruptError(std::string("article texts: ") + what); }

// A check of a text's bytes, four words at a time so that it costs little beside reading them.
uint64_t textCheck(std::string_view text)
{
    constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
    // The size takes part from the start, as the fourth lane's seed.
    uint64_t lanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, text.size()};
    size_t at = 0;
    for (; at + sizeof lanes <= text.size(); at += sizeof lanes)
        for (size_t i = 0; i < 4; ++i) {
            uint64_t word = 0;
            // A copy, since a text may start at any address. The words are in the machine's own
            // byte order, so a check holds only for machines that share it.
            std::memcpy(&word, text.data() + at + i * sizeof word, sizeof word);
            lanes[i] = (lanes[i] ^ word) * kMultiplier;
            lanes[i] ^= lanes[i] >> 31;
        }
    uint64_t hash = lanes[0] ^ (lanes[1] << 1) ^ (lanes[2] << 2) ^ (lanes[3] << 3);
    // The bytes left over go in singly: of 70 bytes, 64 pass in two rounds of the lanes and 6
    // here.
    for (; at < text.size(); ++at)
        hash = (hash ^ static_cast<unsigned char>(text[at])) * kMultiplier;
    return hash ^ (hash >> 29);
}

}  // namespace

std::string articleTextsPath(const std::string& partFolder) { return partFolder + "/" + kArticleTextsFileName; }

ArticleTextWriter::ArticleTextWriter(const std::string& partFolder, uint64_t committedSize) : written_(committedSize)
{
    const std::string path = articleTextsPath(partFolder);
    if (committedSize == 0) {
        // A part made for the first time has no file to remove, so ENOENT is no failure.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            fail();
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
        if (fd_ < 0)
            fail();
        return;
    }
    fd_ = ::open(path.c_str(), O_RDWR | kOpenFlags);
    if (fd_ < 0 && errno == ENOENT)
        damaged("the file is missing");
    if (fd_ < 0)
        fail();
    struct stat status {};
    if (::fstat(fd_, &status) != 0) {
        ::close(fd_);
        fail();
    }
    // The destructor does not run for a constructor that throws, so the descriptor is closed by
    // hand before the error is raised.
    if (!S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) < committedSize) {
        ::close(fd_);
        damaged("the file is shorter than the index records");
    }
    // What an update killed after its last commit wrote is dropped; queries never read that far.
    if (::ftruncate(fd_, static_cast<off_t>(committedSize)) != 0) {
        ::close(fd_);
        fail();
    }
}

// Texts still held in memory are not written here; whoever wants them kept calls sync first.
ArticleTextWriter::~ArticleTextWriter() { ::close(fd_); }

TextPlace ArticleTextWriter::append(std::string_view text)
{
    // Taken before the text joins those held, which will follow the bytes already written: with
    // 1000 written and 50 held, it starts at 1050.
    const TextPlace place{written_ + pending_.size(), text.size(), textCheck(text)};
    pending_.append(text);
    if (pending_.size() >= kTextBlockSize)
        writePending();
    return place;
}

uint64_t ArticleTextWriter::sync()
{
    writePending();
    if (::fdatasync(fd_) != 0)
        fail();
    return written_;
}

void ArticleTextWriter::writePending()
{
    // A write may take only some of the bytes, so the loop goes on after them. written_ moves only
    // when all are out; after a failure the same bytes would go to the same places again.
    for (size_t done = 0; done < pending_.size();) {
        const ssize_t wrote = ::pwrite(fd_, pending_.data() + done, pending_.size() - done,
                                       static_cast<off_t>(written_ + done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            fail();
        done += static_cast<size_t>(wrote);
    }
    written_ += pending_.size();
    pending_.clear();
}

// A part that holds no article yet may have no file.
ArticleTextReader::ArticleTextReader(const std::string& partFolder)
    : fd_(::open(articleTextsPath(partFolder).c_str(), O_RDONLY | kOpenFlags))
{
}

ArticleTextReader::~ArticleTextReader()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string_view ArticleTextReader::read(const TextPlace& place)
{
    // A failed open is reported only here, so that a reader can be made for a part without a file.
    if (fd_ < 0)
        damaged("the file is missing");
    text_.resize(place.size);
    size_t done = 0;
    while (done < text_.size()) {
        const ssize_t got =
            ::pread(fd_, text_.data() + done, text_.size() - done, static_cast<off_t>(place.offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail();
        // Zero means the end of the file; without this the loop would never finish.
        if (got == 0)
            damaged("a text runs past the file's end");
        done += static_cast<size_t>(got);
    }
    if (textCheck(text_) != place.check)
        damaged("a text fails its check");
    return text_;
}
