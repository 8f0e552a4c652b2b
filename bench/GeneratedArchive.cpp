/*
 * Writes an archive of generated issues, numbered from 1, and returns the paths of their contents
 * frames with their total size. Each issue gets a FrameWriter of its own, which fills one page
 * with headings and links. Only the frames are written here, not the articles they link to.
 */
#include "GeneratedArchive.h"

#include <filesystem>

#include "GeneratedText.h"
#include "archive/rules/IssueImport.h"
#include "platform/files/TextFile.h"

namespace {

namespace fs = std::filesystem;

// Writes the contents page of one issue, its number serving both the headings and the text
// generator.
class FrameWriter {
public:
    explicit FrameWriter(int number) : text_(static_cast<unsigned>(number)), number_(number) {}

    void write(const std::string& path)
    {
        FileReplacer out(path, FileReplacer::Sync::unsynced);
        out.writeLine("<html>");
        out.writeLine("<head>");
        out.writeLine("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">");
        out.writeLine("<title>Pelora " + std::to_string(number_) + ": " + text_.words(1, 2) + "</title>");
        out.writeLine("</head>");
        out.writeLine("<body bgcolor=\"#E8F4F4\" link=\"#003C3C\" vlink=\"#006060\">");
        out.writeLine("<table width=\"100%\" bgcolor=\"#008080\" cellpadding=4><tr><td align=center>");
        out.writeLine("<font color=\"#FFFFFF\"><b>PELORA " + std::to_string(number_) + "</b><br>" + text_.words(1, 1) +
                      "</font>");
        out.writeLine("</td></tr></table>");
        for (int section = 0; section < 5; ++section) {
            out.writeLine("<p><font color=\"#800000\"><b>" + text_.words(1, 3) + "</b></font><br>");
            for (int article = 0; article < 6; ++article) {
                // Section 2, article 4 links to ../pub/s2a4.htm, in a folder beside the frame's
                // own.
                const std::string href = "<a href=\"../pub/s" + std::to_string(section) + "a" +
                                         std::to_string(article) + ".htm\" target=\"main\">";
                // Three link forms in each section: article 4 has its title on a line of its own,
                // 1, 3 and 5 have a font tag within one line, 0 and 2 are plain. Four must be
                // tested before the parity, or it would come out plain.
                if (article == 4) {
                    out.writeLine(href + "<font size=2>");
                    out.writeLine(text_.words(3, 8));
                    out.writeLine("</font></a><br>");
                } else if (article % 2 == 1) {
                    out.writeLine(href + "<font size=2>" + text_.words(3, 8) + "</font></a><br>");
                } else {
                    out.writeLine(href + text_.words(3, 8) + "</a><br>");
                }
            }
        }
        out.writeLine("<hr size=1>");
        out.writeLine("<font size=1>" + text_.words(4, 8) + "</font>");
        out.writeLine("</body>");
        out.writeLine("</html>");
        out.commit();
    }

private:
    // No statement draws from it twice, so the draws follow the order of the lines.
    GeneratedText text_;
    int number_;
};

}  // namespace

GeneratedArchive writeGeneratedArchive(const std::string& root, int issues)
{
    GeneratedArchive archive;
    for (int number = 1; number <= issues; ++number) {
        const fs::path frame = fs::path(contentsFramePath(root, number));
        fs::create_directories(frame.parent_path());
        FrameWriter(number).write(frame.string());
        archive.frames.push_back(frame.string());
        // The size can be taken only now, after write has committed the page.
        archive.frameBytes += static_cast<int64_t>(fs::file_size(frame));
    }
    return archive;
}
