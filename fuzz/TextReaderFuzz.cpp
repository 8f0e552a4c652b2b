// The line reader against the line rules: readLine gives the model's lines, readLineBlock gives the file's
// bytes unchanged in runs of whole lines.
#include "FuzzInput.h"
#include "platform/files/TextFile.h"

// One input goes to a scratch file and is read back twice, each time by its own TextReader from
// the start of the file. The first pass checks readLine line by line against modelLines, then the
// end of the file; the second joins the blocks and compares the total with the bytes written.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = scratchFile("lines.txt");
    const std::string bytes = readerFile(inputText(data, size));
    writeScratch(path, bytes);

    const std::vector<std::string> expected = modelLines(bytes);
    TextReader lines(path);
    std::string line;
    for (const std::string& want : expected) {
        if (!lines.readLine(line))
            reportMismatch("readLine: a line is missing", want, "");
        if (line != want)
            reportMismatch("readLine", want, line);
    }
    // The string still holds the last line from the loop, so this also checks that a failed
    // readLine clears it.
    if (lines.readLine(line) || !line.empty())
        reportMismatch("readLine past the last line", "", line);
    if (!lines.atEnd())
        reportMismatch("atEnd after the last line", "true", "false");

    TextReader blocks(path);
    std::string joined;
    std::string_view block;
    while (blocks.readLineBlock(block)) {
        if (block.empty())
            reportMismatch("readLineBlock: an empty block", "a line", "");
        joined.append(block);
        // With "a\nb" a single block "a\nb" passes, as all 3 bytes are joined, but a first block
        // "a" fails at 1 of 3.
        if (block.back() != '\n' && joined.size() != bytes.size())
            reportMismatch("readLineBlock: a block ends inside a line", "\n", block.substr(block.size() - 1));
    }
    if (joined != bytes)
        reportMismatch("readLineBlock", bytes, joined);
    return 0;
}
