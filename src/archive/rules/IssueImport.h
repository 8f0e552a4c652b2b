#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TStrings;

// The import of a range of issues into the list page: each issue's contents frame is read line by line, its
// section titles and article links are staged as one issue block, and the block is appended whole.

// Where the links of issue number lead: root + "/pelora" + number + "/pub", the root joined without a
// second separator, its leading slashes taken as one, and every byte of it with a meaning in a URL or in
// HTML (%, #, ?, ", &, <, >, ', \ and the control bytes) written as %XX, so that the view finds the real
// folder and no name becomes markup; all other bytes, letters of the code page and spaces among them, stay
// as they are.
std::string issuePubFolder(std::string_view root, int32_t number);

// A path with those bytes written as %XX, as issuePubFolder writes its root.
std::string percentEncodedPath(std::string_view path);

// The contents frame of issue number: root + "/pelora" + number + "/frame/left.htm", joined like the list
// page's folder and name.
std::string contentsFramePath(const std::string& root, int32_t number);

// An article link line rewritten: every "../pub" in any letter case becomes pubFolder, then every
// "size=2" in any letter case becomes "size=+0"; found from left to right, without overlaps, and the
// inserted folder is not searched again.
std::string rewriteArticleLink(std::string_view line, std::string_view pubFolder);

// The number of issues of the range, without overflow: last - first + 1.
int64_t issueCount(int32_t first, int32_t last);

// A progress bar's position: done * 100 div total, whenNothing when total is 0 or less (nothing to do is
// none of the import done, but all of the index brought in step).
int progressPosition(int64_t done, int64_t total, int whenNothing = 0);

// The line rules of one issue, applied to its source lines in order.
class IssueBlockRules {
public:
    IssueBlockRules(std::string_view pubFolder, TStrings& staging)
        : pubFolder_(pubFolder), staging_(staging), folderHoldsMarkup_(pubFolder.find_first_of("<>") != pubFolder.npos)
    {
    }

    // Stages what the line gives: continuation and link end lines while a link is open, a title line, an
    // article link line. True when the line holds "</html>", the issue's last line.
    bool takeLine(std::string_view line);

private:
    std::string_view pubFolder_;
    TStrings& staging_;
    // Without '<' or '>' in the folder, a rewritten link line holds "</a>" exactly when its source line does:
    // the rewriting touches no byte of one and writes none.
    bool folderHoldsMarkup_;
    bool linkOpen_ = false;
    std::string built_;  // a title or link line being made, its room kept from one line to the next
};

struct ImportRequest {
    std::string listPage;  // must exist; it is appended to
    std::string root;      // the folder under which the issue folders lie
    int32_t first = 0;
    int32_t last = 0;
};

// Receives the progress bar's position after every source line.
using ProgressSink = std::function<void(int position)>;

// Appends one block per issue from first upwards; the first issue is always read, and the loop ends after
// last or after the highest issue number. Each block is staged in staging and written whole before the next
// issue is read; an error ends the import there with every earlier block complete and the files closed.
void importIssues(const ImportRequest& request, TStrings& staging, const ProgressSink& progress);
