#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An article as the list page links to it.
struct ArticleLink {
    int32_t issue = 0;
    std::string href;   // the link's address as the list page has it
    std::string title;  // the link's text, as UTF-8
};

// Finds the links of the list page, line by line, with the issue each stands under. A link's tag and its
// text may run over several lines, as the import writes an open link.
class ListPageLinks {
public:
    explicit ListPageLinks(std::string_view issueHeadingStart, int32_t issue = 0)
        : headingStart_(issueHeadingStart), issue_(issue)
    {
    }

    // Takes one line of the page (windows-1251, without its line end); every link it ends goes to out.
    void takeLine(std::string_view line, std::vector<ArticleLink>& out);

    // No link or tag runs on into the next line: the reading can stop and start again here.
    bool idle() const { return !inLink_ && pendingTag_.empty(); }
    int32_t issue() const { return issue_; }

private:
    void takeTag(std::string_view tag);

    std::string headingStart_;
    int32_t issue_ = 0;
    bool inLink_ = false;
    std::string href_;
    std::string titleHtml_;   // the link's text so far, as read
    std::string pendingTag_;  // a tag whose ">" is on a later line
};
