// The journal record: bytes are read back only as encodeJournalRecord wrote them, a record comes back as it
// was written, a change of any one byte is caught, a record written over a journal of any bytes is its
// record and, stopped after any byte, leaves the journal's record before it, and a torn tail is believed
// only within the record's own file and write.
#include <cstring>

#include "FuzzInput.h"
#include "platform/files/JournalRecord.h"

namespace {

template <typename T>
T take(const uint8_t*& data, size_t& size)
{
    T value{};
    const size_t taken = std::min(size, sizeof value);
    std::memcpy(&value, data, taken);
    data += taken;
    size -= taken;
    return value;
}

JournalRecord unnumbered(JournalRecord record)
{
    record.sequence = 0;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Any bytes: only a record's own encoding is read.
    const std::string raw = inputText(data, std::min(size, kJournalRecordSize));
    if (const std::optional<JournalRecord> read = decodeJournalRecord(raw)) {
        std::string again(kJournalRecordSize, '\0');
        encodeJournalRecord(*read, again.data());
        if (again != raw)
            reportMismatch("only an encoding is read", again, raw);
    }

    // A record made from the input's fields, and a file made from them too.
    FileState file;
    file.device = take<uint8_t>(data, size) % 3;
    file.inode = take<uint8_t>(data, size) % 3;
    file.length = take<int16_t>(data, size);
    file.modifiedSeconds = take<int8_t>(data, size);
    file.modifiedNanoseconds = take<uint8_t>(data, size);
    FileState locked;
    locked.device = take<uint8_t>(data, size) % 3;
    locked.inode = take<uint8_t>(data, size) % 3;
    locked.modifiedSeconds = take<int8_t>(data, size);
    locked.modifiedNanoseconds = take<uint8_t>(data, size);
    const int64_t blockStart = take<uint16_t>(data, size);
    const int64_t writeStart = blockStart + take<uint16_t>(data, size);
    const bool endsBlock = take<uint8_t>(data, size) & 1;
    const size_t flipped = take<uint8_t>(data, size) % kJournalRecordSize;
    const uint8_t flip = take<uint8_t>(data, size) | 1;
    const std::string write = inputText(data, size);
    const JournalRecord record = writeRecord(locked, blockStart, writeStart, write, endsBlock);

    std::string bytes(kJournalRecordSize, '\0');
    encodeJournalRecord(record, bytes.data());
    if (decodeJournalRecord(bytes) != record)
        reportMismatch("a record comes back", "the record written", "another or none");
    bytes[flipped] = static_cast<char>(bytes[flipped] ^ flip);
    if (decodeJournalRecord(bytes))
        reportMismatch("a changed byte is caught", "none", "a record");

    // The journal the record is written over: the input's first bytes, in whole records or not.
    std::string journal = raw;
    journal.resize(kJournalSize, '\0');
    const std::optional<JournalRecord> before = readJournal(journal);
    std::string written = journal;
    writeJournal(record, written.data());
    const std::optional<JournalRecord> after = readJournal(written);
    if (!after || unnumbered(*after) != record || (before && after->sequence <= before->sequence))
        reportMismatch("the journal's record is the one written, numbered after", "the record written", "another");
    for (size_t stopped = 0; stopped <= kJournalSize; ++stopped) {
        std::string torn = journal;
        torn.replace(0, stopped, written, 0, stopped);
        const std::optional<JournalRecord> read = readJournal(torn);
        if (read != before && read != after)
            reportMismatch("a record stopped part way leaves the one before", "the one before or the new one",
                           "another");
    }

    if (recordsTornTail(record, file)) {
        const bool within = file.device == locked.device && file.inode == locked.inode &&
                            record.blockStart < file.length && record.writeStart <= file.length &&
                            file.length <= record.writeEnd &&
                            (file.modifiedSeconds > locked.modifiedSeconds ||
                             (file.modifiedSeconds == locked.modifiedSeconds &&
                              file.modifiedNanoseconds >= locked.modifiedNanoseconds));
        if (!within)
            reportMismatch("a torn tail within the record's file and write", "not torn", "torn");
    }
    JournalRecord whole = record;
    whole.finished = true;
    if (recordsTornTail(whole, file))
        reportMismatch("a whole block has no torn tail", "not torn", "torn");
    return 0;
}
