#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The record that an appended file's journal holds (see AppendJournal): which file, which block and which
// write of it was under way. It is believed only for the very file and block it describes: a file put
// back by hand, another file's journal or a planted one must never get a file cut.

// What stat says of the file: device, inode, length and modification time.
struct FileState {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t length = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
};

struct JournalRecord {
    static constexpr size_t kFirstBytes = 64;

    uint64_t device = 0;  // of the file written
    uint64_t inode = 0;
    // When the block began: a torn tail is never older.
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t blockStart = 0;
    int64_t writeStart = 0;  // the write under way
    int64_t writeEnd = 0;
    bool endsBlock = false;  // the write under way is the block's last
    bool finished = true;    // the block is whole: there is nothing to mend
    uint32_t firstSize = 0;  // how many of the write's first bytes follow
    std::array<char, kFirstBytes> first{};
    uint64_t sequence = 0;  // the journal's newer record has the higher number

    bool operator==(const JournalRecord&) const = default;
};

// The record's bytes: a mark, the fields in a fixed order and a check of them all.
inline constexpr size_t kJournalRecordSize = 160;
void encodeJournalRecord(const JournalRecord& record, char* bytes);
// The record of bytes that encodeJournalRecord wrote; nothing for any other bytes.
std::optional<JournalRecord> decodeJournalRecord(std::string_view bytes);

// The journal holds two records. A record is written over the older one only, so that a kill in the middle
// of the write leaves the newer one whole: at every instant the journal's record is the last one written
// or the one before, never none. A journal of one record, as earlier journals were, is read as it is.
inline constexpr size_t kJournalSize = 2 * kJournalRecordSize;
// The journal's record: the whole one with the higher sequence number; nothing when neither is whole.
std::optional<JournalRecord> readJournal(std::string_view journal);
// Writes record, numbered after the journal's record, in the place of the other one; journal holds
// kJournalSize bytes.
void writeJournal(JournalRecord record, char* journal);

// The record of a write about to begin; write is the data, of which its first bytes are kept.
JournalRecord writeRecord(const FileState& lockedFile, int64_t blockStart, int64_t writeStart, std::string_view write,
                          bool endsBlock);

// Whether the file holds, by its stat alone, the torn block of the record: the same file, no older than the
// block, its length within the unfinished write (or right at the end of an earlier write of the block).
bool recordsTornTail(const JournalRecord& record, const FileState& file);

// Whether the file's bytes agree with the record's torn block: atBlockStart is the file from the byte before
// the block (none for a block at the file's start), atWriteStart from the write's start, each to the file's
// end or as much as was read of it. The block must start right after a line end with blockMark, the
// beginning of every block, as far as the file holds it, and the write with the bytes it began with.
bool tailMatchesRecord(const JournalRecord& record, std::string_view blockMark, std::string_view atBlockStart,
                       std::string_view atWriteStart);
