#pragma once
#include <map>
#include <string>
#include <string_view>

// The program's list page is one long run of lines, which the engine, fed it in pieces, lays out whole
// after every piece. Served in blocks that the engine lays out only when they come into view, each layout
// costs what is shown. The file itself stays as it is: only what the view is given changes.
//
// A block ends where a line that begins an issue starts, once it holds kBlockBytes or more: there every
// element the page opened is closed but the formatting ones, which the parser opens again in the next
// block, so the page reads, prints and is found in as it would whole. Each block but the last is skipped
// while out of view, at a height guessed from its lines until it has been drawn; the last is always laid
// out, so that End reaches the page's last line. A page whose start is not the format's header is given as
// it is, and so is the rest of a page from the first element a block could not hold whole (a script, a
// table, a comment, an element left open).

// What makes a page one of the program's own list pages: its header, and how a line that begins an issue
// begins.
struct PageBlocksFormat {
    std::string header;
    std::string blockStart;
};

class PageBlocks {
public:
    static constexpr size_t kBlockBytes = 32 * 1024;

    explicit PageBlocks(PageBlocksFormat format) : format_(std::move(format)) {}

    // The page's next bytes in, what the view is given of them out.
    std::string take(std::string_view bytes);
    // The page's end: the rest of what the view is given.
    std::string finish();

private:
    enum class Mode { header, blocks, asItIs };

    void takeLine(std::string_view line, std::string& out);
    void readTags(std::string_view line);
    void endBlock(std::string& out);
    void giveUpBlocks(std::string& out);

    PageBlocksFormat format_;
    Mode mode_ = Mode::header;
    // Bytes not yet a whole line.
    std::string partial_;
    // The block gathered now, and the block before it, held until the next one ends so that the last
    // block of the page is never skipped.
    std::string block_, held_;
    int blockLines_ = 0, blockIssues_ = 0;
    int heldHeight_ = 0;
    // How many of each element the page has left open that a block cannot cut.
    std::map<std::string, int> open_;
};

// The guessed height in pixels of lines that hold so many line breaks and issue headings.
int guessedHeight(int lineBreaks, int headings);
