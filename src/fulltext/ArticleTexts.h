#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The articles' texts that result lines are cut from, kept plain in a file of each part of the index, one
// after another: a result line reads its text straight from there, where the index's own records would
// first have to be unpacked, which took most of a query's time.

inline constexpr const char* kArticleTextsFileName = "texts";

// Where an article's text lies in its part's file, and a check of its bytes.
struct TextPlace {
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t check = 0;
};

// Appends texts to a part's file. Bytes after the size the part's last commit recorded are cut off when
// the part is opened again; a part made anew gets a new file, so that a query still reading the old one
// reads it whole. Failures raise the platform's errors; a file shorter than recorded raises the library's
// DatabaseCorruptError, so that the index is made anew.
class ArticleTextWriter {
public:
    ArticleTextWriter(const std::string& partFolder, uint64_t committedSize);
    ~ArticleTextWriter();
    ArticleTextWriter(const ArticleTextWriter&) = delete;
    ArticleTextWriter& operator=(const ArticleTextWriter&) = delete;

    TextPlace append(std::string_view text);
    // Writes out what is held and waits for the disk; the size to record with the part's commit.
    uint64_t sync();

private:
    void writePending();

    int fd_ = -1;
    uint64_t written_ = 0;
    std::string pending_;
};

// Reads texts from a part's file. A text that is not there whole, or fails its check, raises the library's
// DatabaseCorruptError, so that the index is made anew.
class ArticleTextReader {
public:
    explicit ArticleTextReader(const std::string& partFolder);
    ~ArticleTextReader();
    ArticleTextReader(const ArticleTextReader&) = delete;
    ArticleTextReader& operator=(const ArticleTextReader&) = delete;

    // The text, valid until the next read.
    std::string_view read(const TextPlace& place);

private:
    int fd_ = -1;
    std::string text_;
};

// Where each part keeps its texts.
std::string articleTextsPath(const std::string& partFolder);
