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

}  // namespace
