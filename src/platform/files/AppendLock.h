#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// A file that grows by whole blocks (the list page) has one writer at a time: each block, and the
// replacement of the whole file, is written under an advisory lock of the file. Readers take no lock.

// Takes the lock of the file at name through fd, waiting while another writer holds it. When the file was
// replaced meanwhile, the one now at name is opened with openFlags in fd's place and locked instead, so
// that nothing goes into a replaced file. Gives the file's length under the lock; -1 with errno set when
// the lock cannot be had.
off_t lockFileAt(const std::string& name, int& fd, int openFlags);
void unlockFile(int fd);

// A hidden file beside the appended one that tells the next writer whether the last block was torn by a
// kill: the file's length before the block being written and after it. It is mapped into memory, so that
// keeping it costs a block no system call, and it outlives a killed process in the system's cache. It is
// read and written under the file's lock only, and it is only ever a help: where it cannot be made, blocks
// are written without it. Each writer holds it with a shared lock of its own, so that the last one to be
// done with the file removes it.
class AppendJournal {
public:
    // The length after a block of several writes, until its last write is known.
    static constexpr off_t kUnknownEnd = -1;

    explicit AppendJournal(const std::string& fileName);
    ~AppendJournal();
    AppendJournal(const AppendJournal&) = delete;
    AppendJournal& operator=(const AppendJournal&) = delete;

    // A file whose length lies strictly between the recorded block's start and end holds a torn block: it
    // is cut back to the start. Gives the file's length after that. Opens the journal, creating it when
    // asked to.
    off_t mend(int fd, off_t length, bool create);
    void record(off_t blockStart, off_t blockEnd);
    // Mends the file, then lets go of the journal, removing it when no other writer holds it.
    void settle(int fd, off_t length);
    bool inUse() const { return record_ != nullptr; }

private:
    struct Record;
    bool open(bool create);
    void close();

    std::string name_;
    int fd_ = -1;
    Record* record_ = nullptr;
};

// Replaces a file that appenders write to with lines, under their lock, once its torn tail is mended and
// its journal gone; see saveLines for what the replacement does and its errors.
void replaceAppendedFile(const std::string& path, const std::vector<std::string>& lines);
