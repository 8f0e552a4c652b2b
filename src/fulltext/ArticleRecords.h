#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

// What a result line shows of an article (its issue, link, title and the text its snippet is cut from),
// kept plain beside each part of the index in two files of the part's own: "records", the articles one
// after another, and "places", where each lies, by the article's number in its part. A result line reads
// its article straight from there; the index's own records would first have to be looked up and unpacked,
// which took most of a query's time.

inline constexpr const char* kRecordsFileName = "records";
inline constexpr const char* kPlacesFileName = "places";

struct ArticleRecord {
    int32_t issue = 0;
    std::string_view href, title, text;  // UTF-8
    bool wholeText = true;               // false when text is only its first part
};

// Each record's head names its part and its number there, under the check, so that a record read for
// another document (places swapped, another part's files copied in) is found out.

// Appends the part's articles, numbered from 1 as the part's documents are. What the part's last commit
// did not record is cut off when the part is opened again; a part made anew gets new files, so that a
// query still reading the old ones reads them whole. Failures raise IndexFailure; files shorter
// than recorded raise the library's DatabaseCorruptError, so that the index is made anew.
class ArticleRecordWriter {
public:
    // part: the part's number; committedBytes: the records' size the last commit recorded; articles: the
    // part's documents; fileMode: the permissions of files made anew.
    ArticleRecordWriter(const std::string& partFolder, unsigned part, uint64_t committedBytes, uint32_t articles,
                        mode_t fileMode);
    ~ArticleRecordWriter();
    ArticleRecordWriter(const ArticleRecordWriter&) = delete;
    ArticleRecordWriter& operator=(const ArticleRecordWriter&) = delete;

    // Adds the record of the part's next article: the one numbered number, which must follow the last.
    void append(uint32_t number, const ArticleRecord& record);
    // Writes out what is held and waits for the disk: the records' size to record with the part's commit.
    uint64_t sync();

private:
    struct File {
        int fd = -1;
        uint64_t written = 0;
        std::string pending;
    };
    void writeOut(File& file);

    File records_, places_;
    unsigned part_;
    uint32_t articles_;
};

// Reads the articles of a part, of each text only as much as asked. One that is not there whole, whose
// head, link or title fails its check, or that is another document's, raises the library's
// DatabaseCorruptError, so that the index is made anew; nothing larger than the files is ever asked for.
class ArticleRecordReader {
public:
    ArticleRecordReader(const std::string& partFolder, unsigned part);
    ~ArticleRecordReader();
    ArticleRecordReader(const ArticleRecordReader&) = delete;
    ArticleRecordReader& operator=(const ArticleRecordReader&) = delete;

    // The article numbered number in the part with at least textBytes of its text, or all of it; asked
    // again for more, the reader reads on from where it stopped. Valid until the next read.
    ArticleRecord read(uint32_t number, size_t textBytes);

private:
    void readUpTo(size_t bytes);
    bool readHead();

    int records_ = -1, places_ = -1;
    uint64_t recordsSize_ = 0, placesSize_ = 0;
    unsigned part_;
    uint32_t number_ = 0;  // the article read last, its place and what has been read of it
    uint64_t offset_ = 0;
    size_t size_ = 0;
    uint32_t headCheck_ = 0;
    std::string bytes_;
    int32_t issue_ = 0;  // from its head
    size_t hrefStart_ = 0, hrefSize_ = 0;
    size_t textStart_ = 0;  // 0 until its head has been read
};

// Removes a part's files, when the part has been emptied.
void removeArticleRecords(const std::string& partFolder);
