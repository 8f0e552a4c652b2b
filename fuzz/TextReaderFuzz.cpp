// The line reader against the line rules: readLine gives the model's lines, readLineBlock gives the file's
// bytes unchanged in runs of whole lines.
#include "FuzzInput.h"
#include "platform/TextFile.h"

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
            mismatch("readLine: a line is missing", want, "");
        if (line != want)
            mismatch("readLine", want, line);
    }
    if (lines.readLine(line) || !line.empty())
        mismatch("readLine past the last line", "", line);
    if (!lines.atEnd())
        mismatch("atEnd after the last line", "true", "false");

    TextReader blocks(path);
    std::string joined;
    std::string_view block;
    while (blocks.readLineBlock(block)) {
        if (block.empty())
            mismatch("readLineBlock: an empty block", "a line", "");
        joined.append(block);
        if (block.back() != '\n' && joined.size() != bytes.size())
            mismatch("readLineBlock: a block ends inside a line", "\n", block.substr(block.size() - 1));
    }
    if (joined != bytes)
        mismatch("readLineBlock", bytes, joined);
    return 0;
}
