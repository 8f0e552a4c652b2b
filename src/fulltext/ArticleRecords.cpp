#include "fulltext/ArticleRecords.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <sys/stat.h>
#include <xapian.h>

#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW;
// A place: the record's offset (8 bytes), size (4) and check (4), little-endian.
constexpr size_t kPlaceBytes = 16;

[[noreturn]] void fail() { throw Error(ioErrorText(errno)); }

[[noreturn]] void damaged(const char* what) { throw Xapian::DatabaseCorruptError(std::string("article records: ") + what); }

std::string pathIn(const std::string& partFolder, const char* name) { return partFolder + "/" + name; }

// A check of a record's bytes, four words at a time so that it costs little beside reading them.
uint32_t recordCheck(std::string_view bytes)
{
    constexpr uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
    uint64_t lanes[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, bytes.size()};
    size_t at = 0;
    for (; at + sizeof lanes <= bytes.size(); at += sizeof lanes)
        for (size_t i = 0; i < 4; ++i) {
            uint64_t word = 0;
            std::memcpy(&word, bytes.data() + at + i * sizeof word, sizeof word);
            lanes[i] = (lanes[i] ^ word) * kMultiplier;
            lanes[i] ^= lanes[i] >> 31;
        }
    uint64_t hash = lanes[0] ^ (lanes[1] << 1) ^ (lanes[2] << 2) ^ (lanes[3] << 3);
    for (; at < bytes.size(); ++at)
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kMultiplier;
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

void putLittleEndian(std::string& out, uint64_t value, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
        out += static_cast<char>(value >> (8 * i));
}

uint64_t littleEndian(const unsigned char* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t i = count; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

// Opens a part's file as a commit left it: cut to size, or made anew when nothing was committed.
int openCommitted(const std::string& path, uint64_t size)
{
    if (size == 0) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            fail();
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0666);
        if (fd < 0)
            fail();
        return fd;
    }
    const int fd = ::open(path.c_str(), O_RDWR | kOpenFlags);
    if (fd < 0 && errno == ENOENT)
        damaged("a file is missing");
    if (fd < 0)
        fail();
    struct stat status {};
    const bool statted = ::fstat(fd, &status) == 0;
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

ArticleRecordWriter::ArticleRecordWriter(const std::string& partFolder, uint64_t committedBytes, uint32_t articles)
    : articles_(articles)
{
    if ((committedBytes == 0) != (articles == 0))
        damaged("the records do not match the part's documents");
    records_.written = committedBytes;
    places_.written = uint64_t{articles} * kPlaceBytes;
    records_.fd = openCommitted(pathIn(partFolder, kRecordsFileName), records_.written);
    try {
        places_.fd = openCommitted(pathIn(partFolder, kPlacesFileName), places_.written);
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

// "issue href-size title-size\n", then the href, the title and the text.
void ArticleRecordWriter::append(uint32_t number, const ArticleRecord& record)
{
    if (number != articles_ + 1)
        damaged("the part's documents are not numbered in turn");
    const size_t start = records_.pending.size();
    std::string& out = records_.pending;
    out.append(std::to_string(record.issue)).append(1, ' ').append(std::to_string(record.href.size()));
    out.append(1, ' ').append(std::to_string(record.title.size())).append(1, '\n');
    out.append(record.href).append(record.title).append(record.text);
    const std::string_view written = std::string_view(out).substr(start);
    putLittleEndian(places_.pending, records_.written + start, 8);
    putLittleEndian(places_.pending, written.size(), 4);
    putLittleEndian(places_.pending, recordCheck(written), 4);
    ++articles_;
    if (records_.pending.size() >= kTextBlockSize) {
        writeOut(records_);
        writeOut(places_);
    }
}

uint64_t ArticleRecordWriter::sync()
{
    writeOut(records_);
    writeOut(places_);
    if (::fdatasync(records_.fd) != 0 || ::fdatasync(places_.fd) != 0)
        fail();
    return records_.written;
}

void ArticleRecordWriter::writeOut(File& file)
{
    for (size_t done = 0; done < file.pending.size();) {
        const ssize_t wrote = ::pwrite(file.fd, file.pending.data() + done, file.pending.size() - done,
                                       static_cast<off_t>(file.written + done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            fail();
        done += static_cast<size_t>(wrote);
    }
    file.written += file.pending.size();
    file.pending.clear();
}

// A part that holds no article yet may have no files.
ArticleRecordReader::ArticleRecordReader(const std::string& partFolder)
    : records_(::open(pathIn(partFolder, kRecordsFileName).c_str(), O_RDONLY | kOpenFlags)),
      places_(::open(pathIn(partFolder, kPlacesFileName).c_str(), O_RDONLY | kOpenFlags))
{
}

ArticleRecordReader::~ArticleRecordReader()
{
    if (records_ >= 0)
        ::close(records_);
    if (places_ >= 0)
        ::close(places_);
}

ArticleRecord ArticleRecordReader::read(uint32_t number)
{
    unsigned char place[kPlaceBytes];
    readWhole(places_, reinterpret_cast<char*>(place), kPlaceBytes, uint64_t{number - 1} * kPlaceBytes);
    bytes_.resize(littleEndian(place + 8, 4));
    readWhole(records_, bytes_.data(), bytes_.size(), littleEndian(place, 8));
    if (recordCheck(bytes_) != littleEndian(place + 12, 4))
        damaged("a record fails its check");
    ArticleRecord record;
    size_t hrefSize = 0, titleSize = 0;
    const char* at = bytes_.data();
    const char* end = bytes_.data() + bytes_.size();
    const auto readNumber = [&](auto& value, char after) {
        const auto read = std::from_chars(at, end, value);
        if (read.ec != std::errc() || read.ptr == end || *read.ptr != after)
            damaged("a record's head cannot be read");
        at = read.ptr + 1;
    };
    readNumber(record.issue, ' ');
    readNumber(hrefSize, ' ');
    readNumber(titleSize, '\n');
    const std::string_view rest(at, static_cast<size_t>(end - at));
    if (hrefSize > rest.size() || titleSize > rest.size() - hrefSize)
        damaged("a record's parts run past its end");
    record.href = rest.substr(0, hrefSize);
    record.title = rest.substr(hrefSize, titleSize);
    record.text = rest.substr(hrefSize + titleSize);
    return record;
}

void removeArticleRecords(const std::string& partFolder)
{
    ::unlink(pathIn(partFolder, kRecordsFileName).c_str());
    ::unlink(pathIn(partFolder, kPlacesFileName).c_str());
}
