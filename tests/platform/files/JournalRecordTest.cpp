// A journal's record is believed only for the very file it names, as it stood when the block began, and
// survives a kill while the next one is written.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/files/JournalRecord.h"

namespace {

JournalRecord recordOfWrite(int64_t writeStart, std::string_view write)
{
    return writeRecord({.device = 8, .inode = 42, .length = 100}, 100, writeStart, write, false);
}

// The record without its number, as a writer means it.
std::optional<JournalRecord> unnumbered(std::optional<JournalRecord> record)
{
    if (record)
        record->sequence = 0;
    return record;
}

// A kill may stop the writing of a record after any of its bytes, and the bytes may reach the journal in any
// order: forwards and backwards stand for them. The journal then still holds the record before it, or the
// new one, whole.
TEST(JournalRecord, ARecordWrittenPartWayLeavesTheOneBeforeIt)
{
    std::string journal(kJournalSize, '\0');
    JournalRecord before = recordOfWrite(100, "<center>first write");
    for (int rewrite = 0; rewrite < 3; ++rewrite) {  // each of the two places is written over in turn
        SCOPED_TRACE("rewrite " + std::to_string(rewrite));
        writeJournal(before, journal.data());
        const JournalRecord next = recordOfWrite(300 + rewrite, "second write");
        std::string written = journal;
        writeJournal(next, written.data());
        ASSERT_EQ(unnumbered(readJournal(written)), next);
        for (size_t stopped = 0; stopped <= kJournalSize; ++stopped) {
            std::string forwards = journal, backwards = written;
            forwards.replace(0, stopped, written, 0, stopped);
            backwards.replace(0, stopped, journal, 0, stopped);
            for (const std::string& torn : {forwards, backwards}) {
                const std::optional<JournalRecord> read = unnumbered(readJournal(torn));
                ASSERT_TRUE(read == before || read == next) << "stopped after " << stopped << " bytes";
            }
        }
        before = next;
        journal = written;
    }
}

TEST(JournalRecord, AJournalOfOneRecordIsReadAsItIs)
{
    const JournalRecord record = recordOfWrite(100, "<center>write");
    std::string journal(kJournalRecordSize, '\0');
    encodeJournalRecord(record, journal.data());
    EXPECT_EQ(readJournal(journal), record);
    journal.resize(kJournalSize, '\0');
    const JournalRecord next = recordOfWrite(200, "next");
    writeJournal(next, journal.data());
    EXPECT_EQ(unnumbered(readJournal(journal)), next);
    EXPECT_EQ(decodeJournalRecord(journal), record) << "the record before stays beside it";
}

TEST(JournalRecord, IsTakenForATornTailOfItsOwnFileOnly)
{
    const FileState written{
        .device = 8, .inode = 1234, .length = 100, .modifiedSeconds = 500, .modifiedNanoseconds = 7};
    const std::string write(50, 'w');
    const JournalRecord record = writeRecord(written, 100, 100, write, true);
    const struct {
        const char* name;
        FileState file;
        bool torn;
    } cases[] = {
        {"its file, torn within the write", {8, 1234, 120, 500, 9}, true},
        {"its file, whole at the block's end", {8, 1234, 150, 500, 9}, false},
        {"its file, cut before the block", {8, 1234, 100, 500, 9}, false},
        // Another page's bytes copied over this one: the same look but for the file itself.
        {"another file, the same bytes", {8, 4321, 120, 500, 9}, false},
        {"another disc", {9, 1234, 120, 500, 9}, false},
        {"its file, older than the block", {8, 1234, 120, 500, 6}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(recordsTornTail(record, c.file), c.torn) << c.name;
    JournalRecord finished = record;
    finished.finished = true;
    EXPECT_FALSE(recordsTornTail(finished, cases[0].file)) << "a finished block";
}

// The record comes back from its bytes as it was written, and other bytes give none.
TEST(JournalRecord, ComesBackFromItsOwnBytesOnly)
{
    const JournalRecord record = writeRecord({8, 1234, 100, 500, 7}, 90, 100, "<font>first bytes", false);
    std::string bytes(kJournalRecordSize, '\0');
    encodeJournalRecord(record, bytes.data());
    EXPECT_EQ(decodeJournalRecord(bytes), record);
    for (size_t at = 0; at < bytes.size(); at += 13) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        EXPECT_EQ(decodeJournalRecord(changed), std::nullopt) << "byte " << at;
    }
}

}  // namespace
