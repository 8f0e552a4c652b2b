// The article records: what the writer wrote comes back as it was; with a byte of its files changed, a
// record comes back with its own head, link and title or is refused as damage; and planted files of any
// size never make the reader ask for more memory than the files hold. The input: the number of records
// and the byte to change, then the records' fields, or for planted files, the places and the records.
#include <sanitizer/allocator_interface.h>
#include <sys/stat.h>
#include <xapian.h>

#include "FuzzInput.h"
#include "fulltext/ArticleRecords.h"
#include "platform/files/Error.h"

namespace {

// Shared by the allocation hook and plantedStayWithinTheFiles: the largest single request seen
// while watching is set, not a sum. It outlives one input, so it must be set back to 0 before each
// measurement.
size_t largestAllocation = 0;
bool watching = false;

void noteAllocation(const volatile void*, size_t size)
{
    // Runs inside malloc for the whole process, so it must not allocate; outside the watched
    // stretch it leaves the figure alone.
    if (watching && size > largestAllocation)
        largestAllocation = size;
}

void noteFree(const volatile void*) {}

// The expected side of the comparison, owning its strings because the input view is used up while
// the records are made.
struct Written {
    int32_t issue;
    std::string href, title, text;
};

std::string takeField(std::string_view& input)
{
    // Without a separator find gives npos, which the minimum turns into the whole rest; a used-up
    // input gives empty fields. "ab\x01c" yields "ab" and leaves "c".
    const size_t end = std::min(input.find('\x01'), input.size());
    std::string field(input.substr(0, end));
    input.remove_prefix(std::min(end + 1, input.size()));
    return field;
}

// Reads record number as far as textBytes asks; false when it was refused as damage.
bool readRecord(ArticleRecordReader& reader, uint32_t number, size_t textBytes, ArticleRecord& record)
{
    try {
        // When read throws, the assignment never happens and record keeps its former value. An
        // exception of another type passes through and ends the run.
        record = reader.read(number, textBytes);
        return true;
    } catch (const Xapian::DatabaseCorruptError&) {
        return false;
    }
}

std::string fileBytes(const std::string& path)
{
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

void writtenComeBack(const std::string& folder, std::string_view input, uint8_t count, uint16_t changed)
{
    std::vector<Written> written;
    {
        ArticleRecordWriter writer(folder, 2, 0, 0, 0600);
        for (uint32_t number = 1; number <= count % 8; ++number) {
            // Braces evaluate left to right, so the issue comes from the bytes left before this
            // record's fields are taken: 10 left give 3, none left give -7.
            Written record{static_cast<int32_t>(input.size()) - 7, takeField(input), takeField(input),
                           takeField(input)};
            writer.append(number, {record.issue, record.href, record.title, record.text});
            // Moved only after append has used the strings.
            written.push_back(std::move(record));
        }
        writer.sync();
    }
    ArticleRecordReader reader(folder, 2);
    for (uint32_t number = 1; number <= written.size(); ++number) {
        const Written& want = written[number - 1];
        // Runs from 0 to one byte past the text: for 10 bytes, record 2 asks for 2 and record 3
        // for 9; for 6 bytes, record 1 asks for 7.
        const size_t textBytes = (number * 7) % (want.text.size() + 2);
        ArticleRecord got;
        if (!readRecord(reader, number, textBytes, got))
            reportMismatch("a written record is read", want.href, "refused");
        // The reader may give more text than asked, but it must be a beginning of the written
        // text, and wholeText must be set exactly when nothing is missing.
        if (got.issue != want.issue || got.href != want.href || got.title != want.title ||
            got.text != std::string_view(want.text).substr(0, got.text.size()) ||
            got.text.size() < std::min(textBytes, want.text.size()) ||
            got.wholeText != (got.text.size() == want.text.size()))
            reportMismatch("a record comes back as written", want.href + "|" + want.title + "|" + want.text,
                           std::string(got.href) + "|" + std::string(got.title) + "|" + std::string(got.text));
    }
    // One byte of the records or the places changed.
    const std::string records = folder + "/" + kRecordsFileName, places = folder + "/" + kPlacesFileName;
    std::string recordBytes = fileBytes(records), placeBytes = fileBytes(places);
    const size_t all = recordBytes.size() + placeBytes.size();
    // Also keeps the remainder below from dividing by zero.
    if (all == 0)
        return;
    const size_t at = changed % all;
    char& byte = at < recordBytes.size() ? recordBytes[at] : placeBytes[at - recordBytes.size()];
    // The mask is 1 to 255, never 0, so the byte does change. With 100 bytes in all and changed
    // 250, byte 50 is XORed with 3.
    byte = static_cast<char>(byte ^ (1 + changed / all % 255));
    writeScratch(records, recordBytes);
    writeScratch(places, placeBytes);
    ArticleRecordReader damaged(folder, 2);
    for (uint32_t number = 1; number <= written.size(); ++number) {
        const Written& want = written[number - 1];
        ArticleRecord got;
        // Text is left out of the comparison: a change there may show in a record that is still
        // accepted.
        if (readRecord(damaged, number, want.text.size(), got) &&
            (got.issue != want.issue || got.href != want.href || got.title != want.title))
            reportMismatch("a changed record is its own or refused", want.href + "|" + want.title,
                           std::string(got.href) + "|" + std::string(got.title));
    }
}

void plantedStayWithinTheFiles(const std::string& folder, std::string_view input, uint8_t count)
{
    // At most 256 bytes go to the places, the rest to the records: count 0x81 gives 2064 % 257 =
    // 8.
    const size_t split = std::min<size_t>(input.size(), count * 16u % 257u);
    writeScratch(folder + "/" + kPlacesFileName, input.substr(0, split));
    writeScratch(folder + "/" + kRecordsFileName, input.substr(split));
    ArticleRecordReader reader(folder, count % 4);
    // Reset after the reader is constructed, so only the reads are measured.
    largestAllocation = 0;
    watching = true;
    // Starts below the first written number, 1, and for a split of 249 ends at 16.
    for (uint32_t number = 0; number <= split / 16 + 1; ++number) {
        ArticleRecord record;
        // The last size asks for 1 GiB, so a buffer sized by the request instead of the file would
        // exceed the limit. Refusal and success are both accepted.
        for (size_t textBytes : {size_t{0}, size_t{4096}, size_t{1} << 30})
            readRecord(reader, number, textBytes, record);
    }
    // Stopped before the report builds its own strings.
    watching = false;
    if (largestAllocation > 2 * input.size() + 1024)
        reportMismatch("no allocation beyond the files", std::to_string(input.size()),
                       std::to_string(largestAllocation));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once per process: hooks installed again for each input would add up.
    static const std::string folder = [] {
        const std::string made = scratchFile("records");
        ::mkdir(made.c_str(), 0700);
        __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree);
        return made;
    }();
    if (size < 3)
        return -1;
    const uint8_t count = data[0];
    const auto changed = static_cast<uint16_t>(data[1] | (data[2] << 8));
    const std::string_view input(reinterpret_cast<const char*>(data + 3), size - 3);
    // The top bit picks the check; otherwise the low three bits give the number of records, so
    // 0x0B writes 3.
    if (count & 0x80)
        plantedStayWithinTheFiles(folder, input, count);
    else
        writtenComeBack(folder, input, count, changed);
    return 0;
}
