// The import's line rules against a plain model of them: the input is one issue's contents frame (with
// optional filler, see readerFile), read with the platform's line reader and staged as the import does.
#include "FuzzInput.h"
#include "archive/rules/IssueImport.h"
#include "platform/toolkit/StdCtrls.h"
#include "platform/files/TextFile.h"

namespace {

// A folder that itself holds both texts the rewriting looks for: it must come through as it is.
const std::string kPubFolder = "/media/size=2/../pub/pelora7/pub";

bool holds(const std::string& line, std::string_view text) { return line.find(text) != std::string::npos; }

bool sameLetters(std::string_view text, size_t at, std::string_view small)
{
    if (at + small.size() > text.size())
        return false;
    for (size_t i = 0; i < small.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != small[i])
            return false;
    }
    return true;
}

// Every occurrence of small, in any letter case, replaced from left to right.
std::string replaceAll(std::string_view text, std::string_view small, std::string_view with)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        if (sameLetters(text, at, small)) {
            out += with;
            at += small.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

// "../pub" becomes the folder; "size=2" becomes "size=+0" in the pieces of the line around it.
std::string rewritten(const std::string& line)
{
    std::string out, piece;
    for (size_t at = 0; at < line.size();) {
        if (sameLetters(line, at, "../pub")) {
            out += replaceAll(piece, "size=2", "size=+0") + kPubFolder;
            piece.clear();
            at += 6;
        } else {
            piece += line[at++];
        }
    }
    return out + replaceAll(piece, "size=2", "size=+0");
}

std::vector<std::string> modelBlock(const std::vector<std::string>& lines)
{
    std::vector<std::string> staged;
    bool linkOpen = false;
    for (const std::string& line : lines) {
        if (linkOpen) {
            staged.push_back(line);
            if (holds(line, "</a>")) {
                linkOpen = false;
                staged.push_back("<br>");
            }
        }
        if (holds(line, "<font color=\"") && !holds(line, "FFFFFF") && !holds(line, "000000"))
            staged.push_back("<br> " + line + " <br>");
        if (holds(line, "<a href=\"../pub")) {
            const std::string link = rewritten(line);
            if (holds(link, "</a>")) {
                staged.push_back(link + " <br>");
            } else {
                staged.push_back(link);
                linkOpen = true;
            }
        }
        if (holds(line, "</html>"))
            break;
    }
    return staged;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = scratchFile("left.htm");
    const std::string bytes = readerFile(inputText(data, size));
    writeScratch(path, bytes);

    TStrings staging;
    IssueBlockRules rules(kPubFolder, staging);
    TextReader frame(path);
    for (std::string_view line; frame.readLine(line);)
        if (rules.takeLine(line))
            break;

    const std::string expected = joined(modelBlock(modelLines(bytes)));
    const std::string actual = joined(staging.lines());
    if (actual != expected)
        reportMismatch("staged lines", expected, actual);
    return 0;
}
