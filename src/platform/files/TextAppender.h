#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/FileAccess.h"

// Appends to a file that must exist. Output is buffered; the lines between two flushes form a block. Each
// block is written under the file's lock (see AppendJournal.h), after a torn tail left by a writer that died
// has been cut back, and goes whole into the file now at the path even when it was replaced meanwhile. A
// write that fails part way takes the file back to its length before that block, however many writes the
// block took. A torn tail is believed only where it begins with blockMark, as every block of the file does,
// and one that cannot be cut is an error: nothing is appended after it. With a blockMark, a file whose tail
// is not a whole block (one that ends with blockEnd) and that no journal tells how to mend is refused too
// (see tailOf). A lock that another holds for longer than a writer may is an error too (see lockFileAt).
class TextAppender {
public:
    explicit TextAppender(const std::string& path, std::string_view blockMark = {}, std::string_view blockEnd = {});
    ~TextAppender();
    TextAppender(const TextAppender&) = delete;
    TextAppender& operator=(const TextAppender&) = delete;

    void writeLine(std::string_view line);  // the line and CR LF
    void flush();                           // writes the block and starts the next one
    void close();                           // flushes

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
