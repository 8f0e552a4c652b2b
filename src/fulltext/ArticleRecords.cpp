/*
 * Keeps each article as a variable-length record in one file and a fixed 16-byte place in another,
 * so that a number leads to its record by multiplication alone. The writer gathers both in memory,
 * writes them out by blocks, and counts as committed only what sync has flushed and the caller has
 * recorded. The reader goes from place to head to text, checking each against the file sizes or
 * the stored check before relying on it, and keeps the bytes of the last article to extend them on
 * a repeated call. System errors become IndexFailure, contradictions in the data
 * DatabaseCorruptError.
 */
#include "fulltext/ArticleRecords.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sys/stat.h>
#include <xapian.h>

#include "fulltext/TextIndex.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/Fnv1a.h"

namespace {

// With O_NOFOLLOW the open fails when the file's own name is a symbolic link; O_CLOEXEC keeps the
// descriptor out of programs started later.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW;
// A place: the record's offset (8 bytes), size (4) and the check of all but its text (4), little-endian.
constexpr size_t kPlaceBytes = 16;
// A record's head, link and title mostly fit in this many bytes, read with the text's first part.
constexpr size_t kHeadReach = 512;

// Takes its message from errno, so no call that may change errno can stand between the failed call
// and this one.
[[noreturn]] void fail() { throw IndexFailure(ioErrorText(errno)); }

[[noreturn]] void damaged(const char* what)
{
    throw Xapian::DatabaseCorruptError(std::string("article records: ") + what);
}

std::string pathIn(const std::string& partFolder, const char* name) { return partFolder + "/" + name; }

// A check of a record's head, link and title.
uint32_t recordCheck(std::string_view bytes) { return fnv1a32(bytes); }

// The lowest byte goes first: 0x0102 in two bytes is written as 02 01. Bits above the given count
// of bytes are dropped.
void putLittleEndian(std::string& out, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

uint64_t littleEndian(const unsigned char* bytes, size_t count)
{
    // Starts from the last byte, the highest: 02 01 gives 1, then 1 * 256 + 2 = 258.
    uint64_t value = 0;
    for (size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

// Opens a part's file as a commit left it, cut to size or made anew when nothing was committed, to be
// written at its end only.
int openCommitted(const std::string& path, uint64_t size, mode_t fileMode)
{
    if (size == 0) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            fail();
        // O_EXCL refuses a file that has appeared since the unlink, so what is opened here is new
        // and empty, as size 0 promises.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | kOpenFlags, fileMode);
        if (fd < 0)
            fail();
        return fd;
    }
    // O_APPEND puts each write at the file's end, which the cut below makes equal to size; the
    // offsets the writer computes depend on that.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | kOpenFlags);
    if (fd < 0 && errno == ENOENT)
        damaged("a file is missing");
    if (fd < 0)
        fail();
    struct stat status{};
    const bool statted = ::fstat(fd, &status) == 0;
    // Kept before close, which may change errno, since fail() reads it.
    const int failure = errno;
    if (!statted || !S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) < size) {
        ::close(fd);
        errno = failure;
        if (!statted)
            fail();
        damaged("a file is shorter than the index records");
    }
    // What an update killed after its last commit wrote is dropped; queries never read that far.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        const int truncateFailure = errno;
        ::close(fd);
        errno = truncateFailure;
        fail();
    }
    return fd;
}

void readWhole(int fd, char* into, size_t size, uint64_t offset)
{
    if (fd < 0)
        damaged("a file is missing");
    // pread may return fewer bytes than asked, so reading goes on until size is reached; an
    // interrupted call is repeated, and an end of file before that means damage.
    for (size_t done = 0; done < size;) {
        const ssize_t got = ::pread(fd, into + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail();
        if (got == 0)
            damaged("a record runs past its file's end");
        done += static_cast<size_t>(got);
    }
}

}  // namespace

ArticleRecordWriter::ArticleRecordWriter(const std::string& partFolder, unsigned part, uint64_t committedBytes,
                                         uint32_t articles, mode_t fileMode)
    : part_(part), articles_(articles)
{
    // Every record has at least a head, so a part has either both bytes and articles or neither.
    if ((committedBytes == 0) != (articles == 0))
        damaged("the records do not match the part's documents");
    records_.written = committedBytes;
    // Worked out from the count, so a commit need not record it: 3 articles take 48 bytes.
    places_.written = uint64_t{articles} * kPlaceBytes;
    records_.fd = openCommitted(pathIn(partFolder, kRecordsFileName), records_.written, fileMode);
    // A constructor that throws runs no destructor, so the first file must be closed here.
    try {
        places_.fd = openCommitted(pathIn(partFolder, kPlacesFileName), places_.written, fileMode);
    } catch (...) {
        ::close(records_.fd);
        throw;
    }
}

ArticleRecordWriter::~ArticleRecordWriter()
{
    ::close(records_.fd);
    ::close(places_.fd);
}

// "number part issue href-size title-size\n", then the href, the title and the text.
void ArticleRecordWriter::append(uint32_t number, const ArticleRecord& record)
{
    // A place is found by its number alone, so a gap or a repeat would shift the places of all
    // later articles.
    if (number != articles_ + 1)
        damaged("the part's documents are not numbered in turn");
    // pending may already hold earlier records. With 1000 bytes written and 200 pending, this
    // record's offset is 1200.
    const size_t start = records_.pending.size();
    std::string& out = records_.pending;
    out.append(std::to_string(number)).append(1, ' ').append(std::to_string(part_)).append(1, ' ');
    out.append(std::to_string(record.issue)).append(1, ' ').append(std::to_string(record.href.size()));
    out.append(1, ' ').append(std::to_string(record.title.size())).append(1, '\n');
    out.append(record.href).append(record.title);
    // Taken before the text is appended, so that a reader can verify it without reading the whole
    // text.
    const uint32_t headCheck = recordCheck(std::string_view(out).substr(start));
    out.append(record.text);
    putLittleEndian(places_.pending, records_.written + start, 8);
    putLittleEndian(places_.pending, out.size() - start, 4);
    putLittleEndian(places_.pending, headCheck, 4);
    ++articles_;
    // Places are far smaller than records, so the records' size decides for both when to write.
    if (records_.pending.size() >= kTextBlockSize) {
        writeOut(records_);
        writeOut(places_);
    }
}

uint64_t ArticleRecordWriter::sync()
{
    writeOut(records_);
    writeOut(places_);
    // Both files must be on disk before the caller commits the returned size, or a commit could
    // outlive the data it counts.
    if (::fdatasync(records_.fd) != 0 || ::fdatasync(places_.fd) != 0)
        fail();
    return records_.written;
}

void ArticleRecordWriter::writeOut(File& file)
{
    if (!writeAll(file.fd, file.pending.data(), file.pending.size(), ::write))
        fail();
    file.written += file.pending.size();
    file.pending.clear();
}

// A part that holds no article yet may have no files. Their sizes bound what a place may claim.
ArticleRecordReader::ArticleRecordReader(const std::string& partFolder, unsigned part)
    : records_(::open(pathIn(partFolder, kRecordsFileName).c_str(), O_RDONLY | kOpenFlags)),
      places_(::open(pathIn(partFolder, kPlacesFileName).c_str(), O_RDONLY | kOpenFlags)), part_(part)
{
    // Sizes are taken once, at opening: an article appended later lies beyond them and is refused.
    // A file that did not open counts as 0 bytes.
    struct stat info{};
    if (records_ >= 0 && ::fstat(records_, &info) == 0)
        recordsSize_ = static_cast<uint64_t>(info.st_size);
    if (places_ >= 0 && ::fstat(places_, &info) == 0)
        placesSize_ = static_cast<uint64_t>(info.st_size);
}

ArticleRecordReader::~ArticleRecordReader()
{
    if (records_ >= 0)
        ::close(records_);
    if (places_ >= 0)
        ::close(places_);
}

ArticleRecord ArticleRecordReader::read(uint32_t number, size_t textBytes)
{
    if (number != number_) {
        unsigned char place[kPlaceBytes];
        // Article 3 has its place in bytes 32 to 47, so the file needs 48. The product is taken in
        // 64 bits, as a large number would overflow 32; 0 is refused before number - 1 can wrap.
        if (number == 0 || uint64_t{number} * kPlaceBytes > placesSize_)
            damaged("a record's place runs past its file's end");
        readWhole(places_, reinterpret_cast<char*>(place), kPlaceBytes, uint64_t{number - 1} * kPlaceBytes);
        offset_ = littleEndian(place, 8);
        size_ = littleEndian(place + 8, 4);
        headCheck_ = static_cast<uint32_t>(littleEndian(place + 12, 4));
        // Compared by subtraction, since the sum of a damaged offset and size could wrap round and
        // pass.
        if (offset_ > recordsSize_ || size_ > recordsSize_ - offset_)
            damaged("a record runs past its file's end");
        number_ = number;
        bytes_.clear();
        textStart_ = 0;
    }
    if (textStart_ == 0) {
        // One read mostly brings in the head and the text asked for; a longer link or title costs
        // a second one, of the whole record.
        readUpTo(kHeadReach + textBytes);
        if (!readHead()) {
            readUpTo(size_);
            if (!readHead())
                damaged("a record's head cannot be read");
        }
    }
    // With 300 bytes of text asked, 812 were read above; if the text starts at 700, the 188 still
    // lacking are read here.
    readUpTo(textStart_ + textBytes);
    const std::string_view bytes = bytes_;
    ArticleRecord record;
    record.issue = issue_;
    record.href = bytes.substr(hrefStart_, hrefSize_);
    record.title = bytes.substr(hrefStart_ + hrefSize_, textStart_ - hrefStart_ - hrefSize_);
    // Everything read so far is given, so the text may be longer than asked, and a partial one may
    // end inside a UTF-8 character.
    record.text = bytes.substr(textStart_);
    record.wholeText = bytes_.size() == size_;
    return record;
}

void ArticleRecordReader::readUpTo(size_t bytes)
{
    const size_t had = bytes_.size();
    if (bytes <= had || had == size_)
        return;
    // Only the bytes beyond those held are read. Growing the string may move it, which is why
    // views from an earlier read do not last.
    bytes_.resize(std::min(bytes, size_));
    readWhole(records_, bytes_.data() + had, bytes_.size() - had, offset_ + had);
}

// False while the bytes read hold only part of the head, its link and its title.
bool ArticleRecordReader::readHead()
{
    const char* at = bytes_.data();
    const char* end = bytes_.data() + bytes_.size();
    // Without the newline a number might be cut short and look damaged; once it is there, any
    // number that does not parse is real damage.
    if (!std::memchr(at, '\n', bytes_.size()))
        return false;
    size_t titleSize = 0;
    uint32_t number = 0;
    unsigned part = 0;
    const auto readNumber = [&](auto& value, char after) {
        const auto read = std::from_chars(at, end, value);
        if (read.ec != std::errc() || read.ptr == end || *read.ptr != after)
            damaged("a record's head cannot be read");
        at = read.ptr + 1;
    };
    readNumber(number, ' ');
    readNumber(part, ' ');
    readNumber(issue_, ' ');
    readNumber(hrefSize_, ' ');
    readNumber(titleSize, '\n');
    hrefStart_ = static_cast<size_t>(at - bytes_.data());
    // hrefStart_ is at most size_, and the first test keeps the second subtraction from going
    // below zero.
    if (hrefSize_ > size_ - hrefStart_ || titleSize > size_ - hrefStart_ - hrefSize_)
        damaged("a record's parts run past its end");
    if (hrefStart_ + hrefSize_ + titleSize > bytes_.size())
        return false;
    if (recordCheck(std::string_view(bytes_).substr(0, hrefStart_ + hrefSize_ + titleSize)) != headCheck_)
        damaged("a record fails its check");
    // The check shows only that the bytes are unchanged; a sound record of another article would
    // pass it, so its number and part are compared as well.
    if (number != number_ || part != part_)
        damaged("a record is another document's");
    // Set last, as a value other than 0 tells read() that the head has been verified.
    textStart_ = hrefStart_ + hrefSize_ + titleSize;
    return true;
}

void removeArticleRecords(const std::string& partFolder)
{
    ::unlink(pathIn(partFolder, kRecordsFileName).c_str());
    ::unlink(pathIn(partFolder, kPlacesFileName).c_str());
}
