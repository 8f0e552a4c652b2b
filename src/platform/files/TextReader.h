#pragma once
#include <memory>
#include <string>
#include <string_view>

// Reads lines: a line ends at CR LF or a lone LF, a CR not followed by LF is dropped, a line may be of any
// length; reading past the end gives empty text. Reads the file in large blocks.
class TextReader {
public:
    // A reader of whole blocks holds the shared lock of the file (see AppendJournal.h) from its opening to its
    // close, so that it waits for the block being written and reads no part of one.
    enum class Blocks { asTheyAre, wholeOnly };

    explicit TextReader(const std::string& path, Blocks blocks = Blocks::asTheyAre);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Fills line with the next line; false (line empty) once the end of the file has been reached.
    bool readLine(std::string& line);
    // The same without a copy: line shows the reader's own buffer and stays valid until the next read.
    bool readLine(std::string_view& line);
    // For scanning many lines at once: gives the next run of whole lines as they lie in the file, each
    // with its line end (the file's last line may have none) and lone CRs still in place; false (lines
    // empty) at the end of the file. The text stays valid until the next read. The buffer grows to hold
    // at least one whole line.
    bool readLineBlock(std::string_view& lines);
    bool atEnd() const;
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
