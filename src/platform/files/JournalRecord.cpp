/*
 * Turns journal records into fixed 160-byte blocks and back, keeps two of them in a journal, and
 * judges whether a file's tail is the torn write that a record describes. A write is first
 * described by writeRecord, and writeJournal then stores it over the older of the two slots. After
 * a kill, readJournal yields the newest whole record. recordsTornTail compares that record with
 * the file's stat, and tailMatchesRecord compares it with the file's bytes. The functions share no
 * state: callers pass in the journal bytes and the file's facts.
 */
#include "platform/files/JournalRecord.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/files/Fnv1a.h"

namespace {

constexpr std::string_view kMark = "PLRJRN01";
// Journals of one record had zeros where the sequence number is: theirs is 0.
constexpr size_t kFieldsEnd = 144;  // then zeros up to the check
// The check takes the last 8 bytes, at 152 to 159, and covers everything before them, including
// the zeros from 144 to 151.
constexpr size_t kChecked = kJournalRecordSize - sizeof(uint64_t);
static_assert(kFieldsEnd <= kChecked);

uint64_t checkOf(const char* bytes, size_t size) { return fnv1a64(std::string_view(bytes, size)); }

// Fields are laid out in this machine's byte order: the record never leaves the machine.
class Writer {
public:
    // Writer does no bounds check: the sizes put must add up to what the buffer holds. Here the
    // mark and fields end at 144.
    explicit Writer(char* bytes) : at_(bytes) {}
    template <typename T>
    void put(T value)
    {
        std::memcpy(at_, &value, sizeof value);
        at_ += sizeof value;
    }
    void put(const char* data, size_t size)
    {
        std::memcpy(at_, data, size);
        at_ += size;
    }

private:
    char* at_;
};

// Must get the fields in the same order and widths as Writer put them, since nothing in the bytes
// tells one field from the next.
class Reader {
public:
    explicit Reader(const char* bytes) : at_(bytes) {}
    template <typename T>
    T get()
    {
        T value;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    void get(char* data, size_t size)
    {
        std::memcpy(data, at_, size);
        at_ += size;
    }

private:
    const char* at_;
};

// Negative when the first time is earlier, 0 when equal, positive when later. Nanoseconds count
// only within the same second, so 5 s 900 ns comes before 6 s 100 ns.
int64_t orderOf(int64_t seconds, int64_t nanoseconds, int64_t otherSeconds, int64_t otherNanoseconds)
{
    if (seconds != otherSeconds)
        return seconds < otherSeconds ? -1 : 1;
    return nanoseconds < otherNanoseconds ? -1 : nanoseconds > otherNanoseconds ? 1 : 0;
}

// Compares only as many bytes as both have, so a text cut short still agrees: "ab" and "abcd" both
// hold "abc", "ax" does not. An empty text agrees with anything.
bool holdsPrefix(std::string_view text, std::string_view expected)
{
    const size_t compared = std::min(text.size(), expected.size());
    return text.substr(0, compared) == expected.substr(0, compared);
}

}  // namespace

void encodeJournalRecord(const JournalRecord& record, char* bytes)
{
    // Zeroes the bytes between the fields and the check, which decodeJournalRecord requires to be
    // 0.
    std::memset(bytes, 0, kJournalRecordSize);
    Writer out(bytes);
    out.put(kMark.data(), kMark.size());
    out.put(record.device);
    out.put(record.inode);
    out.put(record.modifiedSeconds);
    out.put(record.modifiedNanoseconds);
    out.put(record.blockStart);
    out.put(record.writeStart);
    out.put(record.writeEnd);
    out.put(static_cast<uint8_t>(record.endsBlock));
    out.put(static_cast<uint8_t>(record.finished));
    out.put(uint16_t{0});
    out.put(record.firstSize);
    out.put(record.first.data(), record.first.size());
    // The sequence number lies last, at 136 to 143, where older journals have zeros, so those
    // decode with the number 0.
    out.put(record.sequence);
    const uint64_t check = checkOf(bytes, kChecked);
    std::memcpy(bytes + kChecked, &check, sizeof check);
}

std::optional<JournalRecord> decodeJournalRecord(std::string_view bytes)
{
    // The size is tested first, as the iterators and the copy of the check below rely on there
    // being 160 bytes.
    if (bytes.size() < kJournalRecordSize || bytes.substr(0, kMark.size()) != kMark ||
        !std::all_of(bytes.begin() + kFieldsEnd, bytes.begin() + kChecked, [](char c) { return c == 0; }))
        return std::nullopt;
    uint64_t check = 0;
    std::memcpy(&check, bytes.data() + kChecked, sizeof check);
    if (check != checkOf(bytes.data(), kChecked))
        return std::nullopt;
    Reader in(bytes.data() + kMark.size());
    JournalRecord record;
    record.device = in.get<uint64_t>();
    record.inode = in.get<uint64_t>();
    record.modifiedSeconds = in.get<int64_t>();
    record.modifiedNanoseconds = in.get<int64_t>();
    record.blockStart = in.get<int64_t>();
    record.writeStart = in.get<int64_t>();
    record.writeEnd = in.get<int64_t>();
    // The flags are read as whole bytes so that a value such as 2 is refused below rather than
    // taken for true.
    const auto endsBlock = in.get<uint8_t>();
    const auto finished = in.get<uint8_t>();
    const auto unused = in.get<uint16_t>();
    record.firstSize = in.get<uint32_t>();
    in.get(record.first.data(), record.first.size());
    record.sequence = in.get<uint64_t>();
    // Only what encodeJournalRecord writes: flags, ordered offsets and first bytes within the write.
    const bool sound = endsBlock <= 1 && finished <= 1 && unused == 0 && record.blockStart >= 0 &&
                       record.blockStart <= record.writeStart && record.writeStart <= record.writeEnd &&
                       record.firstSize <= JournalRecord::kFirstBytes &&
                       record.firstSize <= static_cast<uint64_t>(record.writeEnd - record.writeStart) &&
                       std::all_of(record.first.begin() + record.firstSize, record.first.end(),
                                   [](char c) { return c == 0; });
    if (!sound)
        return std::nullopt;
    record.endsBlock = endsBlock == 1;
    record.finished = finished == 1;
    return record;
}

namespace {

// Where the journal's record lies, with it; nothing when neither of the two is whole.
std::optional<std::pair<size_t, JournalRecord>> newestOf(std::string_view journal)
{
    std::optional<std::pair<size_t, JournalRecord>> newest;
    // A journal of 160 bytes gives one turn of the loop, one of 320 or more gives two.
    for (size_t at = 0; at + kJournalRecordSize <= journal.size() && at < kJournalSize; at += kJournalRecordSize) {
        const std::optional<JournalRecord> record = decodeJournalRecord(journal.substr(at, kJournalRecordSize));
        if (record && (!newest || record->sequence > newest->second.sequence))
            newest.emplace(at, *record);
    }
    return newest;
}

}  // namespace

std::optional<JournalRecord> readJournal(std::string_view journal)
{
    const auto newest = newestOf(journal);
    return newest ? std::optional(newest->second) : std::nullopt;
}

void writeJournal(JournalRecord record, char* journal)
{
    // In an empty journal the first record gets number 1 at offset 0, the next number 2 at 160,
    // the third number 3 at 0 again. A damaged slot does not count as newest, so it is the one
    // overwritten.
    const auto newest = newestOf({journal, kJournalSize});
    record.sequence = newest ? newest->second.sequence + 1 : 1;
    // Made whole apart first: whatever order the bytes then reach the journal in, only the older record
    // is ever half written.
    char bytes[kJournalRecordSize];
    encodeJournalRecord(record, bytes);
    const size_t older = newest && newest->first == 0 ? kJournalRecordSize : 0;
    std::memcpy(journal + older, bytes, sizeof bytes);
}

// The modification time is taken from the file's state as passed in and serves later as the
// earliest time a torn tail can have. A write of 200 bytes at 1000 gives writeEnd 1200 and keeps
// its first 64 bytes.
JournalRecord writeRecord(const FileState& lockedFile, int64_t blockStart, int64_t writeStart, std::string_view write,
                          bool endsBlock)
{
    JournalRecord record;
    record.device = lockedFile.device;
    record.inode = lockedFile.inode;
    record.modifiedSeconds = lockedFile.modifiedSeconds;
    record.modifiedNanoseconds = lockedFile.modifiedNanoseconds;
    record.blockStart = blockStart;
    record.writeStart = writeStart;
    record.writeEnd = writeStart + static_cast<int64_t>(write.size());
    record.endsBlock = endsBlock;
    record.finished = false;
    record.firstSize = static_cast<uint32_t>(std::min(write.size(), JournalRecord::kFirstBytes));
    std::copy_n(write.data(), record.firstSize, record.first.begin());
    return record;
}

bool recordsTornTail(const JournalRecord& record, const FileState& file)
{
    if (record.finished || record.device != file.device || record.inode != file.inode)
        return false;
    // An equal time passes, since a write may land within the clock's same tick.
    if (orderOf(file.modifiedSeconds, file.modifiedNanoseconds, record.modifiedSeconds, record.modifiedNanoseconds) < 0)
        return false;
    // Before the write's start the file was cut by someone else; at a whole block's end it is whole.
    const bool withinWrite = file.length < record.writeEnd || (file.length == record.writeEnd && !record.endsBlock);
    // With a block and write from 1000 to 1200, a length of 1000 has nothing to cut and 1100 is
    // torn. At 1200 the block is torn only if more writes of it were to follow.
    return record.blockStart < file.length && record.writeStart <= file.length && withinWrite;
}

bool tailMatchesRecord(const JournalRecord& record, std::string_view blockMark, std::string_view atBlockStart,
                       std::string_view atWriteStart)
{
    // A block at the file's start has no byte before it, so there is no line end to check or drop.
    if (record.blockStart > 0) {
        if (atBlockStart.empty() || atBlockStart.front() != '\n')
            return false;
        atBlockStart.remove_prefix(1);
    }
    // At least one byte of the block must be present, because holdsPrefix would accept an empty
    // text.
    if (atBlockStart.empty() || !holdsPrefix(atBlockStart, blockMark))
        return false;
    return holdsPrefix(atWriteStart, std::string_view(record.first.data(), record.firstSize));
}
