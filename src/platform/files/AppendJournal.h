#pragma once
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

#include "platform/files/JournalRecord.h"

// A file that grows by whole blocks (the list page) has one writer at a time: each block, and the
// replacement of the whole file, is written under an advisory lock of the file. A reader that must see
// whole blocks only takes a shared lock.
//
// An append (TextAppender) goes, block by block:
//   lock    lockFileAt(LOCK_EX): the file now at the name, opened again if it was replaced meanwhile;
//   mend    AppendJournal::mend: a block that the journal records as torn is
//   cut     back to where it began, and a tail that is no whole block is refused (tailOf);
//   record  AppendJournal::record, before each write of the block;
//   write   the block's bytes, cut back to its start should a write fail;
//   finish  AppendJournal::finish, once the block is whole;
//   unlock  after the block, or a few blocks later while the lines keep coming (kLockHold);
//   fsync   when the appender closes, before the journal goes;
//   settle  AppendJournal::settle, under the lock again: mends what another writer tore, and removes the
//           journal when no other writer holds it.
// Invariants:
//   1. Nothing is written into the file unlocked, nor into a file that no longer has the name.
//   2. The journal records a write before the write is made, so a kill midway leaves a record of the
//      torn block; of its two records the older is written over, so a kill while one is written leaves
//      the other.
//   3. A torn tail is cut only where the journal tells of it, or is refused; nothing is appended after it.
//   4. A replacement (replaceAppendedFile) happens under the same lock, after the file is mended and its
//      journal gone.
//   5. The journal is only ever a help: where it cannot be kept, blocks are written without it.

// Takes the lock (LOCK_EX or LOCK_SH) of the file at name through fd, waiting while another writer holds
// it, for a while at most (see lockFile). When the file was replaced meanwhile, the one now at name is
// opened with openFlags in fd's place and locked instead, so that nothing goes into, or is read from, a
// replaced file. Gives the locked file's stat in held; false with errno set when the lock cannot be had,
// EWOULDBLOCK when another program still holds it (see heldByAnotherText).
bool lockFileAt(const std::string& name, int& fd, int openFlags, int operation, struct stat& held);
void unlockFile(int fd);

FileState fileStateOf(const struct stat& info);

// Whether the file (of length bytes) ends where a block ends: with blockEnd, the end of every block (blank
// lines after it aside), or before any block began (no line of it begins with blockMark). A tail that is neither was torn by a writer
// that died where no journal could be kept, or was made by hand: it is not cut on a guess, and nothing is
// appended after it. Unreadable: errno tells why.
enum class Tail { whole, torn, unreadable };
Tail tailOf(int fd, off_t length, std::string_view blockMark, std::string_view blockEnd);

// The program's own texts for what a writer of the file at path cannot get past, in windows-1251.
std::string tornTailText(const std::string& path);
std::string heldByAnotherText(const std::string& path);

// A hidden file beside the appended one that tells the next writer whether the last block was torn by a
// kill (see JournalRecord). It is mapped into memory, so that keeping it costs a write no system call, and
// it outlives a killed process in the system's cache. It is read and written under the file's lock only,
// and it is only ever a help: where it cannot be made, or is not the user's own regular file of one link
// that no one else may write, blocks are written without it. Each writer holds it with a shared lock of its
// own, so that the last one to be done with the file removes it.
class AppendJournal {
public:
    // blockMark: how every block of the file begins.
    AppendJournal(const std::string& fileName, std::string_view blockMark);
    ~AppendJournal();
    AppendJournal(const AppendJournal&) = delete;
    AppendJournal& operator=(const AppendJournal&) = delete;

    // A file that holds the recorded torn block is cut back to the block's start; a record that does not
    // describe this file's torn tail is dropped. Gives the file's length after that; -1 with errno set when
    // the torn tail cannot be cut. Opens the journal (fd must be readable), creating it when asked to.
    off_t mend(int fd, const struct stat& file, bool create);
    // Before each write of a block.
    void record(const JournalRecord& record);
    // Once the block is whole.
    void finish();
    // Mends the file, then lets go of the journal, removing it when no other writer holds it.
    void settle(int fd, const struct stat& file);
    bool inUse() const { return mapped_ != nullptr; }

private:
    bool open(bool create);
    void unlinkIfStillAtName();
    void close();

    std::string name_;
    std::string blockMark_;
    int fd_ = -1;
    char* mapped_ = nullptr;
    JournalRecord current_;
};
