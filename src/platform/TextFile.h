#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Text files of the platform runtime. Paths are 8-bit text like all text; they become the file system's
// names when a file is opened. Failures raise Error with the platform's texts: "File not found",
// "Invalid filename", "Too many open files", "File access denied", "Disk full", "I/O error N".
std::string ioErrorText(int errnoValue);

// Reads lines: a line ends at CR LF or a lone LF, a CR not followed by LF is dropped, a line may be of any
// length; reading past the end gives empty text. Reads the file in large blocks.
class TextReader {
public:
    explicit TextReader(const std::string& path);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Fills line with the next line; false (line empty) once the end of the file has been reached.
    bool readLine(std::string& line);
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

// Appends to a file that must exist. Output is buffered; the lines between two flushes form a block, and
// a write that fails part way takes the file back to its length before that block, however many writes the
// block took.
class TextAppender {
public:
    explicit TextAppender(const std::string& path);
    ~TextAppender();
    TextAppender(const TextAppender&) = delete;
    TextAppender& operator=(const TextAppender&) = delete;

    void writeLine(std::string_view line);  // the line and CR LF
    void flush();  // writes the block and starts the next one
    void close();  // flushes

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Creates or replaces a file through a temporary file in the same folder, renamed over the target on
// commit, so that a failure leaves the old file whole. A target that exists and may not be written is an
// error as it would be without the rename. Creation failure raises "Cannot create file <path>", a failed
// write "Stream write error". Without commit() the temporary file is removed.
class FileReplacer {
public:
    explicit FileReplacer(const std::string& path);
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    void writeLine(std::string_view line);  // the line and CR LF
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Saves lines, each followed by CR LF, through a FileReplacer.
void saveLines(const std::string& path, const std::vector<std::string>& lines);
