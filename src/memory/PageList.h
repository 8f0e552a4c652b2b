#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The reader's pages of pages: the bookmarks, kept as the page itself, and the history page made from the
// history. Both are in the list page's style (windows-1251, CR LF), so that the view shows, prints and
// finds in them as in any archive page, and the bookmarks can be exported by copying their file.

struct PageEntry {
    std::string address;  // the page's file address, %-encoded, or whatever a hand wrote there
    std::string title;    // UTF-8
    int64_t time = 0;     // seconds since the epoch, when the history keeps it
    bool operator==(const PageEntry&) const = default;
};

// A local page's address is linked by its path, so that it opens through the page it is listed on; any
// other address (javascript:, a remote page) is shown as text and never linked.
bool isLocalAddress(std::string_view address);

// The bookmarks page's lines for the entries, in their order.
std::vector<std::string> bookmarksPageLines(const std::vector<PageEntry>& entries);
// The entries of a bookmarks page's lines, as far as they are valid; a page bookmarked twice is kept once.
std::vector<PageEntry> bookmarksFromPage(const std::vector<std::string>& lines);

// The history page's lines: the entries, newest first, under a heading per day of the local time.
std::vector<std::string> historyPageLines(const std::vector<PageEntry>& newestFirst);

// The history file's lines ("time<TAB>address<TAB>title", UTF-8) and back; bad lines are left out.
std::vector<std::string> historyLines(const std::vector<PageEntry>& entries);
std::vector<PageEntry> historyFromLines(const std::vector<std::string>& lines);
