/*
 * Turns a fuzz input into a file on disk and, separately, into the lines expected from it, for a
 * target to compare with what its reader returns; a difference ends the process.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

std::string scratchFile(const std::string& name)
{
    // An empty TMPDIR counts as unset. The process id keeps targets running side by side off each
    // other's files.
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/pelora-fuzz-" + std::to_string(::getpid()) + "-" + name;
}

void writeScratch(const std::string& path, std::string_view bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    // The result of fclose counts too, since buffered bytes may fail to reach the file only then.
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

std::string readerFile(std::string_view input)
{
    if (input.size() < 2)
        return std::string(input);
    // Filler is rare, so that most runs stay fast.
    const auto pick = static_cast<unsigned char>(input[0]);
    // Bytes F5 10 give 1 * 128 KiB less 16, so 131056 filler bytes, then a line end because bit
    // value 4 is set. Filler is 0 or at least 128 KiB, so taking off up to 255 cannot wrap.
    const size_t filler = pick >= 0xF0 ? (pick % 4) * 128 * 1024 : 0;
    std::string bytes;
    if (filler > 0) {
        bytes.assign(filler - static_cast<unsigned char>(input[1]), 'x');
        if (pick & 4)
            bytes += '\n';
    }
    bytes.append(input.substr(2));
    return bytes;
}

std::vector<std::string> modelLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        std::erase(line, '\r');
        // Dropped CRs after the last line end leave no line behind.
        if (end < text.size() || !line.empty())
            lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

namespace {

std::string shown(std::string_view text)
{
    std::string out;
    for (const unsigned char c : text) {
        // The backslash is escaped as well, as \x5C, so that literal text cannot pass for an
        // escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    return out;
}

}  // namespace

void reportMismatch(const char* what, std::string_view expected, std::string_view actual)
{
    std::fprintf(stderr, "MISMATCH in %s\n  expected: \"%s\"\n  actual:   \"%s\"\n", what, shown(expected).c_str(),
                 shown(actual).c_str());
    std::abort();
}
