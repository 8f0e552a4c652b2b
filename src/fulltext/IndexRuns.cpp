#include "fulltext/IndexRuns.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>
#include <xapian.h>

#include "fulltext/ArticleRecords.h"
#include "fulltext/IndexFolder.h"
#include "fulltext/IndexParts.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMergeSuffix = ".merged";

std::string mergeFolder(const std::string& partFolder) { return partFolder + std::string(kMergeSuffix); }

// A number as the runs are named: digits without a leading 0, that an unsigned holds.
std::optional<unsigned> numberOf(std::string_view text)
{
    unsigned value = 0;
    if (text.empty() || text.front() == '0')
        return std::nullopt;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The numbers of the part's runs that lie beside it, in order.
std::vector<unsigned> runsBeside(const std::string& partFolder)
{
    const fs::path part(partFolder);
    const std::string prefix = part.filename().string() + ".";
    std::vector<unsigned> runs;
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(part.parent_path(), failed)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        if (const std::optional<unsigned> run = numberOf(std::string_view(name).substr(prefix.size())))
            runs.push_back(*run);
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

// The records go last: once the merge holds them, it is whole and takes the part's place.
void moveRecords(const std::string& from, const std::string& to)
{
    for (const char* name : {kPlacesFileName, kRecordsFileName}) {
        std::error_code missing;
        fs::rename(fs::path(from) / name, fs::path(to) / name, missing);
    }
}

bool holdsRecords(const std::string& folder)
{
    std::error_code failed;
    return fs::exists(fs::path(folder) / kRecordsFileName, failed);
}

// A whole merge replaces the part; a kill on the way leaves the merge whole, and settleRuns ends it.
void putMergeInPlace(const std::string& partFolder)
{
    const std::string merged = mergeFolder(partFolder);
    fs::remove_all(partFolder);
    fs::rename(merged, partFolder);
}

void merge(const std::string& partFolder, const std::vector<unsigned>& runs, mode_t fileMode)
{
    const std::string merged = mergeFolder(partFolder);
    fs::remove_all(merged);
    {
        Xapian::Database sources(partFolder);
        for (const unsigned run : runs)
            sources.add_database(Xapian::Database(runFolder(partFolder, run)));
        // The documents keep their numbers, by which the part's records know them.
        sources.compact(merged, Xapian::DBCOMPACT_NO_RENUMBER);
        // The newest run's place in the list page is the merge's: the library's choice among the sources'
        // metadata follows no order.
        const Xapian::Database newest(runFolder(partFolder, runs.back()));
        Xapian::WritableDatabase merge(merged, Xapian::DB_OPEN | Xapian::DB_NO_TERMLIST);
        for (auto key = newest.metadata_keys_begin(); key != newest.metadata_keys_end(); ++key)
            merge.set_metadata(*key, newest.get_metadata(*key));
        merge.commit();
    }
    limitFileModes(merged, fileMode);
    moveRecords(partFolder, merged);
    putMergeInPlace(partFolder);
    for (const unsigned run : runs)
        fs::remove_all(runFolder(partFolder, run));
}

}  // namespace

std::string runFolder(const std::string& partFolder, unsigned run) { return partFolder + "." + std::to_string(run); }

bool isPartFolderName(std::string_view name)
{
    const size_t dot = name.find('.');
    const std::string_view part = name.substr(0, dot);
    const std::optional<unsigned> number = part == "0" ? 0u : numberOf(part);
    if (!number || *number >= kIndexPartCount)
        return false;
    if (dot == std::string_view::npos)
        return true;
    const std::string_view rest = name.substr(dot);
    return rest == kMergeSuffix || numberOf(rest.substr(1)).has_value();
}

void mergeRuns(const std::string& partFolder, unsigned runs, mode_t fileMode)
{
    std::vector<unsigned> numbers;
    for (unsigned run = 1; run <= runs; ++run)
        numbers.push_back(run);
    merge(partFolder, numbers, fileMode);
}

void settleRuns(const std::string& partFolder, mode_t fileMode)
{
    const std::string merged = mergeFolder(partFolder);
    if (holdsRecords(merged)) {
        putMergeInPlace(partFolder);
    } else {
        moveRecords(merged, partFolder);  // a kill between the two files' moves
        fs::remove_all(merged);
    }
    std::error_code failed;
    if (!fs::exists(fs::path(partFolder) / "iamglass", failed)) {
        removeRuns(partFolder);  // the part is made anew: what its runs hold is taken again
        return;
    }
    const Xapian::docid partHolds = Xapian::Database(partFolder).get_lastdocid();
    std::vector<unsigned> live;
    for (const unsigned run : runsBeside(partFolder)) {
        const std::string folder = runFolder(partFolder, run);
        // A run made before a merge that was put in place, or never committed to, holds nothing new.
        if (fs::exists(fs::path(folder) / "iamglass", failed) && Xapian::Database(folder).get_lastdocid() > partHolds)
            live.push_back(run);
        else
            fs::remove_all(folder);
    }
    if (!live.empty())
        merge(partFolder, live, fileMode);
}

void removeRuns(const std::string& partFolder)
{
    std::error_code ignored;
    fs::remove_all(mergeFolder(partFolder), ignored);
    for (const unsigned run : runsBeside(partFolder))
        fs::remove_all(runFolder(partFolder, run), ignored);
}
