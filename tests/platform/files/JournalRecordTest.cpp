// A journal's record is believed only for the very file it names, as it stood when the block began.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/JournalRecord.h"

namespace {

TEST(JournalRecord, IsTakenForATornTailOfItsOwnFileOnly)
{
    const FileState written{.device = 8, .inode = 1234, .length = 100, .modifiedSeconds = 500, .modifiedNanoseconds = 7};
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
