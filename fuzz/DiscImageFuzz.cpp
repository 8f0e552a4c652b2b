// The disc image reader on damaged images, held to what the image's own bytes say: every folder walked
// from the root lists unique names that can be path components, each found again by its path, and in
// another letter case only by names of the same letters; every file vetted reads exactly its size, the
// very bytes at its extent; damage is only ever the image's error, and no walk goes round. The input is
// the image from its volume descriptors on; the first 16 blocks, which no reader looks at, are zeros.
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "FuzzInput.h"
#include "platform/files/AnsiCase.h"
#include "platform/files/DiscImage.h"
#include "platform/files/Error.h"

namespace {

constexpr size_t kSystemArea = 16 * DiscImage::kBlockSize;
// A tree whose folders share extents has more paths than it has folders; the walk stops after this many.
constexpr size_t kMaxVisits = 2000;

std::string upper(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

void checkFile(DiscImage& image, const ImageEntry& file, const std::string& bytes)
{
    try {
        image.vet(file);
    } catch (const Error&) {
        return;  // beyond the image's end: damage, never read
    }
    std::string read(file.size, '\0');
    size_t at = 0;
    while (at < read.size()) {
        const ssize_t got = image.read(file, at, read.data() + at, read.size() - at);
        if (got <= 0)
            reportMismatch("a vetted file reads whole", std::to_string(file.size), std::to_string(at));
        at += static_cast<size_t>(got);
    }
    if (image.read(file, at, read.data(), 1) != 0)
        reportMismatch("a file ends at its size", "0", "more");
    if (read != bytes.substr(size_t{file.extent} * DiscImage::kBlockSize, file.size))
        reportMismatch("a file's bytes are those at its extent", "the image's bytes", read);
}

void walk(DiscImage& image, const std::string& folder, const std::string& bytes, size_t& visits)
{
    const std::optional<std::vector<ImageEntry>> entries = image.folderEntries(folder);
    if (!entries)
        reportMismatch("a folder found by its path lists", folder, "nothing");
    for (size_t i = 0; i < entries->size() && visits < kMaxVisits; ++i, ++visits) {
        const ImageEntry& entry = (*entries)[i];
        if (entry.name.empty() || entry.name.find_first_of(std::string_view("/\0", 2)) != std::string::npos ||
            entry.name == "." || entry.name == "..")
            reportMismatch("a name is a path component", "a component", entry.name);
        if (i > 0 && !((*entries)[i - 1].name < entry.name))
            reportMismatch("names are unique and in order", (*entries)[i - 1].name, entry.name);
        const std::string path = folder.empty() ? entry.name : folder + "/" + entry.name;
        const std::optional<ImageEntry> again = image.find(path, path.size());
        if (!again || again->extent != entry.extent || again->size != entry.size || again->folder != entry.folder)
            reportMismatch("a listed entry is found by its path", path, "another");
        std::string spelled;
        const std::optional<ImageEntry> caseless = image.find(path, 0, &spelled);
        if (!caseless || caseless->extent != entry.extent || spelled != path)
            reportMismatch("the letter-case rule takes the exact name first", path, spelled);
        // Twins that differ in case alone may hold other names: an exact twin wins over this entry.
        if (image.find(upper(path), 0, &spelled) && ansiLower(spelled) != ansiLower(path))
            reportMismatch("a name in another letter case stands for one of the same letters", path, spelled);
        if (entry.folder)
            walk(image, path, bytes, visits);
        else
            checkFile(image, entry, bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = scratchFile("disc.iso");
    const std::string bytes = std::string(kSystemArea, '\0') + inputText(data, size);
    writeScratch(path, bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !DiscImage::holdsVolume(fd)) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    try {
        DiscImage image(fd, path, static_cast<off_t>(bytes.size()));
        size_t visits = 0;
        walk(image, "", bytes, visits);
    } catch (const Error& e) {
        if (std::string(e.what()).find(path) == std::string::npos)
            reportMismatch("damage is the image's error", path, e.what());
    }
    return 0;
}
